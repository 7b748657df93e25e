#pragma once

#include <QString>

// For widget tests: the app's theme and fonts on the test application, and a language switch that behaves as
// in the app (texts retranslate, the layout direction flips). Safe to call in every test.
void useAppLookForTests();
// Switches the app's language ("en" or "ar") and lets the change reach every widget.
void switchLanguageForTests(const QString& language);
