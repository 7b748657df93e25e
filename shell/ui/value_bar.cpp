/*
 * Paints a value as a rounded fill over a rounded track; the setters store what paintEvent reads
 * and ask for a repaint.
 */
#include "shell/ui/value_bar.h"

#include "core/theme/app_theme.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

ValueBar::ValueBar(int height, QWidget* parent) : QWidget(parent), m_color(appTheme().colors.primary) {
    setObjectName(QStringLiteral("ValueBar"));
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ValueBar::setValue(double value) {
    // std::clamp lets NaN through, and NaN equals nothing, so the check below would never stop a
    // repeat.
    const double clamped = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
    if (clamped == m_value) return;
    m_value = clamped;
    update();
}

void ValueBar::setColor(QColor color) {
    m_color = std::move(color);
    update();
}

void ValueBar::setTrackColor(QColor color) {
    m_track = std::move(color);
    update();
}

void ValueBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF track(rect());
    const double radius = track.height() / 2;
    // A track colour never set is invalid, so the track follows m_color.
    p.setBrush(m_track.isValid() ? m_track : withOpacity(m_color, 0.15));
    p.drawRoundedRect(track, radius, radius);
    if (m_value <= 0.0) return;
    // Never narrower than its own rounded ends.
    const double w = std::max(track.height(), track.width() * m_value);
    // In a bar 200 wide and 8 high, 0.01 would give 2, so the fill is 8 wide.
    QRectF fill(track.left(), track.top(), w, track.height());
    if (layoutDirection() == Qt::RightToLeft) fill.moveRight(track.right());
    p.setBrush(m_color);
    p.drawRoundedRect(fill, radius, radius);
}
