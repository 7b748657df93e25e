#pragma once

#include "features/supervision/data/tenant_facility_row.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>

#include <memory>
#include <vector>

// The facilities of a geography drilldown as a list model; the rows are shared with the state that holds them.
class TenantFacilityModel : public QAbstractListModel {
    Q_OBJECT
  public:
    using Rows = std::shared_ptr<const std::vector<TenantFacilityRow>>;

    explicit TenantFacilityModel(QObject* parent = nullptr);
    void setRows(Rows rows);
    const TenantFacilityRow* rowAt(int index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

  private:
    Rows m_rows;
};

// Paints one facility tile; a press on its WhatsApp button or anywhere else on the tile is reported.
class TenantFacilityDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    static constexpr int kTileHeight = 92;

    explicit TenantFacilityDelegate(QObject* parent = nullptr);

    // The two lines under the name; English in both languages.
    static QString contactLine(const TenantFacilityRow& row);
    static QString coverageLine(const TenantFacilityRow& row);
    static QRect whatsAppRect(const QRect& item, Qt::LayoutDirection direction);
    // The part of the tile before its WhatsApp button, ringed when the keyboard is on the tile itself.
    static QRect tileRect(const QRect& item, Qt::LayoutDirection direction);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

  signals:
    void whatsAppPressed(int row);
    void tilePressed(int row);
};
