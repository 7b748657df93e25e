#include "core/theme/wheel_guard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QWheelEvent>

#include <utility>

namespace {

bool isChoice(const QWidget* widget) {
    if (qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)) return true;
    // A scroll bar is the scrolling itself, not a choice.
    return qobject_cast<const QAbstractSlider*>(widget) && !qobject_cast<const QScrollBar*>(widget);
}

// The nearest scrolling area around control that is not part of the control itself.
QAbstractScrollArea* scrollingAround(QWidget* control) {
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) return area;
        if (w->isWindow()) return nullptr;
    }
    return nullptr;
}

// The event being handed on now and the turn it was made from.
const QEvent* g_handedOn = nullptr;
const QEvent* g_handedOnFrom = nullptr;

}  // namespace

const QEvent* WheelGuard::turnOf(const QEvent* event) { return event && event == g_handedOn ? g_handedOnFrom : event; }

WheelGuard::WheelGuard(QObject* parent) : QObject(parent) {}

QWidget* WheelGuard::choiceControl(QWidget* widget) {
    // A spin box's or an editable drop-down's line edit, up to the control that owns it.
    for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (isChoice(w)) return w;
        if (w != widget) break;
    }
    return nullptr;
}

bool WheelGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel && event->type() != QEvent::Polish) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    QWidget* control = choiceControl(widget);
    if (!control) return false;
    if (event->type() == QEvent::Polish) {
        // Qt gives drop-downs the focus on a wheel turn, before any filter sees it.
        if (control == widget && control->focusPolicy() == Qt::WheelFocus) control->setFocusPolicy(Qt::StrongFocus);
        return false;
    }
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (QAbstractScrollArea* area = scrollingAround(control)) {
        // In a form that scrolls, the wheel is the form's even over a focused control: a drop-down keeps the
        // focus after its list closes, and a turn meant to scroll on would change the choice just made.
        QWidget* viewport = area->viewport();
        const QPointF at = viewport->mapFromGlobal(wheel->globalPosition());
        QWheelEvent passed(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                           wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source());
        const QEvent* outerOn = std::exchange(g_handedOn, &passed);
        const QEvent* outerFrom = std::exchange(g_handedOnFrom, turnOf(event));
        QCoreApplication::sendEvent(viewport, &passed);
        g_handedOn = outerOn;
        g_handedOnFrom = outerFrom;
        return true;
    }
    // Nothing scrolls around it: the wheel is the control's while it has the focus, and nobody's otherwise.
    return !(control->hasFocus() || (widget->hasFocus() && widget != control));
}
