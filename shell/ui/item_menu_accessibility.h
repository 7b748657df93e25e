#pragma once

#include <QModelIndex>
#include <QRect>
#include <QString>

#include <functional>

class QAbstractItemView;

// Cards painted by a delegate carry a menu button that is only pixels. This puts one named button per shown card
// into the accessibility tree of the view, whose press (or show-menu) action opens that card's menu, so a screen
// reader and keyboard-only tools reach the same menu as the mouse.
struct ItemMenuAccess {
    // The button's name, in the current language.
    std::function<QString(const QModelIndex&)> name;
    // Where the button is painted, in the view's viewport.
    std::function<QRect(const QModelIndex&)> buttonRect;
    // Opens the card's menu at the given global point.
    std::function<void(const QModelIndex&, const QPoint&)> open;
};

void exposeItemMenus(QAbstractItemView* view, ItemMenuAccess access);
