#pragma once

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

// The line edit inside a drop-down or spin box: its owner lays it out and draws its frame, so the theme's field
// rules leave it to the owner.
inline bool isEditorOfAField(const QWidget* widget) {
    const QWidget* owner = widget ? widget->parentWidget() : nullptr;
    return qobject_cast<const QLineEdit*>(widget) && owner &&
           (qobject_cast<const QComboBox*>(owner) || qobject_cast<const QAbstractSpinBox*>(owner));
}
