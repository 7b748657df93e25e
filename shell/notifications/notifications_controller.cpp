#include "shell/notifications/notifications_controller.h"

#include "core/logging/logging.h"
#include "core/network/api_client.h"
#include "core/network/api_failure.h"
#include "core/startup/service_locator.h"
#include "shell/auth/auth_controller.h"

#include <algorithm>

namespace {

QString failureText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ApiFailure& failure) {
        return failure.message();
    } catch (...) {
        return errorText(error);
    }
}

}  // namespace

NotificationsController::NotificationsController(std::shared_ptr<NotificationsRepository> repository,
                                                 std::unique_ptr<PollTimer> timer)
    : m_repository(std::move(repository)), m_timer(std::move(timer)) {}

NotificationsController::~NotificationsController() {
    if (m_timer) m_timer->stop();
}

void NotificationsController::publish(NotificationsState next) {
    if (m_disposed) return;
    NotificationsState previous = std::move(m_state);
    m_state = std::move(next);
    emit stateChanged(previous, m_state);
}

QCoro::Task<void> NotificationsController::load(bool loadMore) {
    auto self = shared_from_this();
    if (m_disposed) co_return;
    int pageToLoad = 1;
    NotificationsState next = m_state;
    if (loadMore) {
        // While page 1 is on its way the list is being replaced: a next page now would join the wrong one.
        if (!m_state.hasMore || m_state.isLoadingMore || m_listLoads.isWaiting()) co_return;
        pageToLoad = m_state.page + 1;
        next.isLoadingMore = true;
    } else {
        next.isLoading = true;
        // A next page still on its way belongs to the list this refresh replaces: its reply publishes nothing.
        next.isLoadingMore = false;
    }
    const RequestTicket ticket = m_listLoads.issue();
    publish(std::move(next));

    std::exception_ptr failure;
    NotificationsPage page;
    try {
        page = co_await m_repository->fetchPage(m_state.category, pageToLoad);
    } catch (...) {
        failure = std::current_exception();
    }
    if (m_disposed || !m_listLoads.accept(ticket)) co_return;
    if (failure) {
        co_await reportError(failure);
        if (m_disposed || !m_listLoads.isNewest(ticket)) co_return;
        NotificationsState failed = m_state;
        failed.isLoading = false;
        failed.isLoadingMore = false;
        publish(std::move(failed));
        co_return;
    }
    NotificationsState loaded = m_state;
    if (loadMore) {
        loaded.notifications.insert(loaded.notifications.end(), std::make_move_iterator(page.notifications.begin()),
                                    std::make_move_iterator(page.notifications.end()));
    } else {
        loaded.notifications = std::move(page.notifications);
    }
    loaded.isLoading = false;
    loaded.isLoadingMore = false;
    loaded.page = pageToLoad;
    loaded.hasMore = page.hasMore;
    loaded.unreadCount = page.unreadCount;
    publish(std::move(loaded));
}

QCoro::Task<void> NotificationsController::selectCategory(QString category) {
    auto self = shared_from_this();
    if (m_disposed) co_return;
    NotificationsState next = m_state;
    next.category = std::move(category);
    next.page = 1;
    publish(std::move(next));
    co_await load();
}

QCoro::Task<void> NotificationsController::markRead(qint64 id) {
    auto self = shared_from_this();
    if (m_disposed) co_return;
    std::exception_ptr failure;
    try {
        co_await m_repository->markRead(id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (m_disposed) co_return;
    if (failure) {
        logWarning(QStringLiteral("Failed to mark notification %1 as read: %2").arg(id).arg(failureText(failure)),
                   failure);
        co_return;
    }
    NotificationsState next = m_state;
    bool wasUnread = false;
    for (auto& notification : next.notifications) {
        if (notification.id != id) continue;
        wasUnread = wasUnread || !notification.isRead;
        notification = notification.markedRead();
    }
    // Only a notification that was still unread here lowers the count, so a tap and a swipe on the same row,
    // or a row already read, do not count twice.
    if (wasUnread) next.unreadCount = std::clamp<qint64>(next.unreadCount - 1, 0, 9999);
    if (next == m_state) co_return;
    publish(std::move(next));
}

QCoro::Task<void> NotificationsController::markAllRead() {
    auto self = shared_from_this();
    if (m_disposed) co_return;
    std::exception_ptr failure;
    try {
        co_await m_repository->markAllRead();
    } catch (...) {
        failure = std::current_exception();
    }
    if (m_disposed) co_return;
    if (failure) {
        logWarning(QStringLiteral("Failed to mark all notifications as read: %1").arg(failureText(failure)), failure);
        co_return;
    }
    NotificationsState next = m_state;
    for (auto& notification : next.notifications) notification = notification.markedRead();
    next.unreadCount = 0;
    publish(std::move(next));
}

QCoro::Task<void> NotificationsController::refreshUnreadCount() {
    auto self = shared_from_this();
    if (m_disposed) co_return;
    const std::optional<qint64> count = co_await m_repository->fetchUnreadCount();
    // A failed poll keeps the count we have rather than showing 0 while the server is out of reach.
    if (m_disposed || !count || *count == m_state.unreadCount) co_return;
    NotificationsState next = m_state;
    next.unreadCount = *count;
    publish(std::move(next));
}

void NotificationsController::startPolling() {
    if (m_disposed || !m_timer) return;
    m_timer->stop();
    std::weak_ptr<NotificationsController> weak = weak_from_this();
    m_timer->start(pollInterval, [weak] {
        if (auto self = weak.lock()) self->refreshUnreadCount();
    });
}

bool NotificationsController::isPolling() const { return m_timer && m_timer->isActive(); }

void NotificationsController::dispose() {
    if (m_timer) m_timer->stop();
    m_disposed = true;
}

namespace {

std::shared_ptr<NotificationsController>& notificationsControllerSlot() {
    static std::shared_ptr<NotificationsController> slot;
    return slot;
}

std::function<std::unique_ptr<PollTimer>()>& timerFactory() {
    static std::function<std::unique_ptr<PollTimer>()> factory = [] { return std::make_unique<QtPollTimer>(); };
    return factory;
}

}  // namespace

std::shared_ptr<NotificationsController> notificationsEntry() {
    auto& slot = notificationsControllerSlot();
    if (!slot) {
        auto repository =
            std::make_shared<NotificationsRepository>(ServiceLocator::instance().get<ApiClient>());
        slot = std::make_shared<NotificationsController>(std::move(repository), timerFactory()());
        authEntry()->addSignOutHook([weak = std::weak_ptr(slot)] {
            if (auto controller = weak.lock(); controller && controller == notificationsControllerSlot()) resetNotificationsEntry();
        });
        slot->load();
        slot->startPolling();
    }
    return slot;
}

std::shared_ptr<NotificationsController> existingNotificationsController() { return notificationsControllerSlot(); }

void resetNotificationsEntry() {
    auto& slot = notificationsControllerSlot();
    if (!slot) return;
    auto controller = std::move(slot);
    slot.reset();
    controller->dispose();
}

void setNotificationsPollTimerFactory(std::function<std::unique_ptr<PollTimer>()> factory) {
    timerFactory() = factory ? std::move(factory) : [] { return std::make_unique<QtPollTimer>(); };
}
