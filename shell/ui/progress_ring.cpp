/*
 * Draws a turning arc over a faint full circle, driven by an endless animation from 0 to 1. Each
 * new value only requests a repaint; paintEvent() works out the arc's angle and length from the
 * current value. The animation runs only between a show and a hide event, so a hidden ring causes
 * no repaints.
 */
#include "shell/ui/progress_ring.h"

#include "core/theme/app_theme.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

// The stroke defaults to a tenth of the diameter but at least 2: 36 gives 3.6, 16 gives 2.
ProgressRing::ProgressRing(int diameter, QWidget* parent)
    : QWidget(parent),
      m_diameter(diameter),
      m_stroke(std::max(2.0, diameter / 10.0)),
      m_color(appTheme().colors.primary),
      m_spin(new QVariantAnimation(this)) {
    setFixedSize(diameter, diameter);
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(1.0);
    m_spin->setDuration(1400);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void ProgressRing::setColor(QColor color) {
    m_color = std::move(color);
    update();
}

void ProgressRing::setStrokeWidth(double width) {
    m_stroke = width;
    update();
}

QSize ProgressRing::sizeHint() const { return {m_diameter, m_diameter}; }

void ProgressRing::showEvent(QShowEvent*) { m_spin->start(); }

void ProgressRing::hideEvent(QHideEvent*) { m_spin->stop(); }

void ProgressRing::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = m_spin->currentValue().toDouble();
    // The pen is centred on the outline, so half its width is taken off each side: a 40 px ring
    // with stroke 4 draws in a 36 px square.
    const QRectF r = QRectF(rect()).adjusted(m_stroke / 2, m_stroke / 2, -m_stroke / 2, -m_stroke / 2);
    p.setPen(QPen(withOpacity(m_color, 0.15), m_stroke));
    p.drawEllipse(r);
    // The arc grows and shrinks while it turns, as the platform spinners do.
    const double sweep = 40 + 230 * (0.5 - 0.5 * std::cos(t * 2 * M_PI));
    // Two full turns per cycle, so the end angle equals the start and the loop does not jump. The
    // sweep likewise goes from 40 degrees to 270 at mid-cycle and back to 40.
    const double start = -t * 720;
    p.setPen(QPen(m_color, m_stroke, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree; negative values run clockwise.
    p.drawArc(r, static_cast<int>(start * 16), static_cast<int>(-sweep * 16));
}

QWidget* progressRingPage(const QString& ringName) {
    // Created without a parent, so the caller has to give it one or delete it. The layout makes
    // the ring its child.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* ring = new ProgressRing(40);
    ring->setObjectName(ringName);
    layout->addStretch(1);
    layout->addWidget(ring, 0, Qt::AlignCenter);
    layout->addStretch(1);
    return page;
}
