#pragma once

#include <QColor>

// The accent colours screens paint figures, stripes and tiles with, named once for the whole app.
namespace material {
inline const QColor blue(0x21, 0x96, 0xF3);
inline const QColor purple(0x9C, 0x27, 0xB0);
inline const QColor green(0x4C, 0xAF, 0x50);
inline const QColor orange(0xFF, 0x98, 0x00);
inline const QColor red(0xF4, 0x43, 0x36);
inline const QColor teal(0x00, 0x96, 0x88);
inline const QColor indigo(0x3F, 0x51, 0xB5);
inline const QColor amber(0xFF, 0xC1, 0x07);
inline const QColor blueAccent(0x44, 0x8A, 0xFF);
inline const QColor redAccent(0xFF, 0x52, 0x52);
// The pale fills of tinted boxes and bubbles.
inline const QColor blue50(0xE3, 0xF2, 0xFD);
inline const QColor green50(0xE8, 0xF5, 0xE9);
}  // namespace material
