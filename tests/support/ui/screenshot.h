#pragma once

#include <QString>

class QWidget;

// Writes a picture of the widget (laid out and polished at its current size) to <test program folder>/
// screenshots/<name>.png, for a person to look at; returns the file's path, or an empty text on failure.
// TRELLON_SCREENSHOT_DIR names another folder. No test compares pixels.
QString saveScreenshot(QWidget* widget, const QString& name);

// The folder the screenshots go to.
QString screenshotDir();
