/*
 * Draws a bell button whose badge follows the unread count of the shared notifications controller.
 * The constructor takes the count once and then listens for changes; a new count is cached in
 * m_count and triggers a repaint, in which paintEvent picks the icon and the badge text. A click
 * only pushes the notifications route and leaves the count alone.
 */
#include "shell/notifications/notification_bell.h"

#include "core/theme/text_styles.h"
#include "shell/home/shell_icon.h"
#include "shell/notifications/notification_look.h"
#include "shell/notifications/notifications_controller.h"
#include "shell/router/app_router.h"
#include "shell/ui/accessible_name.h"

#include <QPainter>
#include <QPainterPath>

NotificationBell::NotificationBell(QWidget* parent) : QToolButton(parent) {
    setObjectName(QStringLiteral("NotificationBell"));
    // The tooltip reads the same in both languages; screen readers get the name in the language in force.
    setToolTip(QStringLiteral("Notifications"));
    nameControl(this, QStringLiteral("Notifications"), QStringLiteral("الإشعارات"));
    setCursor(Qt::PointingHandCursor);
    // An auto-raise tool button repaints when the pointer enters or leaves, which the hover circle
    // in paintEvent relies on.
    setAutoRaise(true);
    setFixedSize(40, 40);
    m_controller = notificationsEntry();
    // stateChanged reports only later changes, so the count already known must be read here.
    m_count = m_controller->state().unreadCount;
    connect(m_controller.get(), &NotificationsController::stateChanged, this,
            [this](const auto& previous, const auto& current) {
                // Only the count concerns the bell.
                if (previous.unreadCount == current.unreadCount) return;
                m_count = current.unreadCount;
                update();
            });
    connect(this, &QToolButton::clicked, this, [this] {
        if (auto* router = AppRouter::of(this)) router->push(QStringLiteral("/notifications"));
    });
}

QString NotificationBell::badgeText() const { return unreadBadgeText(m_count); }

void NotificationBell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 36));
        p.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
    }
    const QRectF icon((width() - 24) / 2.0, (height() - 24) / 2.0, 24, 24);
    paintShellIcon(p, icon, m_count >= 1 ? QStringLiteral("notifications_active") : QStringLiteral("notifications_none"),
                   Qt::white);
    const QString badge = badgeText();
    if (badge.isEmpty()) return;
    const QFont font = appFont(9, 900);
    const int textWidth = QFontMetrics(font).horizontalAdvance(badge);
    // A digit 5 pixels wide stays at the minimum of 16, a circle with the radius of 8 below; an
    // 18-pixel "99+" gives 26.
    const qreal w = qMax<qreal>(16, textWidth + 8);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The badge overhangs the icon's trailing corner by 4 pixels and grows inwards. The icon spans
    // 8 to 32, so a 26-pixel badge covers 10 to 36 left to right, or 4 to 30 right to left, inside
    // the 40-pixel button.
    const QRectF box(rtl ? icon.left() - 4 : icon.right() - w + 4, icon.top() - 4, w, 16);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(QColor(0xFF, 0x52, 0x52));
    p.drawRoundedRect(box, 8, 8);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, badge);
}
