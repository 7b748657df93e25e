/*
 * Lets screen readers find and press buttons that exist inside the rows of an item view without
 * being widgets. exposeItemButtons stores the caller's callbacks on the view and installs a
 * factory; when Qt asks for that view's accessible interface, the factory supplies one whose
 * children are the buttons. A button is remembered only by its row and its number within the row,
 * and its name, place and state are asked from the callbacks again on each query. exposeItemMenus
 * builds on this for rows with a menu button and, optionally, a card that opens.
 */
#include "shell/ui/item_menu_accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTreeView>
#include <QWindow>

#include <optional>
#include <utility>
#include <vector>

namespace {

// Name of the dynamic property that holds the callbacks. It also marks a view as exposed: the
// factory ignores views without it.
constexpr char kAccessProperty[] = "itemButtonsAccess";

// Wraps the callbacks in a QObject so that a property can carry them as a pointer and the view, as
// parent, deletes them with itself.
class ItemButtonsHolder : public QObject {
  public:
    ItemButtonsHolder(ItemButtonsAccess given, QObject* parent) : QObject(parent), access(std::move(given)) {}
    ItemButtonsAccess access;
};

// Gives null for a view that was never exposed. The static cast relies on exposeItemButtons being
// the one place that writes this property.
ItemButtonsHolder* holderOf(const QObject* view) {
    return static_cast<ItemButtonsHolder*>(view->property(kAccessProperty).value<QObject*>());
}

// The cards in the order they are shown: every open row of a tree, the top rows of a list.
QList<QModelIndex> shownRows(const QAbstractItemView* view) {
    QList<QModelIndex> rows;
    QAbstractItemModel* model = view->model();
    if (!model) return rows;
    if (const auto* tree = qobject_cast<const QTreeView*>(view)) {
        // indexBelow steps to the next row on show, so children of collapsed rows are passed over.
        // An empty model gives an invalid first index and the loop never runs.
        for (QModelIndex index = model->index(0, 0, tree->rootIndex()); index.isValid();
             index = tree->indexBelow(index))
            rows << index;
        return rows;
    }
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) rows << model->index(row, 0, view->rootIndex());
    return rows;
}

// Holds a plain QModelIndex, which a model change can invalidate, so use it within one call and
// don't store it.
struct ButtonPlace {
    QModelIndex index;
    int button = 0;
};

// Flattens rows and their buttons into the order that child numbers refer to. If the first row has
// two buttons and the second has one, the second row's button is child 2. The list is rebuilt on
// each call and runs the buttons callback for each shown row, so that callback should be cheap.
std::vector<ButtonPlace> shownButtons(const QAbstractItemView* view) {
    std::vector<ButtonPlace> places;
    const ItemButtonsHolder* holder = holderOf(view);
    if (!holder) return places;
    for (const QModelIndex& index : shownRows(view)) {
        const int count = static_cast<int>(holder->access.buttons(index).size());
        for (int b = 0; b < count; ++b) places.push_back({index, b});
    }
    return places;
}

// One button as assistive technology sees it. Almost every answer goes through look(), so it
// follows the model without being told of changes.
class ItemButtonInterface : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    ItemButtonInterface(QAbstractItemView* view, const QModelIndex& index, int button)
        : m_view(view), m_index(index), m_button(button) {}

    const QPersistentModelIndex& index() const { return m_index; }
    int button() const { return m_button; }

    // Turns false once the view, the row or this button number within the row is gone.
    bool isValid() const override { return m_view && holderOf(m_view) && m_index.isValid() && look().has_value(); }
    // No QObject stands behind a button, which is why these interfaces are registered and deleted
    // by id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Name && kind != QAccessible::Description) return {};
        const std::optional<ItemButton> shown = look();
        return shown ? shown->name : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const std::optional<ItemButton> shown = look();
        if (!shown) return {};
        // The callback gives the rectangle in viewport coordinates, while accessibility clients
        // expect screen coordinates.
        return QRect(m_view->viewport()->mapToGlobal(shown->rect.topLeft()), shown->rect.size());
    }
    QAccessible::Role role() const override {
        const std::optional<ItemButton> shown = look();
        // Tests whether checked holds a value, not what the value is: an unticked box holds false
        // and is still a CheckBox.
        return shown && shown->checked ? QAccessible::CheckBox : QAccessible::Button;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        const std::optional<ItemButton> shown = look();
        state.hasPopup = shown && shown->opensMenu;
        state.checkable = shown && shown->checked.has_value();
        state.checked = shown && shown->checked.value_or(false);
        state.disabled = shown && !shown->enabled;
        state.invisible = !shown || !m_view->isVisible();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast matters because the class has two bases: the caller treats the returned void
        // pointer as the action interface, whose address differs from that of the object's first
        // base.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override {
        const std::optional<ItemButton> shown = look();
        if (shown && shown->opensMenu) return {pressAction(), showMenuAction()};
        if (shown && shown->checked) return {pressAction(), toggleAction()};
        return {pressAction()};
    }
    // Press, show menu and toggle all run the same press callback, which receives the button's
    // lower left corner on screen as a place to open a menu. A value from look() also proves that
    // the view and its holder exist, which the last line depends on.
    void doAction(const QString& action) override {
        const std::optional<ItemButton> shown = look();
        if (!shown || !shown->enabled ||
            (action != pressAction() && action != showMenuAction() && action != toggleAction()))
            return;
        holderOf(m_view)->access.press(m_index, m_button, rect().bottomLeft());
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    // Asks the callbacks for the button as it is now. The number is checked against the fresh list
    // because a row may offer fewer buttons than when this interface was made.
    std::optional<ItemButton> look() const {
        if (!m_view || !m_index.isValid()) return std::nullopt;
        const ItemButtonsHolder* holder = holderOf(m_view);
        if (!holder) return std::nullopt;
        const std::vector<ItemButton> buttons = holder->access.buttons(m_index);
        if (m_button < 0 || m_button >= static_cast<int>(buttons.size())) return std::nullopt;
        return buttons[static_cast<size_t>(m_button)];
    }

    // Both members notice loss by themselves: the pointer becomes null when the view is destroyed,
    // and the index follows its row through moves and turns invalid when the row is removed.
    QPointer<QAbstractItemView> m_view;
    QPersistentModelIndex m_index;
    int m_button;
};

// The view as a list or tree whose children are the cards' buttons.
class ItemButtonsViewInterface : public QAccessibleWidget {
  public:
    explicit ItemButtonsViewInterface(QAbstractItemView* view)
        : QAccessibleWidget(view, qobject_cast<QTreeView*>(view) ? QAccessible::Tree : QAccessible::List) {}
    ~ItemButtonsViewInterface() override {
        // Qt's registry holds the button interfaces, so they are deleted through their ids and not
        // directly.
        for (const Known& known : m_known) QAccessible::deleteAccessibleInterface(known.id);
    }

    // Counts buttons instead of child widgets, so the viewport and scroll bars are not reported.
    // It must agree with child() and indexOfChild(), and all three use shownButtons().
    int childCount() const override { return static_cast<int>(shownButtons(view()).size()); }
    QAccessibleInterface* child(int at) const override {
        const std::vector<ButtonPlace> places = shownButtons(view());
        return at >= 0 && at < static_cast<int>(places.size()) ? interfaceFor(places[static_cast<size_t>(at)])
                                                               : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // An interface of another kind, or a button whose row has gone, has no position here and
        // gives -1.
        const auto* button = dynamic_cast<const ItemButtonInterface*>(child);
        if (!button || !button->index().isValid()) return -1;
        const std::vector<ButtonPlace> places = shownButtons(view());
        for (size_t i = 0; i < places.size(); ++i) {
            if (places[i].index == QModelIndex(button->index()) && places[i].button == button->button())
                return static_cast<int>(i);
        }
        return -1;
    }
    // Takes screen coordinates, matching what the button's rect() returns. It creates interfaces
    // for the buttons it tests until one contains the point.
    QAccessibleInterface* childAt(int x, int y) const override {
        for (const ButtonPlace& place : shownButtons(view())) {
            QAccessibleInterface* button = interfaceFor(place);
            if (button->rect().contains(x, y)) return button;
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }

  private:
    struct Known {
        QPersistentModelIndex index;
        int button;
        QAccessible::Id id;
    };

    QAbstractItemView* view() const { return static_cast<QAbstractItemView*>(widget()); }

    // Returns the same interface for the same row and button each time, so a client can keep its
    // reference between queries.
    QAccessibleInterface* interfaceFor(const ButtonPlace& place) const {
        // Buttons of cards that a reload took away go first.
        for (auto it = m_known.begin(); it != m_known.end();) {
            if (it->index.isValid()) {
                ++it;
                continue;
            }
            QAccessible::deleteAccessibleInterface(it->id);
            it = m_known.erase(it);
        }
        for (const Known& known : m_known)
            if (known.index == place.index && known.button == place.button)
                return QAccessible::accessibleInterface(known.id);
        // Registering hands the new interface to Qt; only its id is kept here, for lookup and
        // deletion.
        auto* button = new ItemButtonInterface(view(), place.index, place.button);
        m_known.push_back(
            {QPersistentModelIndex(place.index), place.button, QAccessible::registerAccessibleInterface(button)});
        return button;
    }

    // Mutable because the const queries create button interfaces on demand.
    mutable std::vector<Known> m_known;
};

QAccessibleInterface* itemButtonsFactory(const QString&, QObject* object) {
    auto* view = qobject_cast<QAbstractItemView*>(object);
    // Null makes Qt go on to its other factories, so views that were not exposed keep their usual
    // interface.
    if (!view || !holderOf(view)) return nullptr;
    return new ItemButtonsViewInterface(view);
}

}  // namespace

// Call this before anything asks for the view's accessible interface, since Qt keeps the one it
// first built for an object. The static initialiser installs the factory once, however many views
// are exposed.
void exposeItemButtons(QAbstractItemView* view, ItemButtonsAccess access) {
    static const bool installed = [] {
        QAccessible::installFactory(itemButtonsFactory);
        return true;
    }();
    Q_UNUSED(installed);
    auto* holder = new ItemButtonsHolder(std::move(access), view);
    view->setProperty(kAccessProperty, QVariant::fromValue(static_cast<QObject*>(holder)));
}

void exposeItemMenus(QAbstractItemView* view, ItemMenuAccess access) {
    // Decides the numbering for both callbacks below: with openCard the card is button 0 and the
    // menu button 1; without it the menu is button 0.
    const bool card = static_cast<bool>(access.openCard);
    exposeItemButtons(
        view,
        ItemButtonsAccess{
            .buttons =
                [access, card, view](const QModelIndex& index) {
                    std::vector<ItemButton> buttons;
                    if (card) {
                        // Without callbacks of its own, the card is named by the row's display
                        // text and covers the row's visual rectangle, which is in viewport
                        // coordinates as rect() needs.
                        buttons.push_back(
                            {.name = access.cardName ? access.cardName(index) : index.data(Qt::DisplayRole).toString(),
                             .rect = access.cardRect ? access.cardRect(index) : view->visualRect(index)});
                    }
                    buttons.push_back({.name = access.name(index), .rect = access.buttonRect(index), .opensMenu = true});
                    return buttons;
                },
            .press = [open = access.open, openCard = access.openCard, card](const QModelIndex& index, int button,
                                                                             const QPoint& at) {
                // Must match the order in which the buttons were pushed above. Opening a card
                // needs no position, so only the menu receives the point.
                if (card && button == 0) openCard(index);
                else open(index, at);
            }});
}
