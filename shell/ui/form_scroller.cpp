#include "shell/ui/form_scroller.h"

#include "shell/ui/form_field.h"

#include <QScrollArea>
#include <QWidget>

namespace {

// The editor itself, or the first control inside it that takes the keyboard.
QWidget* focusTarget(QWidget* editor) {
    if (!editor) return nullptr;
    if (editor->focusPolicy() != Qt::NoFocus || editor->focusProxy()) return editor;
    for (QWidget* inside : editor->findChildren<QWidget*>()) {
        if (inside->isVisibleTo(editor) && inside->isEnabled() && (inside->focusPolicy() & Qt::TabFocus)) return inside;
    }
    return editor;
}

}  // namespace

FormField* revealFirstRefused(QWidget* form) {
    if (!form) return nullptr;
    FormField* first = nullptr;
    QPoint firstAt;
    const bool rtl = form->layoutDirection() == Qt::RightToLeft;
    for (FormField* field : form->findChildren<FormField*>()) {
        if (field->error().isEmpty() || !field->isVisibleTo(form)) continue;
        const QPoint at = field->mapTo(form, QPoint(0, 0));
        // Reading order: the higher field first; on one line, the one at the start edge.
        const bool before = !first || at.y() < firstAt.y() ||
                            (at.y() == firstAt.y() && (rtl ? at.x() > firstAt.x() : at.x() < firstAt.x()));
        if (before) {
            first = field;
            firstAt = at;
        }
    }
    if (!first) return nullptr;
    // The innermost area first, so that each one around it then scrolls to where the field has come to be.
    for (QWidget* w = first->parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w); area && area->widget() && area->widget()->isAncestorOf(first))
            area->ensureWidgetVisible(first, 16, 24);
        if (w->isWindow()) break;
    }
    if (QWidget* target = focusTarget(first->editor())) target->setFocus(Qt::OtherFocusReason);
    return first;
}
