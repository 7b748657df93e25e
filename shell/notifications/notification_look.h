#pragma once

#include "shell/notifications/app_notification.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <vector>

// One chip of the centre's category filter; an empty key means all categories.
struct NotificationCategoryChip {
    QString key;
    QString label;
};
std::vector<NotificationCategoryChip> notificationCategoryChips(bool arabic);

// The row's accent: the kind first ("DANGER"/"CRITICAL", "SUCCESS", "WARNING"), then the category.
QColor notificationAccentColor(const AppNotification& notification);
// Material icon name for the category.
QString notificationCategoryIcon(const QString& category);

// The row's time ("hh:mm AM") in local time: a time with a zone or offset is converted, one without is taken
// as local already. Empty when "created_at" cannot be read.
QString notificationTimeText(const QString& createdAt);
// The moment "created_at" names, invalid when it cannot be read.
QDateTime parseNotificationTime(const QString& createdAt);

// The bell's badge: the count up to 99, "99+" above; empty while there is nothing unread.
QString unreadBadgeText(qint64 count);
