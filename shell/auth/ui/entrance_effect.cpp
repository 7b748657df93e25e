/*
 * Paints a widget from a snapshot with reduced opacity and a downward shift, and drives that from
 * 0 to 1 with one animation per widget. stagger() installs the effects and starts the animations
 * in turn; each step goes through setProgress, which asks for a repaint.
 */
#include "shell/auth/ui/entrance_effect.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

EntranceEffect::EntranceEffect(double offset, QObject* parent) : QGraphicsEffect(parent), m_offset(offset) {}

void EntranceEffect::setProgress(double progress) {
    m_progress = progress;
    update();
}

// Reserves the whole shift below the widget at any progress, so the moved picture isn't clipped
// and the bounds stay constant during the animation.
QRectF EntranceEffect::boundingRectFor(const QRectF& sourceRect) const {
    return sourceRect.adjusted(0, 0, 0, m_offset);
}

void EntranceEffect::draw(QPainter* painter) {
    if (m_progress <= 0.0) return;
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset);
    painter->save();
    painter->setOpacity(painter->opacity() * m_progress);
    // With an offset of 25 and progress 0.6 the picture lies 10 px below its place.
    painter->drawPixmap(offset + QPointF(0, m_offset * (1.0 - m_progress)), pixmap);
    painter->restore();
}

void EntranceEffect::stagger(const QList<QWidget*>& widgets, int durationMs, int delayMs, double offset) {
    QEasingCurve ease(QEasingCurve::BezierSpline);
    ease.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1, 1));
    int index = 0;
    for (QWidget* widget : widgets) {
        auto* effect = new EntranceEffect(offset, widget);
        widget->setGraphicsEffect(effect);
        auto* animation = new QVariantAnimation(widget);
        animation->setDuration(durationMs);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        animation->setEasingCurve(ease);
        QPointer<EntranceEffect> guard(effect);
        QObject::connect(animation, &QVariantAnimation::valueChanged, effect,
                         [guard](const QVariant& value) {
                             if (guard) guard->setProgress(value.toDouble());
                         });
        QObject::connect(animation, &QVariantAnimation::finished, widget, [widget, guard] {
            // Clearing the effect deletes it. The comparison leaves alone another effect that was
            // set on the widget meanwhile.
            if (guard && widget->graphicsEffect() == guard) widget->setGraphicsEffect(nullptr);
        });
        // The animation is the timer's context, so a widget destroyed while waiting cancels its
        // start.
        QTimer::singleShot(index * delayMs, animation, [animation] { animation->start(QAbstractAnimation::DeleteWhenStopped); });
        ++index;
    }
}
