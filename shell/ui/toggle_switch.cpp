/*
 * Paints a checkable button as a track with a sliding thumb. A click slides the thumb through
 * m_slide, while setChecked() moves it at once. Both end in m_position, 0 for off and 1 for on,
 * which paintEvent reads.
 */
#include "shell/ui/toggle_switch.h"

#include "core/theme/app_theme.h"

#include <QPainter>
#include <QVariantAnimation>

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent), m_slide(new QVariantAnimation(this)) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_slide->setDuration(150);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_position = v.toDouble();
        update();
    });
}

QSize ToggleSwitch::sizeHint() const { return {52, 32}; }

void ToggleSwitch::checkStateSet() {
    m_slide->stop();
    m_position = isChecked() ? 1.0 : 0.0;
    update();
}

void ToggleSwitch::nextCheckState() {
    QAbstractButton::nextCheckState();
    m_slide->stop();
    // The base class has already flipped isChecked(); starting from m_position lets a second click
    // turn the thumb round mid-slide without a jump.
    m_slide->setStartValue(m_position);
    m_slide->setEndValue(isChecked() ? 1.0 : 0.0);
    m_slide->start();
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& c = appTheme().colors;
    const QRectF track = QRectF(0, 0, 52, 32).translated((width() - 52) / 2.0, (height() - 32) / 2.0).adjusted(1, 1, -1, -1);
    const bool on = isChecked();
    double opacity = isEnabled() ? 1.0 : 0.38;
    p.setOpacity(opacity);
    p.setPen(on ? Qt::NoPen : QPen(c.outline, 2));
    p.setBrush(on ? c.primary : c.surfaceContainerHigh);
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const double small = 16, large = 24;
    const double d = small + (large - small) * m_position;
    // The thumb's centre: at width 52 the track runs from 1 to 51, so x goes from 17 (off, 16
    // across) to 35 (on, 24 across).
    const double x = track.left() + 4 + (large - d) / 2 + m_position * (track.width() - 8 - large) + d / 2;
    const double xx = layoutDirection() == Qt::RightToLeft ? track.left() + track.right() - x : x;
    p.setPen(Qt::NoPen);
    p.setBrush(on ? c.onPrimary : c.outline);
    p.drawEllipse(QPointF(xx, track.center().y()), d / 2, d / 2);
}
