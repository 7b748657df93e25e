#pragma once

#include <QPainter>
#include <QPixmap>
#include <QSize>

#include <functional>

// A picture that every row of a list shares (a card's frame, shadow and discs), drawn once for its size, layout
// direction and pixel ratio and then only copied. Large antialiased fills are what such a card costs most to paint:
// the raster engine splits them across worker threads and waits for them.
class KeptPixmap {
public:
    // The kept picture, drawn again by draw (on a transparent pixmap of the given logical size) when the size,
    // direction or pixel ratio differs from the kept one's.
    const QPixmap& get(QSize size, Qt::LayoutDirection direction, qreal pixelRatio,
                       const std::function<void(QPainter&)>& draw);

    // Copies a kept picture with its top left corner at `at`, in bands of a few dozen rows. The raster engine
    // hands a blend of a hundred rows or more to its worker threads and waits for them, and for a card-sized
    // copy that hand-over costs more than the copy itself; bands keep each copy on the painting thread.
    static void paint(QPainter& painter, QPoint at, const QPixmap& pixmap);

private:
    QPixmap m_pixmap;
    QSize m_size;
    Qt::LayoutDirection m_direction = Qt::LeftToRight;
};
