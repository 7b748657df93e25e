#pragma once

class QLineEdit;

// The session pages' text fields carry leading and trailing icons. The theme's vertical padding would push those
// icons below the text, so these fields take a fixed height with the text centred instead.
void useIconFieldStyle(QLineEdit* edit);
