#include "shell/ui/kept_pixmap.h"

#include <algorithm>

const QPixmap& KeptPixmap::get(QSize size, Qt::LayoutDirection direction, qreal pixelRatio,
                               const std::function<void(QPainter&)>& draw) {
    if (!m_pixmap.isNull() && m_size == size && m_direction == direction &&
        qFuzzyCompare(m_pixmap.devicePixelRatio(), pixelRatio))
        return m_pixmap;
    QPixmap pixmap(size * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
    }
    m_pixmap = pixmap;
    m_size = size;
    m_direction = direction;
    return m_pixmap;
}

void KeptPixmap::paint(QPainter& painter, QPoint at, const QPixmap& pixmap) {
    // Bands of whole logical rows, so that no band starts between two pixels at a fractional pixel ratio.
    constexpr int bandRows = 32;
    const qreal ratio = pixmap.devicePixelRatio();
    // Under a scale the bands' edges would fall between pixels and show as lines: one copy then.
    if (painter.transform().type() > QTransform::TxTranslate) {
        painter.drawPixmap(at, pixmap);
        return;
    }
    const int rows = qRound(pixmap.height() / ratio);
    for (int top = 0; top < rows; top += bandRows) {
        const int sourceTop = qRound(top * ratio);
        const int sourceBottom = std::min(pixmap.height(), qRound((top + bandRows) * ratio));
        painter.drawPixmap(QPointF(at.x(), at.y() + top), pixmap,
                           QRectF(0, sourceTop, pixmap.width(), sourceBottom - sourceTop));
    }
}
