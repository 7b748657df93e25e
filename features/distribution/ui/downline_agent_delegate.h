#pragma once

#include "shell/ui/kept_pixmap.h"

#include <QStyledItemDelegate>

// Paints one agent card of the downline: avatar (star on the root, red on a suspended agent), name with the
// root's "HQ ROOT" badge, territory and phone, the cut pill, the menu dots and the three money figures.
class DownlineAgentDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kCardHeight = 150;
    static constexpr int kGap = 12;

    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // A row as wide as the list's viewport, wherever the view placed the item.
    static QRect fullWidth(const QRect& rect, const QWidget* view);
    // Where the menu dots of a card drawn in rect sit, in the same coordinates.
    static QRect menuButtonRect(const QRect& rect, Qt::LayoutDirection direction);

private:
    // The card's frame with the avatar's disc, for the root, a suspended and an active agent, each plain and
    // hovered.
    mutable KeptPixmap m_frames[6];
};
