/*
 * Logs the title of a push message received in the background, then finishes without awaiting
 * anything.
 */
#include "core/notifications/fcm_service.h"

#include "core/logging/logging.h"

QCoro::Task<void> firebaseMessagingBackgroundHandler(RemoteMessage message) {
    std::optional<QString> title;
    if (message.notification) title = message.notification->title;
    logInfo(QStringLiteral("FCM Background Push: ") + title.value_or(QStringLiteral("null")));
    co_return;
}
