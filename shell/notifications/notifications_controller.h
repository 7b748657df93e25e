#pragma once

#include "core/async/latest_request.h"
#include "shell/notifications/notifications_repository.h"
#include "shell/notifications/notifications_state.h"
#include "shell/notifications/poll_timer.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

// The app-wide holder of the notifications list and the unread count. Operations keep the controller alive
// until they end; after dispose nothing is published any more.
class NotificationsController : public QObject, public std::enable_shared_from_this<NotificationsController> {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds pollInterval{30000};

    NotificationsController(std::shared_ptr<NotificationsRepository> repository, std::unique_ptr<PollTimer> timer);
    ~NotificationsController() override;

    const NotificationsState& state() const { return m_state; }
    bool isDisposed() const { return m_disposed; }

    // Page 1 (a refresh, which always runs) or the next page (only while there are more and none is loading).
    QCoro::Task<void> load(bool loadMore = false);
    QCoro::Task<void> selectCategory(QString category);
    QCoro::Task<void> markRead(qint64 id);
    QCoro::Task<void> markAllRead();
    // One tick of the poll.
    QCoro::Task<void> refreshUnreadCount();
    void startPolling();
    bool isPolling() const;
    void dispose();

signals:
    void stateChanged(const NotificationsState& previous, const NotificationsState& current);

private:
    void publish(NotificationsState next);

    std::shared_ptr<NotificationsRepository> m_repository;
    std::unique_ptr<PollTimer> m_timer;
    NotificationsState m_state;
    // A refresh supersedes every load started before it: their replies are dropped.
    LatestRequest m_listLoads;
    bool m_disposed = false;
};

// The app-wide entry: the first read builds the repository on the registered ApiClient, starts the first load
// and the polling.
std::shared_ptr<NotificationsController> notificationsEntry();
// The controller when one exists, without creating it.
std::shared_ptr<NotificationsController> existingNotificationsController();
// Sign-out: disposes the controller (stopping its poll) and forgets it, so the next account's first reader
// starts from the initial state.
void resetNotificationsEntry();
// Where the poll timers come from; tests install manual ones.
void setNotificationsPollTimerFactory(std::function<std::unique_ptr<PollTimer>()> factory);
