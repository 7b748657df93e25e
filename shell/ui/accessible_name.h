#pragma once

#include <QString>

class QWidget;

// Names a control that shows only an icon, for screen readers and as its tooltip, in the current language; the
// name follows every language change.
//   nameIconButton(m_close, "Close", "إغلاق");
void nameIconButton(QWidget* button, const QString& english, const QString& arabic);

// Names a control for screen readers only, leaving its tooltip as it is.
void nameControl(QWidget* control, const QString& english, const QString& arabic);

class QAction;
class QLineEdit;
// Names an action shown as an icon only (a field's search or clear icon), which names the button showing it;
// owner's language changes rename it.
void nameAction(QWidget* owner, QAction* action, const QString& english, const QString& arabic);
// Names the clear button of a field that shows one ("Clear" / "مسح").
void nameClearButton(QLineEdit* field);
