#pragma once

#include <QSet>
#include <QString>
#include <QStyledItemDelegate>

// The grid's action cell: "✅ Completed" for a fulfilled order, a small filled "Fulfill" button otherwise.
// The button of an order whose fulfilment is under way is drawn off and ignores clicks.
class ProcurementActionDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ProcurementActionDelegate(QObject* parent = nullptr);

    void setPending(QSet<QString> poNumbers) { m_pending = std::move(poNumbers); }
    bool isPending(const QString& poNumber) const { return m_pending.contains(poNumber); }
    // Where the button sits inside a cell.
    static QRect buttonRect(const QRect& cell, Qt::LayoutDirection direction = Qt::LeftToRight);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void fulfillRequested(const QString& poNumber);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    QSet<QString> m_pending;
};
