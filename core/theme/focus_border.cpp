/*
 * Paints a focused field's thicker border over the field's own painting. On a paint event the
 * filter finds the field, lets the watched widget paint through a nested send of the same event,
 * then strokes the rounded outline on top. m_painting marks the widget in that nested send, and
 * the "error" property picks the colour.
 */
#include "core/theme/focus_border.h"

#include "core/theme/field_widgets.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>

FocusBorder::FocusBorder(ColorScheme colors, QObject* parent) : QObject(parent), m_colors(std::move(colors)) {}

bool FocusBorder::applies(const QWidget* widget) {
    if (!widget || !widget->hasFocus() || !widget->isEnabled()) return false;
    const bool field = qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
                       qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QComboBox*>(widget) ||
                       qobject_cast<const QAbstractSpinBox*>(widget);
    if (!field) return false;
    if (isEditorOfAField(widget)) return false;
    // Any mention of "border" in the widget's own sheet opts it out, border-radius included.
    return !widget->styleSheet().contains(QLatin1String("border"));
}

bool FocusBorder::eventFilter(QObject* watched, QEvent* event) {
    // The event sent again below passes through this filter too; without the m_painting check it
    // would recurse endlessly.
    if (event->type() != QEvent::Paint || watched == m_painting) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // A text edit's viewport covers the inner part of the stroke: the stroke is drawn again over the viewport.
    auto* area = widget ? qobject_cast<QAbstractScrollArea*>(widget->parentWidget()) : nullptr;
    const bool viewport = area && area->viewport() == widget;
    QWidget* field = viewport ? area : widget;
    if (!applies(field)) return false;
    // The field paints itself first, through its own event filters too; the wider stroke goes over its 1 px border.
    m_painting = watched;
    QCoreApplication::sendEvent(watched, event);
    m_painting = nullptr;
    QPainter p(widget);
    p.setRenderHint(QPainter::Antialiasing);
    // The painter starts at the viewport's corner; the shift lets the outline use the field's
    // coordinates.
    if (viewport) p.translate(-widget->pos());
    const bool failed = field->property("error").toBool();
    p.setPen(QPen(failed ? m_colors.error : m_colors.primary, kWidth));
    p.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so moving in by 0.75 keeps the whole stroke inside the field;
    // the radius shrinks to 11.25 to match.
    const double inset = kWidth / 2;
    p.drawRoundedRect(QRectF(field->rect()).adjusted(inset, inset, -inset, -inset), kRadius - inset, kRadius - inset);
    // The widget has already painted, so Qt must not deliver the event a second time.
    return true;
}
