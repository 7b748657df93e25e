#pragma once

#include "core/theme/color_scheme.h"

#include <QFont>
#include <QPalette>
#include <QString>

class QApplication;

// One complete look for one brightness: the palette, the application style sheet and the base font.
// Widgets that paint themselves read colours from appTheme().colors.
struct AppTheme {
    Brightness brightness = Brightness::light;
    ColorScheme colors;
    QPalette palette;
    QString styleSheet;
    QFont font;
};

AppTheme buildAppTheme(const ColorScheme& colors, Brightness brightness);

// The theme in force. The app always runs light, whatever the operating system prefers; the dark theme is
// built and kept but never applied.
const AppTheme& appTheme();
const AppTheme& darkAppTheme();

// Loads the fonts and puts the light theme on the application (style, palette, font and style sheet).
void applyAppTheme(QApplication& app);
// The same, unless the theme is already on this application with its style sheet: parsing the sheet and
// polishing again are the larger part of building the root view.
void applyAppThemeOnce(QApplication& app);
