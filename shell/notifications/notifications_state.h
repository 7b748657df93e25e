#pragma once

#include "shell/notifications/app_notification.h"

#include <QString>

#include <vector>

// What the notifications centre and the bell show. Replaced whole by NotificationsController.
struct NotificationsState {
    // A load of page 1 runs.
    bool isLoading = false;
    // A load of the next page runs.
    bool isLoadingMore = false;
    // The last page loaded.
    int page = 1;
    bool hasMore = true;
    qint64 unreadCount = 0;
    std::vector<AppNotification> notifications;
    // The selected category code; empty means all.
    QString category;

    friend bool operator==(const NotificationsState&, const NotificationsState&) = default;
};
