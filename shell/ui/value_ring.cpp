/*
 * Paints a value as an arc over a full circle; the setters store what paintEvent reads and ask for
 * a repaint.
 */
#include "shell/ui/value_ring.h"

#include "core/theme/app_theme.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

ValueRing::ValueRing(int diameter, double strokeWidth, QWidget* parent)
    : QWidget(parent), m_diameter(diameter), m_stroke(strokeWidth), m_color(appTheme().colors.primary) {
    setObjectName(QStringLiteral("ValueRing"));
    setFixedSize(diameter, diameter);
}

void ValueRing::setValue(double value) {
    // NaN reads as empty rather than as a full ring.
    const double clamped = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
    if (clamped == m_value) return;
    m_value = clamped;
    update();
}

void ValueRing::setColor(QColor color) {
    m_color = std::move(color);
    update();
}

void ValueRing::setTrackColor(QColor color) {
    m_track = std::move(color);
    update();
}

void ValueRing::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen lies half on each side of its path: with diameter 120 and stroke 10 the path is 110
    // across and the stroke ends at the widget's edge.
    const double inset = m_stroke / 2;
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(m_track.isValid() ? m_track : withOpacity(m_color, 0.15), m_stroke));
    p.drawEllipse(r);
    if (m_value <= 0.0) return;
    p.setPen(QPen(m_color, m_stroke, Qt::SolidLine, Qt::RoundCap));
    // Qt's angles run counter-clockwise from three o'clock, in sixteenths of a degree.
    const int span = static_cast<int>(std::lround(-360.0 * 16 * m_value));
    // A full ring is a closed ellipse, with no ends to cap.
    if (m_value >= 1.0) {
        p.drawEllipse(r);
    } else {
        // The start, 90 degrees, is twelve o'clock, and a negative span runs clockwise: 0.25 gives
        // -1440, a quarter turn.
        p.drawArc(r, 90 * 16, span);
    }
}
