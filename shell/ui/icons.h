#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

class QPainter;
class QRectF;

// Line icons drawn for the kit (24-unit grid, round strokes), tinted to any colour:
//   button->setIcon(kitIcon(KitIcon::search, appTheme().colors.onSurfaceVariant));
enum class KitIcon {
    search,
    close,
    minimize,
    maximize,
    restore,
    refresh,
    map,
    city,
    village,
    medical,
    chevronDown,
    back,
    hub,
    menu,
    check,
    info,
    error,
    person,
    image,
    brokenImage,
};

QPixmap kitPixmap(KitIcon icon, const QColor& color, int size = 24, qreal devicePixelRatio = 2.0);

// Draws the body of a line icon (SVG elements on the 24-unit grid, stroked 2 units wide with round ends) into a
// square of the painter; "{c}" in the body stands for the colour, for elements that fill. Every icon set of the
// app draws through it.
void paintStrokeIcon(QPainter& painter, const QRectF& square, const char* body, const QColor& color);
// The same body as a transparent pixmap of size x size logical pixels.
QPixmap strokeIconPixmap(const char* body, const QColor& color, int size, qreal devicePixelRatio);
// A 1x and 2x icon of the body.
QIcon strokeIcon(const char* body, const QColor& color, int size);
QIcon kitIcon(KitIcon icon, const QColor& color, int size = 24);
