#include "shell/ui/item_menu_accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTreeView>
#include <QWindow>

#include <utility>
#include <vector>

namespace {

constexpr char kAccessProperty[] = "itemMenuAccess";

class ItemMenuAccessHolder : public QObject {
public:
    ItemMenuAccessHolder(ItemMenuAccess given, QObject* parent) : QObject(parent), access(std::move(given)) {}
    ItemMenuAccess access;
};

ItemMenuAccessHolder* holderOf(const QObject* view) {
    return static_cast<ItemMenuAccessHolder*>(view->property(kAccessProperty).value<QObject*>());
}

// The cards in the order they are shown: every open row of a tree, the top rows of a list.
QList<QModelIndex> shownRows(const QAbstractItemView* view) {
    QList<QModelIndex> rows;
    QAbstractItemModel* model = view->model();
    if (!model) return rows;
    if (const auto* tree = qobject_cast<const QTreeView*>(view)) {
        for (QModelIndex index = model->index(0, 0, tree->rootIndex()); index.isValid(); index = tree->indexBelow(index))
            rows << index;
        return rows;
    }
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) rows << model->index(row, 0, view->rootIndex());
    return rows;
}

class MenuButtonInterface : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuButtonInterface(QAbstractItemView* view, const QModelIndex& index) : m_view(view), m_index(index) {}

    const QPersistentModelIndex& index() const { return m_index; }

    bool isValid() const override { return m_view && holderOf(m_view) && m_index.isValid(); }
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
        if (!isValid() || (kind != QAccessible::Name && kind != QAccessible::Description)) return {};
        return holderOf(m_view)->access.name(m_index);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect local = holderOf(m_view)->access.buttonRect(m_index);
        return QRect(m_view->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.hasPopup = true;
        state.invisible = !isValid() || !m_view->isVisible();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction(), showMenuAction()}; }
    void doAction(const QString& action) override {
        if (!isValid() || (action != pressAction() && action != showMenuAction())) return;
        holderOf(m_view)->access.open(m_index, rect().bottomLeft());
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QAbstractItemView> m_view;
    QPersistentModelIndex m_index;
};

// The view as a list or tree whose children are the cards' menu buttons.
class ItemMenuViewInterface : public QAccessibleWidget {
public:
    explicit ItemMenuViewInterface(QAbstractItemView* view)
        : QAccessibleWidget(view, qobject_cast<QTreeView*>(view) ? QAccessible::Tree : QAccessible::List) {}
    ~ItemMenuViewInterface() override {
        for (const auto& [index, id] : m_buttons) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return static_cast<int>(shownRows(view()).size()); }
    QAccessibleInterface* child(int at) const override {
        const QList<QModelIndex> rows = shownRows(view());
        return at >= 0 && at < rows.size() ? buttonFor(rows[at]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* button = dynamic_cast<const MenuButtonInterface*>(child);
        return button && button->index().isValid() ? static_cast<int>(shownRows(view()).indexOf(QModelIndex(button->index())))
                                                   : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (const QModelIndex& index : shownRows(view())) {
            QAccessibleInterface* button = buttonFor(index);
            if (button->rect().contains(x, y)) return button;
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }

private:
    QAbstractItemView* view() const { return static_cast<QAbstractItemView*>(widget()); }

    QAccessibleInterface* buttonFor(const QModelIndex& index) const {
        // Buttons of cards that a reload took away go first.
        for (auto it = m_buttons.begin(); it != m_buttons.end();) {
            if (it->first.isValid()) {
                ++it;
                continue;
            }
            QAccessible::deleteAccessibleInterface(it->second);
            it = m_buttons.erase(it);
        }
        for (const auto& [known, id] : m_buttons)
            if (known == index) return QAccessible::accessibleInterface(id);
        auto* button = new MenuButtonInterface(view(), index);
        m_buttons.emplace_back(QPersistentModelIndex(index), QAccessible::registerAccessibleInterface(button));
        return button;
    }

    mutable std::vector<std::pair<QPersistentModelIndex, QAccessible::Id>> m_buttons;
};

QAccessibleInterface* itemMenuFactory(const QString&, QObject* object) {
    auto* view = qobject_cast<QAbstractItemView*>(object);
    if (!view || !holderOf(view)) return nullptr;
    return new ItemMenuViewInterface(view);
}

}  // namespace

void exposeItemMenus(QAbstractItemView* view, ItemMenuAccess access) {
    static const bool installed = [] {
        QAccessible::installFactory(itemMenuFactory);
        return true;
    }();
    Q_UNUSED(installed);
    auto* holder = new ItemMenuAccessHolder(std::move(access), view);
    view->setProperty(kAccessProperty, QVariant::fromValue(static_cast<QObject*>(holder)));
}
