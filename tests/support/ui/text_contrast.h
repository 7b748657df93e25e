#pragma once

#include <QColor>

class QWidget;

// The WCAG contrast ratio of two colours (1 to 21).
double contrastRatio(const QColor& a, const QColor& b);

// The contrast a widget's text really shows, read from its pixels on screen: the colour that covers most of it is the
// background, and the pixel farthest from it in luminance is the ink of the text.
double renderedTextContrast(QWidget* widget);
