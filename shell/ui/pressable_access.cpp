/*
 * Gives self-painted widgets and unnamed buttons a role, a name and actions in Qt's accessibility
 * tree. Two factories registered with QAccessible choose the interface from dynamic properties:
 * makePressable() and markDecorativeIcon() set a mark, and pressableFactory looks for it, while
 * shownNameFactory takes buttons with neither name nor text. Qt keeps the interface it creates for
 * an object, so the marks need to be in place before that object is first asked about. Names that
 * are not set explicitly come from shownName().
 */
#include "shell/ui/pressable_access.h"

#include "shell/ui/accessible_name.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

namespace {

constexpr char kPressProperty[] = "pressableAccess";

class PressHolder : public QObject {
  public:
    // Parented to the widget, so the callback lives exactly as long as the widget can be pressed.
    PressHolder(std::function<void()> given, QObject* parent) : QObject(parent), press(std::move(given)) {}
    std::function<void()> press;
};

PressHolder* holderOf(const QObject* widget) {
    // A widget without the property yields null. The cast relies on makePressable() storing
    // nothing but a PressHolder under this key.
    return static_cast<PressHolder*>(widget->property(kPressProperty).value<QObject*>());
}

class PressableInterface : public QAccessibleWidget {
  public:
    explicit PressableInterface(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Button) {}

    QString text(QAccessible::Text kind) const override {
        QString text = QAccessibleWidget::text(kind);
        // A name set on the widget wins; the shown texts are read only when there is none, and
        // afresh at each request.
        if (kind == QAccessible::Name && text.isEmpty()) text = shownName(widget());
        return text;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action != pressAction() || !widget()->isEnabled()) return;
        // Looked up at the moment of the press, so a later makePressable() on the same widget
        // takes effect here.
        if (PressHolder* holder = holderOf(widget())) holder->press();
    }
};

// Set on the QAction, not on the button showing it. shownNameFactory spells the same key out as a
// literal, so both have to change together.
constexpr char kDecorativeProperty[] = "decorativeIcon";

// A field's icon: a picture with no action.
class DecorativeInterface : public QAccessibleWidget {
  public:
    explicit DecorativeInterface(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}
    QStringList actionNames() const override { return {}; }
};

// A button that names itself only by what it shows.
class ShownNameButtonInterface : public QAccessibleWidget {
  public:
    // The role is fixed here, when the interface is created, whereas state() reads checkable anew
    // each time.
    explicit ShownNameButtonInterface(QAbstractButton* button)
        : QAccessibleWidget(button, button->isCheckable() ? QAccessible::CheckBox : QAccessible::Button) {}

    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Name) return QAccessibleWidget::text(kind);
        if (!button()->accessibleName().isEmpty()) return button()->accessibleName();
        // The ampersand marks a keyboard mnemonic and is not part of the name: "&Save" is read as
        // "Save".
        if (!button()->text().isEmpty()) return QString(button()->text()).remove(QLatin1Char('&'));
        return shownName(button());
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = button()->isCheckable();
        state.checked = button()->isChecked();
        state.pressed = button()->isDown();
        return state;
    }
    QStringList actionNames() const override {
        QStringList names{pressAction()};
        if (button()->isCheckable()) names << toggleAction();
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (!button()->isEnabled()) return;
        // Press and toggle both go through click(), so the checked state changes and the clicked
        // handlers run as they do for the mouse.
        if (action == pressAction() || action == toggleAction()) button()->click();
        else QAccessibleWidget::doAction(action);
    }
};

// Remembers on the button that shownNameFactory has taken it, so that the choice holds after the
// button gains a text.
constexpr char kReadByShownName[] = "readByShownName";

// Drops everything from an opening angle bracket to the next closing one, then collapses runs of
// whitespace. Without a closing bracket the rest of the text is dropped.
QString withoutTags(const QString& markup) {
    QString plain;
    bool inTag = false;
    for (const QChar c : markup) {
        if (c == QLatin1Char('<')) inTag = true;
        else if (c == QLatin1Char('>')) inTag = false;
        else if (!inTag) plain += c;
    }
    return plain.simplified();
}

QAccessibleInterface* shownNameFactory(const QString& className, QObject* object) {
    auto* button = qobject_cast<QAbstractButton*>(object);
    // Only at the object's own class: a class of its own may have its own interface further up.
    if (!button || className != QLatin1String(object->metaObject()->className())) return nullptr;
    if (!button->property(kReadByShownName).toBool() &&
        (!button->accessibleName().isEmpty() || !button->text().isEmpty()))
        return nullptr;
    // A field's decorative icon is left to pressableFactory, which presents it as a graphic.
    if (qobject_cast<QToolButton*>(button) && static_cast<QToolButton*>(button)->defaultAction() &&
        static_cast<QToolButton*>(button)->defaultAction()->property("decorativeIcon").toBool())
        return nullptr;
    // Asked once: a later text keeps this interface, which reads the text too.
    button->setProperty(kReadByShownName, true);
    return new ShownNameButtonInterface(button);
}

// The class name is ignored: the marks alone decide, and null lets Qt go on to other factories.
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
    // Registered first because Qt asks the newest factory first, which gives pressableFactory
    // precedence for a button that both would take.
    nameButtonsByWhatTheyShow();
    // A local static is initialised once, so repeated calls do not register the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(pressableFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace

void namePressable(QWidget* widget, const QString& english, const QString& arabic, std::function<void()> press) {
    makePressable(widget, std::move(press));
    nameControl(widget, english, arabic);
}

void makePressable(QWidget* widget, std::function<void()> press) {
    installPressableFactory();
    auto* holder = new PressHolder(std::move(press), widget);
    // Stored as a plain QObject pointer, the type holderOf() asks the property for.
    widget->setProperty(kPressProperty, QVariant::fromValue(static_cast<QObject*>(holder)));
}

QString shownName(const QWidget* widget) {
    QStringList texts;
    // The search covers all descendants, and visibility is judged relative to widget, so a card on
    // a page not yet shown still has a name.
    for (const QWidget* part : widget->findChildren<QWidget*>()) {
        // The card's own buttons say what they do, not what the card is.
        if (!part->isVisibleTo(widget) || qobject_cast<const QAbstractButton*>(part)) continue;
        const auto* label = qobject_cast<const QLabel*>(part);
        // A painted text (an elided label) carries its text as its name.
        const QString text = (label ? label->text() : part->accessibleName()).simplified();
        // A label holding markup reads as its plain text.
        if (!text.isEmpty()) texts << (Qt::mightBeRichText(text) ? withoutTags(text) : text);
        // Three texts are enough for a name: labels "Total", "12", "3 new" and "Today" give
        // "Total, 12, 3 new".
        if (texts.size() == 3) break;
    }
    if (!texts.isEmpty()) return texts.join(QStringLiteral(", "));
    return widget->toolTip();
}

void nameButtonsByWhatTheyShow() {
    static const bool installed = [] {
        QAccessible::installFactory(shownNameFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void markDecorativeIcon(QAction* icon) {
    installPressableFactory();
    icon->setProperty(kDecorativeProperty, true);
}
