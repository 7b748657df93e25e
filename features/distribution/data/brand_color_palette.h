#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

// The brand colours a new tenant workspace can take, in the order the forms show them. A colour travels to the
// server as its text here.
const QStringList& brandColorPalette();
// The palette's first colour, which a form starts on.
inline QString defaultBrandColor() { return QStringLiteral("#0A5C8E"); }

// "#RRGGBB" as an opaque colour ("#0A5C8E" is red 10, green 92, blue 142). Any other text gives an invalid
// colour, which callers never see from the palette.
QColor colorFromBrandHex(const QString& hex);
