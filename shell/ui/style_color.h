#pragma once

#include <QColor>
#include <QString>

// The brand blue of buttons, links and selected navigation.
inline const QColor kBrandBlue(0x00, 0x88, 0xFE);

// A colour as a style sheet's "rgba(r,g,b,a)" with the alpha as a fraction, for widgets that style translucent
// parts of themselves.
inline QString styleSheetRgba(const QColor& c) {
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF(), 0, 'f', 2);
}
