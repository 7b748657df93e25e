/*
 * Paints placeholder boxes whose light band is worked out from the current time at each repaint,
 * so no animation state is kept. A timer asks for the repaints only while a box is shown. The list
 * creates all its boxes at once and on each resize hides those that do not fit, which stops their
 * timers as well.
 */
#include "shell/ui/skeleton.h"

#include "core/theme/app_theme.h"

#include <QDateTime>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

SkeletonBox::SkeletonBox(int height, double radius, QWidget* parent)
    : QWidget(parent), m_radius(radius), m_tick(new QTimer(this)) {
    setObjectName(QStringLiteral("SkeletonBox"));
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_tick->setInterval(33);
    connect(m_tick, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void SkeletonBox::showEvent(QShowEvent*) { m_tick->start(); }

void SkeletonBox::hideEvent(QHideEvent*) { m_tick->stop(); }

void SkeletonBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool light = appTheme().brightness == Brightness::light;
    const QColor base = light ? QColor(0xE0, 0xE0, 0xE0) : QColor(0x42, 0x42, 0x42);
    const QColor band = light ? QColor(0xF5, 0xF5, 0xF5) : QColor(0x61, 0x61, 0x61);
    // Every box on screen shares the wall clock, so rows shimmer in step.
    const double phase = static_cast<double>(QDateTime::currentMSecsSinceEpoch() % kSweepMs) / kSweepMs;
    const double w = width();
    const double bandWidth = std::max(80.0, w * 0.35);
    // The centre runs from one bandWidth before the box to one beyond it, so the band is out of
    // sight when the sweep starts over. For a width of 400, bandWidth is 140 and the centre goes
    // from -140 to 540, passing 200 at half time.
    double centre = -bandWidth + phase * (w + 2 * bandWidth);
    if (layoutDirection() == Qt::RightToLeft) centre = w - centre;
    QLinearGradient gradient(centre - bandWidth, 0, centre + bandWidth, 0);
    gradient.setColorAt(0.0, base);
    gradient.setColorAt(0.5, band);
    gradient.setColorAt(1.0, base);
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawRoundedRect(rect(), m_radius, m_radius);
}

SkeletonList::SkeletonList(int rows, QWidget* parent) : QWidget(parent), m_rows(rows) {
    setObjectName(QStringLiteral("SkeletonList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(kSpacing);
    // The rows are held by the layout but do not set the list's own minimum: it may be shorter than all of them.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    for (int i = 0; i < rows; ++i) layout->addWidget(new SkeletonBox(kRowHeight, 12, this));
    layout->addStretch();
}

QSize SkeletonList::minimumSizeHint() const {
    // One row needs 2 * 16 + 85 = 117 px; a list without rows needs only its padding.
    return QSize(QWidget::minimumSizeHint().width(), 2 * kPadding + (m_rows > 0 ? kRowHeight : 0));
}

void SkeletonList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The rows that fit whole; the first always.
    const int fit = std::max(1, (height() - 2 * kPadding + kSpacing) / (kRowHeight + kSpacing));
    // Direct children come in the order they were made, so the rows hidden are the lowest. A
    // height of 300 gives (300 - 32 + 12) / 97 = 2 rows; the third appears at 311.
    const QList<SkeletonBox*> boxes = findChildren<SkeletonBox*>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < boxes.size(); ++i) boxes[i]->setVisible(i < fit);
}
