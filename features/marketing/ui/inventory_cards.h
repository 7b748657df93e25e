#pragma once

#include "features/marketing/data/inventory_item.h"
#include "features/marketing/data/sample_request.h"

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QString>
#include <QStyledItemDelegate>

// What one card of the car inventory shows, in the language in force.
struct InventoryCard {
    QString title;
    QString firstLine;
    QString secondLine;
    // Stock cards: "Qty:" over the count in a box; request cards: the status in a rounded label.
    QString trailing;
    QColor accent;
    // Stock cards lead with a round medicine badge.
    bool badge = false;
};

// "MMM dd, yyyy" with English month names, as the date-time was written (no time-zone conversion); empty when
// the text is no ISO 8601 date-time.
QString inventoryDateText(const QString& isoDateTime);

// A stock line is out of stock below one unit: red, else green badge and blue count.
InventoryCard stockCard(const InventoryItem& item);
// Green for "approved", red for "rejected", orange for any other status (case as written).
InventoryCard requestCard(const SampleRequest& request);
QColor requestStatusColor(const QString& status);

// The cards of one tab.
class InventoryCardModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { CardRole = Qt::UserRole + 1 };
    explicit InventoryCardModel(QObject* parent = nullptr);

    void setCards(QList<InventoryCard> cards);
    const QList<InventoryCard>& cards() const { return m_cards; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<InventoryCard> m_cards;
};

class InventoryCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 92;
    explicit InventoryCardDelegate(QObject* parent = nullptr);
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
