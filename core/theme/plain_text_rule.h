#pragma once

class QWidget;

// Text from a reply or from another user is data, never markup. Every label that is left at Qt's automatic
// format (which reads a value starting with a tag as html) is made plain text when the app's style polishes it:
// the labels of every screen, sheet and dialog, message boxes and tooltips alike. A label that shows html the
// code composes from its own fixed texts says so with setTextFormat(Qt::RichText) and escapes every value it
// puts in (QString::toHtmlEscaped).
void applyPlainTextRule(QWidget* widget);
