#pragma once

#include <QIcon>

class ProgressRing;
class QAction;
class QLineEdit;
class QPushButton;

// The session pages' text fields carry leading and trailing icons. The theme's vertical padding would push those
// icons below the text, so these fields take a fixed height with the text centred instead.
void useIconFieldStyle(QLineEdit* edit);

// The identifier, password and phone fields hold left-to-right text in both languages, yet their icons sit at
// the start (person, lock, phone) and the end (the eye) of the page's language: in Arabic the start icon is at
// the right. placeFieldIcons moves them after a language change.
enum class FieldSide { start, end };
QAction* addFieldIcon(QLineEdit* edit, const QIcon& icon, FieldSide side);
void placeFieldIcons(QLineEdit* edit);

// The session pages' main action: a 52 px filled button in the primary colour with a white spinner at its centre,
// hidden until the page shows it while its request runs. Returns the spinner.
ProgressRing* useSubmitButtonStyle(QPushButton* button);
