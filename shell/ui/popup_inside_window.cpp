#include "shell/ui/popup_inside_window.h"

#include <QMenu>
#include <QWidget>

#include <algorithm>

QRect insideWindow(const QWidget* anchor, const QPoint& global, const QSize& size, Qt::LayoutDirection direction) {
    QRect wanted(global, size);
    if (direction == Qt::RightToLeft) wanted.moveLeft(global.x() - size.width());
    if (!anchor) return wanted;
    const QWidget* window = anchor->window();
    const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
    // Larger than the window: the start corner stays in.
    const int x = std::clamp(wanted.x(), area.left(), std::max(area.left(), area.right() + 1 - wanted.width()));
    const int y = std::clamp(wanted.y(), area.top(), std::max(area.top(), area.bottom() + 1 - wanted.height()));
    wanted.moveTopLeft(QPoint(x, y));
    return wanted;
}

void popupInsideWindow(QMenu* menu, const QPoint& global) {
    menu->ensurePolished();
    const Qt::LayoutDirection direction = menu->layoutDirection();
    const QRect placed = insideWindow(menu->parentWidget(), global, menu->sizeHint(), direction);
    menu->popup(placed.topLeft());
    // Qt flows a right-to-left menu leftwards from a point under the pointer, and keeps to the screen, not the
    // window: the place worked out here is the one.
    if (menu->pos() != placed.topLeft()) menu->move(placed.topLeft());
}
