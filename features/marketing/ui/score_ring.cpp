/*
 * Keeps a score and a colour and paints both: setValue stores them and asks for a repaint, and
 * paintEvent lays the faint track first, then the arc over it, then the number.
 */
#include "features/marketing/ui/score_ring.h"

#include "core/theme/text_styles.h"

#include <QPainter>

#include <algorithm>

ScoreRing::ScoreRing(QWidget* parent) : QWidget(parent) { setFixedSize(64, 64); }

void ScoreRing::setValue(qint64 score, QColor color) {
    m_score = score;
    m_color = std::move(color);
    update();
}

double ScoreRing::fraction() const { return std::clamp(static_cast<double>(m_score) / 100.0, 0.0, 1.0); }

void ScoreRing::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF ring = QRectF(rect()).adjusted(4, 4, -4, -4);
    QColor track = m_color;
    track.setAlphaF(0.15f);
    p.setPen(QPen(track, 6));
    p.drawEllipse(ring);
    QPen arc(m_color, 6);
    arc.setCapStyle(Qt::RoundCap);
    p.setPen(arc);
    // Qt takes angles in sixteenths of a degree, anticlockwise from three o'clock: 90 * 16 starts
    // at the top and the minus runs clockwise, so a score of 25 spans -1440, a quarter turn.
    p.drawArc(ring, 90 * 16, -static_cast<int>(fraction() * 360 * 16));
    p.setPen(m_color);
    p.setFont(appFont(16, 800));
    p.drawText(rect(), Qt::AlignCenter, QString::number(m_score));
}
