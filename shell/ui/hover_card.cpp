#include "shell/ui/hover_card.h"

#include <QApplication>

#include "core/theme/app_theme.h"
#include "shell/ui/pressable_access.h"

#include <QCursor>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
// Room inside the widget for the lift above and the shadow around the body.
constexpr int kRoomTop = 6;
constexpr int kRoomSide = 4;
constexpr int kRoomBottom = 8;
constexpr double kLiftPx = 6.0;
}  // namespace

HoverCard::HoverCard(QWidget* child, std::function<void()> onTap, Options options, QWidget* parent)
    : QWidget(parent), m_child(child), m_onTap(std::move(onTap)), m_options(options),
      m_animation(new QVariantAnimation(this)), m_pointerCheck(new QTimer(this)) {
    m_pointerCheck->setInterval(250);
    connect(m_pointerCheck, &QTimer::timeout, this, [this] {
        if (!isVisible() || !pointerOnBody()) setHovered(false);
    });
    setObjectName(QStringLiteral("HoverCard"));
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // A card that answers a tap is a button for screen readers too, read by what it shows.
    if (m_onTap) makePressable(this, [this] { m_onTap(); });
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(m_child);
    m_animation->setDuration(250);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_lift = v.toDouble();
        applyLift();
    });
    applyLift();
}

QRectF HoverCard::bodyRect() const {
    const QMargins& m = m_options.margin;
    return QRectF(rect())
        .adjusted(m.left() + kRoomSide, m.top() + kRoomTop, -(m.right() + kRoomSide), -(m.bottom() + kRoomBottom))
        .translated(0, -kLiftPx * m_lift);
}

void HoverCard::applyLift() {
    // The child rides with the body: the top margin shrinks as much as the bottom one grows.
    const QMargins& m = m_options.margin;
    const int lift = static_cast<int>(kLiftPx * m_lift + 0.5);
    layout()->setContentsMargins(m.left() + kRoomSide, m.top() + kRoomTop - lift, m.right() + kRoomSide,
                                 m.bottom() + kRoomBottom + lift);
    update();
}

void HoverCard::setHovered(bool hovered) {
    if (hovered == m_hovered) return;
    m_hovered = hovered;
    if (hovered) m_pointerCheck->start();
    else m_pointerCheck->stop();
    m_animation->stop();
    m_animation->setStartValue(m_lift);
    m_animation->setEndValue(hovered ? 1.0 : 0.0);
    m_animation->start();
}

bool HoverCard::pointerOnBody() const {
    // Over the card's body itself, not over the room around it, nor over a sheet, drawer or page that now
    // covers the card under a pointer that has not moved.
    const QPoint global = QCursor::pos();
    const QWidget* under = QApplication::widgetAt(global);
    if (!under || (under != this && !isAncestorOf(under))) return false;
    return hoverArea().contains(QPointF(mapFromGlobal(global)));
}

QRectF HoverCard::hoverArea() const {
    // The body at rest and lifted, so that a pointer at its lower edge does not drop it and lift it again.
    const QRectF resting = bodyRect().translated(0, kLiftPx * m_lift);
    return resting.adjusted(0, -kLiftPx, 0, 0);
}

void HoverCard::enterEvent(QEnterEvent* event) {
    setHovered(hoverArea().contains(event->position()));
    QWidget::enterEvent(event);
}

void HoverCard::mouseMoveEvent(QMouseEvent* event) {
    setHovered(hoverArea().contains(event->position()));
    QWidget::mouseMoveEvent(event);
}

void HoverCard::leaveEvent(QEvent* event) {
    setHovered(false);
    QWidget::leaveEvent(event);
}

void HoverCard::hideEvent(QHideEvent* event) {
    setHovered(false);
    QWidget::hideEvent(event);
}

void HoverCard::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void HoverCard::mouseReleaseEvent(QMouseEvent* event) {
    const bool tapped = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tapped && m_onTap) m_onTap();
}

void HoverCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const ColorScheme& c = appTheme().colors;
    const double t = m_lift;
    const auto mix = [t](const QColor& a, const QColor& b) {
        return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                                a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
    };
    CardLook look;
    look.fill = m_options.color.value_or(c.surface);
    look.border = mix(withOpacity(c.outlineVariant, 0.6), withOpacity(c.primary, 0.5));
    look.borderWidth = 1.0 + 0.5 * t;
    look.shadow = mix(withOpacity(Qt::black, 0.04), withOpacity(c.primary, 0.10));
    look.shadowOffsetY = 4 + 6 * t;
    look.shadowBlur = 10 + 10 * t;
    look.shadowSpread = 2 * t;
    look.radius = m_options.borderRadius.value_or(16.0);
    // The lifted shadow (10 down, blur 20) needs more room than the card leaves around itself.
    look.shadowBounds = QRectF(rect());
    const QRectF body = bodyRect();
    // Scale by up to 1.01 around the centre.
    const double grow = 0.005 * t;
    paintCardBody(p, body.adjusted(-body.width() * grow, -body.height() * grow, body.width() * grow,
                                   body.height() * grow),
                  look);
}
