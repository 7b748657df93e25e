#include "shell/ui/pressable_access.h"

#include "shell/ui/accessible_name.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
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

QAccessibleInterface* pressableFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !holderOf(widget)) return nullptr;
    return new PressableInterface(widget);
}

}  // namespace

void namePressable(QWidget* widget, const QString& english, const QString& arabic, std::function<void()> press) {
    static const bool installed = [] {
        QAccessible::installFactory(pressableFactory);
        return true;
    }();
    Q_UNUSED(installed);
    auto* holder = new PressHolder(std::move(press), widget);
    widget->setProperty(kPressProperty, QVariant::fromValue(static_cast<QObject*>(holder)));
    nameControl(widget, english, arabic);
}
