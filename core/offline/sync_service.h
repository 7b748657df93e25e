#pragma once

#include "core/network/request_session.h"
#include "core/offline/confirmation_ledger.h"
#include "core/offline/flush_lock.h"
#include "core/offline/connectivity_monitor.h"
#include "core/offline/queue_account.h"
#include "core/offline/sync_action.h"
#include "core/storage/local_store.h"
#include "core/storage/session_generation.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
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
    // In "emr_offline_cache" and "user_profiles": the account whose records they hold. A pull for another
    // account empties them first.
    static QString cacheOwnerKey() { return QStringLiteral("account"); }
    static QString bufferFolderName() { return QStringLiteral("offline_sync_buffers"); }
    static QString lastSyncEntry() { return QStringLiteral("last_sync_timestamp"); }
    // Beside the store: the confirmations whose actions are still queued (see ConfirmationLedger).
    static QString confirmationsFileName() { return QStringLiteral("offline_sync_confirmed"); }
    // Beside the store: held by the process that flushes its queue, so that no two processes send it at once.
    static QString flushLockFileName() { return QStringLiteral("offline_sync_flush.lock"); }

    // A batch holds at most this many actions and, past its first action, about this many bytes; a 413 or a
    // refusal of the whole batch halves the count, and each batch that passes doubles it again up to the bound.
    static constexpr int batchActions = 250;
    static constexpr qint64 batchBytes = qint64(1) << 20;

    // How the action's account is told, once, that the server refused a queued action for good: the text (in the
    // language in force) names the action and gives the server's words; session is the one of the flush that
    // tells it, which is always the action's own account's. A refusal that lands after its session ended is told
    // at that account's next flush instead. The shell shows it as a failure; without a listener only the report
    // has it.
    using RefusalNotice = std::function<void(const QString& text, const SessionTicket& session)>;
    static void setRefusalNotice(RefusalNotice notice);

    // Not syncing, retry count 0. The store's "sync_queue" box must be open before anything is queued or sent.
    static std::shared_ptr<SyncService> create(std::shared_ptr<ApiClient> client,
                                               std::shared_ptr<ConnectivityMonitor> connectivity = nullptr,
                                               LocalStore* store = nullptr);
    ~SyncService();
    SyncService(const SyncService&) = delete;
    SyncService& operator=(const SyncService&) = delete;

    // True unless the connectivity service's current list contains `none`.
    QCoro::Task<bool> isOnline();

    // Queues a JSON action of the owner (who acted, taken at the press) and gives its id. The action has committed
    // to disk when this returns. A failure is reported and then thrown: nothing was queued, and the caller must not
    // say it was. Nothing is queued for an owner whose account is not known (nobody was signed in). While online,
    // a successful write starts a flush without waiting for it; when one is running, another follows it.
    QCoro::Task<QString> queueJson(QueueOwner owner, QString endpoint, nlohmann::ordered_json body);
    // Copies each file into the buffer folder of the owner's account and queues a multipart action with the
    // copies; gives its id. A file that does not exist fails the queueing (nothing is queued). Failures as for
    // queueJson; the copies made for a failed write are removed again.
    QCoro::Task<QString> queueMultipart(QueueOwner owner, QString endpoint, nlohmann::ordered_json fields,
                                        std::map<QString, QString> files);
    // The same, for work whose press is this call: its owner is taken now.
    QCoro::Task<QString> queueJson(QString endpoint, nlohmann::ordered_json body) {
        return queueJson(QueueOwner::now(), std::move(endpoint), std::move(body));
    }
    QCoro::Task<QString> queueMultipart(QString endpoint, nlohmann::ordered_json fields,
                                        std::map<QString, QString> files) {
        return queueMultipart(QueueOwner::now(), std::move(endpoint), std::move(fields), std::move(files));
    }

    // Sends the signed-in account's queued actions under its session, read once with its tokens at the start; the
    // actions of other accounts wait for their own account, and actions of the old layout that recorded no
    // account become the signed-in one's (reported). Returns at once while another flush runs (its retry waits
    // included), also in another process of the app on the same store; no flush runs while the lock cannot be had
    // (reported once, with its path). Once this process's one has sent, another run follows it for what was
    // queued meanwhile.
    //
    // One order for every action: priority, then the store's sequence; JSON actions go in bounded batches, a
    // multipart action in its place between them. The server's answer to each send is read one way: a 2xx entry
    // by entry; a 401 that the client's refresh could not mend, 408, 429, 5xx and transport faults leave the
    // actions for later; any other 4xx is the server's refusal. A batch refused whole (or too large) is halved
    // until each refused action stands alone, and the size grows back after batches that pass. A refused action
    // counts a try; at its maxRetries it is marked failed, kept with its files, no longer sent, reported, and its
    // account told once (at its next sign-in when it was not the one signed in). A failed run of the batches is
    // tried again 2 s and then 4 s later; three runs in all. A row that cannot be sent as stored is set aside and
    // reported; the rest still goes. An action the server confirmed is never sent again, even while deleting it
    // keeps failing and across a restart: the confirmation is written to disk before the delete is tried. A send
    // already made when the session ends runs to its reply, and its confirmations are kept; nothing more is sent.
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
    // An action to send, as the scan of the queue found it; its record is read again when its turn comes.
    struct Waiting {
        BoxKey key;
        int priority = 0;
        bool multipart = false;
    };

    QCoro::Task<void> flushOnce();
    // The queue's actions of the account that are to be sent, in sending order; sets aside what cannot be sent,
    // gives actions of the old layout to this one, tells the account of refusals it was not told, and collects
    // confirmed actions still queued.
    std::vector<Waiting> scanQueue(LocalBox& queue, const QueueAccount& account, std::vector<QueuedEntry>& owed);
    // The session signed in now with its tokens, read together; none while nobody is signed in, or when the
    // session cannot be read (logged once with why).
    QCoro::Task<std::optional<RequestSession>> flushingSession();
    // Whether there is anything this process should flush now: false while the queue and the session are as the
    // last flush left them with nothing to send.
    bool hasWork();
    void noteIdle(LocalBox& queue, std::optional<BoxKey> lastKey);
    FlushLock::Outcome holdFlushLock();
    // One batch from waiting[next] (JSON actions up to the next multipart one); gives where the next send starts.
    QCoro::Task<std::size_t> sendBatch(LocalBox& queue, const std::vector<Waiting>& waiting, std::size_t next,
                                       int& confirmedNow);
    QCoro::Task<void> sendMultipart(LocalBox& queue, const Waiting& item, int& confirmedNow);
    // The server refused the action: one try more; at its maxRetries it is marked failed and its account told.
    void refused(LocalBox& queue, const BoxKey& key, SyncAction action, const QString& why);
    void tell(const SyncAction& action);
    // Confirms the ids durably, then deletes their actions with their files.
    void confirmAndRemove(LocalBox& queue, const std::vector<QueuedEntry>& confirmed);
    std::shared_ptr<LocalBox> queueBox();
    ConfirmationLedger ledger() const;
    // The queue's actions in key order; a readable value that is no action is set aside on the way.
    std::vector<QueuedEntry> queuedActions(LocalBox& queue);
    void setAside(LocalBox& queue, const BoxKey& key, const QString& what, const QString& why);
    void setAside(LocalBox& queue, const BoxKey& key, const SyncAction& action, const QString& why);
    bool confirm(const std::vector<QString>& ids);
    // Whether the cached records are the account's; empties them for it when they are not.
    bool cacheHeldFor(const QueueAccount& account);
    void claimCachedRecords(const QueueAccount& account);
    QCoro::Task<QString> queueAction(SyncAction action, QString logLine, QStringList copies);
    static QCoro::Task<void> flushIfOnline(std::shared_ptr<SyncService> self);
    static QCoro::Task<void> connectionReturned(std::shared_ptr<SyncService> self);
    void retryWaiting();
    // Logs how many refused actions the queue keeps and how many bytes their files hold.
    void reportKept();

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
    int m_batchLimit = batchActions;
    // Held while this process flushes.
    std::unique_ptr<FlushLock> m_flushLock;
    // The session the running flush began in, and while it sends, its snapshot: every send goes under it.
    SessionTicket m_flushSession = SessionTicket::now();
    std::optional<RequestSession> m_sending;
    // The lock's failure, reported once until the lock is had again.
    QString m_lockReported;
    // Why the account could not be read, logged once until it is read again.
    QString m_accountUnread;
    // The queue as the last flush left it with nothing to send or tell: the session, the number of rows and the
    // last key. A tick that finds them unchanged starts no flush.
    struct Idle {
        quint64 generation = 0;
        int rows = 0;
        std::optional<BoxKey> lastKey;
    };
    std::optional<Idle> m_idle;
    // The last key the latest scan of the queue read.
    std::optional<BoxKey> m_scanLastKey;
};
