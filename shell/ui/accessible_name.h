#pragma once

#include <QString>

class QWidget;

// Names a control that shows only an icon, for screen readers and as its tooltip, in the current language; the
// name follows every language change.
//   nameIconButton(m_close, "Close", "إغلاق");
void nameIconButton(QWidget* button, const QString& english, const QString& arabic);
