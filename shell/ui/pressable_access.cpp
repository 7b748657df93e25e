#include "shell/ui/pressable_access.h"

#include "shell/ui/accessible_name.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

namespace {

constexpr char kPressProperty[] = "pressableAccess";

class PressHolder : public QObject {
  public:
    PressHolder(std::function<void()> given, QObject* parent) : QObject(parent), press(std::move(given)) {}
    std::function<void()> press;
};

PressHolder* holderOf(const QObject* widget) {
    return static_cast<PressHolder*>(widget->property(kPressProperty).value<QObject*>());
}

class PressableInterface : public QAccessibleWidget {
  public:
    explicit PressableInterface(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Button) {}

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action != pressAction() || !widget()->isEnabled()) return;
        if (PressHolder* holder = holderOf(widget())) holder->press();
    }
};

constexpr char kDecorativeProperty[] = "decorativeIcon";

// A field's icon: a picture with no action.
class DecorativeInterface : public QAccessibleWidget {
  public:
    explicit DecorativeInterface(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}
    QStringList actionNames() const override { return {}; }
};

QAccessibleInterface* pressableFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    if (holderOf(widget)) return new PressableInterface(widget);
    if (auto* button = qobject_cast<QToolButton*>(widget);
        button && button->defaultAction() && button->defaultAction()->property(kDecorativeProperty).toBool())
        return new DecorativeInterface(widget);
    return nullptr;
}

void installPressableFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(pressableFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace

void namePressable(QWidget* widget, const QString& english, const QString& arabic, std::function<void()> press) {
    installPressableFactory();
    auto* holder = new PressHolder(std::move(press), widget);
    widget->setProperty(kPressProperty, QVariant::fromValue(static_cast<QObject*>(holder)));
    nameControl(widget, english, arabic);
}

void markDecorativeIcon(QAction* icon) {
    installPressableFactory();
    icon->setProperty(kDecorativeProperty, true);
}
