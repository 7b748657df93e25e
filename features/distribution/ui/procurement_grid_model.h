#pragma once

#include "features/distribution/ui/procurement_row.h"

#include <QAbstractTableModel>

#include <vector>

// The purchase orders as a read-only table, one column per grid column.
class ProcurementGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role { PoNumberRole = Qt::UserRole + 1, FulfilledRole };

    explicit ProcurementGridModel(QObject* parent = nullptr);

    void setRows(std::vector<PendingPurchaseOrderRow> rows);
    const std::vector<PendingPurchaseOrderRow>& rows() const { return m_rows; }
    // The text a column shows for a row; the drawn column has none.
    static const QString& cellText(const PendingPurchaseOrderRow& row, int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<ProcurementColumn> m_columns;
    std::vector<PendingPurchaseOrderRow> m_rows;
};
