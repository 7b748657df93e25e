#include "shell/ui/value_ring.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

ValueRing::ValueRing(double value, QColor color, int diameter, QWidget* parent)
    : QWidget(parent), m_value(value), m_color(color), m_diameter(diameter) {
    setFixedSize(diameter, diameter);
}

void ValueRing::setValue(double value) {
    m_value = value;
    update();
}

double ValueRing::shownValue() const {
    if (!std::isfinite(m_value)) return 0;
    return std::clamp(m_value, 0.0, 1.0);
}

QSize ValueRing::sizeHint() const { return {m_diameter, m_diameter}; }

void ValueRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double stroke = std::max(3.0, m_diameter / 9.0);
    const QRectF box = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    QColor track = m_color;
    track.setAlphaF(0.15);
    painter.setPen(QPen(track, stroke, Qt::SolidLine, Qt::FlatCap));
    painter.drawEllipse(box);
    const double shown = shownValue();
    if (shown <= 0) return;
    painter.setPen(QPen(m_color, stroke, Qt::SolidLine, Qt::RoundCap));
    // From twelve o'clock, clockwise (Qt counts angles anticlockwise in 1/16 degree).
    painter.drawArc(box, 90 * 16, -static_cast<int>(std::lround(shown * 360 * 16)));
}
