#pragma once

#include <QStyledItemDelegate>

// Paints a proxy row as a card: a tinted avatar with its icon, the bold title over the grey subtitle, and the
// tag at the end edge.
class TenantProxyRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 84;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
