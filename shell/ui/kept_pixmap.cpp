#include "shell/ui/kept_pixmap.h"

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
