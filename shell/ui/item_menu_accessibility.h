#pragma once

#include <QModelIndex>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QAbstractItemView;

// The buttons a delegate paints on the cards of a list are only pixels. These put them into the accessibility
// tree of the view, one named object per button of every shown card, whose press action does what a click on it
// does, so a screen reader and keyboard-only tools reach the same controls as the mouse.

// One painted button of a card.
struct ItemButton {
    QString name;  // in the current language
    QRect rect;    // where it is painted, in the view's viewport
    bool enabled = true;
    bool opensMenu = false;  // its press opens a menu (it then offers show-menu too)
    // A tick box: whether it is ticked (it is then a check box that offers toggle too); none for a plain button.
    std::optional<bool> checked = std::nullopt;
};

struct ItemButtonsAccess {
    // A card's buttons in reading order; none for a row that is no card.
    std::function<std::vector<ItemButton>(const QModelIndex&)> buttons;
    // Presses a card's button; global is the button's lower corner, where a menu opens.
    std::function<void(const QModelIndex&, int button, const QPoint& global)> press;
};
void exposeItemButtons(QAbstractItemView* view, ItemButtonsAccess access);

// A card's one menu button (the common case of the above).
struct ItemMenuAccess {
    // The button's name, in the current language.
    std::function<QString(const QModelIndex&)> name;
    // Where the button is painted, in the view's viewport.
    std::function<QRect(const QModelIndex&)> buttonRect;
    // Opens the card's menu at the given global point.
    std::function<void(const QModelIndex&, const QPoint&)> open;
    // A card that opens on a press is a button of its own before its menu: what a press on it does, the card's
    // rectangle in the viewport, and its name (the row's display text when unset).
    std::function<void(const QModelIndex&)> openCard = {};
    std::function<QRect(const QModelIndex&)> cardRect = {};
    std::function<QString(const QModelIndex&)> cardName = {};
};
void exposeItemMenus(QAbstractItemView* view, ItemMenuAccess access);
