#pragma once

#include "core/offline/confirmation_ledger.h"
#include "core/offline/connectivity_monitor.h"
#include "core/offline/sync_action.h"
#include "core/storage/local_store.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

class ApiClient;

// The offline queue and its sync: tells whether the device is online, writes actions to the box "sync_queue",
// sends them when the connection is there (JSON actions in one batch to "mobile/sync/", multipart actions one by
// one to their own endpoints) and deletes every action the server confirms; pulls fresh records into
// "emr_offline_cache". Everything runs on the thread that made it.
class SyncService : public std::enable_shared_from_this<SyncService> {
public:
    static constexpr int flushRuns = 3;
    static QString queueBoxName() { return LocalStore::queueBoxName(); }
    // Queued actions that cannot be sent as stored: kept here, never sent and never deleted.
    static QString setAsideBoxName() { return LocalStore::setAsideBoxName(); }
    static QString cacheBoxName() { return QStringLiteral("emr_offline_cache"); }
    static QString bufferFolderName() { return QStringLiteral("offline_sync_buffers"); }
    static QString lastSyncEntry() { return QStringLiteral("last_sync_timestamp"); }
    // Beside the store: the confirmations whose actions are still queued (see ConfirmationLedger).
    static QString confirmationsFileName() { return QStringLiteral("offline_sync_confirmed"); }

    // Not syncing, retry count 0. The store's "sync_queue" box must be open before anything is queued or sent.
    static std::shared_ptr<SyncService> create(std::shared_ptr<ApiClient> client,
                                               std::shared_ptr<ConnectivityMonitor> connectivity = nullptr,
                                               LocalStore* store = nullptr);
    ~SyncService();
    SyncService(const SyncService&) = delete;
    SyncService& operator=(const SyncService&) = delete;

    // True unless the connectivity service's current list contains `none`.
    QCoro::Task<bool> isOnline();

    // Queues a JSON action and gives its id. The action has committed to disk when this returns. A failure is
    // reported and then thrown: nothing was queued, and the caller must not say it was. While online, a
    // successful write starts a flush without waiting for it; when one is running, another follows it.
    QCoro::Task<QString> queueJson(QString endpoint, nlohmann::ordered_json body);
    // Copies each existing file into the buffer folder and queues a multipart action with the copies; gives its
    // id. Failures as for queueJson; the copies made for a failed write are removed again.
    QCoro::Task<QString> queueMultipart(QString endpoint, nlohmann::ordered_json fields,
                                        std::map<QString, QString> files);

    // Sends the queue. Returns at once while another flush runs (its retry waits included); once that one has
    // sent, another run follows it for what was queued meanwhile. A failed run
    // outside the multipart actions is tried again 2 s and then 4 s later; three runs in all. A row that cannot
    // be sent as stored (unreadable, no action, a payload that cannot be decoded, a multipart action whose
    // buffered file has gone) is moved to the set-aside box and reported; the rest still goes. An action the
    // server confirmed is never sent again, even while deleting it keeps failing and across a restart: the
    // confirmation is written to disk before the delete is tried.
    QCoro::Task<void> flush();
    // Fetches records changed since the last pull into "emr_offline_cache"; never fails.
    QCoro::Task<void> pull();

    enum class WatchStart { flushWhenOnline, watchOnly };
    // From now on, every change to a connection pulls and then flushes, and actions still queued are tried again
    // at the retry interval. Unless told otherwise it flushes at once when online, so that actions queued earlier
    // do not wait for a change. Once per service.
    void startConnectivityWatch(WatchStart start = WatchStart::flushWhenOnline);

    // While actions wait in the queue, the watch tries to send them at this interval too, so that none waits for
    // a connectivity change that a monitor may never report.
    static constexpr std::chrono::milliseconds defaultRetryInterval{30000};
    void setRetryInterval(std::chrono::milliseconds interval);
    std::chrono::milliseconds retryInterval() const { return m_retryInterval; }

    bool isSyncing() const { return m_syncing; }
    int retryCount() const { return m_retryCount; }
    // "offline_sync_buffers" in the store's folder (the user's documents folder).
    QString bufferFolder() const;

private:
    SyncService(std::shared_ptr<ApiClient> client, std::shared_ptr<ConnectivityMonitor> connectivity,
                LocalStore& store);

    struct QueuedEntry {
        BoxKey key;
        SyncAction action;
    };

    QCoro::Task<void> flushOnce();
    std::shared_ptr<LocalBox> queueBox();
    ConfirmationLedger ledger() const;
    // The queue's actions in key order; a readable value that is no action is set aside on the way.
    std::vector<QueuedEntry> queuedActions(LocalBox& queue);
    void setAside(LocalBox& queue, const BoxKey& key, const QString& what, const QString& why);
    void setAside(LocalBox& queue, const BoxKey& key, const SyncAction& action, const QString& why);
    void confirm(const std::vector<QString>& ids);
    void removeConfirmed(LocalBox& queue);
    QCoro::Task<QString> queueAction(SyncAction action, QString logLine, QStringList copies);
    static QCoro::Task<void> flushIfOnline(std::shared_ptr<SyncService> self);
    static QCoro::Task<void> connectionReturned(std::shared_ptr<SyncService> self);
    void retryWaiting();

    std::shared_ptr<ApiClient> m_client;
    std::shared_ptr<ConnectivityMonitor> m_connectivity;
    LocalStore& m_store;
    std::unique_ptr<QObject> m_watch;
    QTimer* m_retryTimer = nullptr;
    std::chrono::milliseconds m_retryInterval = defaultRetryInterval;
    bool m_syncing = false;
    int m_retryCount = 0;
    // A flush was asked for while one ran, perhaps after that one had read the queue.
    bool m_flushAgain = false;
    // Ids the server confirmed whose actions may still be queued (their deletion failed or is to come).
    std::set<QString> m_confirmed;
};
