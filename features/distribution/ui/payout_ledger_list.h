#pragma once

#include "features/distribution/data/payout_record.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

// The payout ledger: a model of the claims in the order received and a list that is as tall as its rows, for a
// page that scrolls as a whole.
class PayoutLedgerModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setRecords(QList<PayoutRecord> records);
    const PayoutRecord& record(int row) const { return m_records[row]; }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_records.size()); }
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<PayoutRecord> m_records;
};

class PayoutLedgerDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 72;
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class PayoutLedgerList : public QListView {
    Q_OBJECT
public:
    explicit PayoutLedgerList(QWidget* parent = nullptr);
    void setRecords(QList<PayoutRecord> records);
    PayoutLedgerModel* ledger() const { return m_model; }

private:
    PayoutLedgerModel* m_model;
};
