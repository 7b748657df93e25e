#pragma once

#include "shell/notifications/app_notification.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class ApiClient;

// One page of the notifications list as the server reports it.
struct NotificationsPage {
    std::vector<AppNotification> notifications;
    qint64 unreadCount = 0;
    bool hasMore = false;
};

// The notifications endpoints under "marketing/notifications/". Failures leave as ApiFailure.
class NotificationsRepository {
public:
    explicit NotificationsRepository(std::shared_ptr<ApiClient> client);

    // GET with "unread_only", "category" (only when not empty) and "page". A page whose count is no integer,
    // whose has-more flag is no boolean, or whose list is malformed fails as a whole.
    QCoro::Task<NotificationsPage> fetchPage(QString category, int page);
    QCoro::Task<void> markRead(qint64 id);
    QCoro::Task<void> markAllRead();
    // The server's unread count, 0 when a successful reply has none; nothing when the request or its reply
    // failed, so that the caller can keep the count it has.
    QCoro::Task<std::optional<qint64>> fetchUnreadCount();

private:
    std::shared_ptr<ApiClient> m_client;
};
