/*
 * Keeps fields from cutting off their text, at the moments when their look or size may change. The
 * event filter passes a widget to fit(), which compares its height limits with the text height and
 * either raises the minimum or records a smaller padding in the fitPadding property. The filter
 * never consumes the event.
 */
#include "core/theme/field_fit.h"

#include "core/theme/field_widgets.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QStyle>

#include <algorithm>

FieldFit::FieldFit(QObject* parent) : QObject(parent) {}

bool FieldFit::applies(const QWidget* widget) {
    if (!widget) return false;
    const bool field = qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget) ||
                       qobject_cast<const QAbstractSpinBox*>(widget);
    if (!field) return false;
    if (isEditorOfAField(widget)) return false;
    return !widget->styleSheet().contains(QLatin1String("padding"));
}

int FieldFit::textHeight(const QWidget* widget) {
    const QFontMetrics metrics = widget->fontMetrics();
    return metrics.ascent() + metrics.descent();
}

void FieldFit::fit(QWidget* widget) {
    if (!applies(widget)) return;
    const int text = textHeight(widget);
    // A text height of 30 needs 30 + 2 * (1 + 13) = 58.
    const int full = text + 2 * (kBorder + kPadding);
    int padding = -1;  // the theme's own
    if (widget->maximumHeight() < full) {
        // With text 30 and a maximum of 50, room is 9 and the padding becomes 8; a negative room
        // gives 0.
        const int room = (widget->maximumHeight() - 2 * kBorder - text) / 2;
        // The style sheet has a rule for every even padding below the theme's.
        padding = std::clamp(room, 0, kPadding - 1) & ~1;
    } else if (widget->minimumHeight() > 0 && widget->minimumHeight() < full) {
        widget->setMinimumHeight(full);
    }
    // An invalid variant removes the dynamic property, which brings the theme's padding back.
    const QVariant wanted = padding < 0 ? QVariant() : QVariant(padding);
    // The update below can cause another resize that leads back here; stopping on an unchanged
    // value ends that loop.
    if (widget->property("fitPadding") == wanted) return;
    widget->setProperty("fitPadding", wanted);
    // Style sheet selectors on a property are evaluated again only when the widget is polished
    // again.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->updateGeometry();
}

bool FieldFit::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Polish:
        case QEvent::FontChange:
        case QEvent::Resize:
            if (watched->isWidgetType()) fit(static_cast<QWidget*>(watched));
            break;
        default:
            break;
    }
    return false;
}
