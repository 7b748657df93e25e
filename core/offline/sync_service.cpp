#include "core/offline/sync_service.h"

#include "core/logging/logging.h"
#include "core/network/api_client.h"
#include "core/network/api_failure.h"
#include "core/network/api_response.h"
#include "core/offline/clock.h"
#include "core/offline/sync_record_adapters.h"
#include "core/startup/detached_task.h"
#include "core/storage/secure_storage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <utility>

namespace {

using json = nlohmann::ordered_json;

// Ids and buffer names carry the time in microseconds; two writes within one tick still get distinct values.
qint64 uniqueMicroseconds() {
    static qint64 last = 0;
    qint64 now = Clock::installed()->microsecondsSinceEpoch();
    if (now <= last) now = last + 1;
    last = now;
    return now;
}

// FNV-1a over the endpoint's UTF-8 bytes: stable across runs, unlike a seeded hash.
quint32 endpointHash(const QString& endpoint) {
    quint32 hash = 2166136261u;
    for (const char byte : endpoint.toUtf8()) {
        hash ^= static_cast<quint8>(byte);
        hash *= 16777619u;
    }
    return hash;
}

std::string utf8(const QString& text) { return text.toStdString(); }

QString fromUtf8(const json& value) { return QString::fromStdString(value.get<std::string>()); }

// Copies a file durably: the copy is on disk before the queue entry that names it commits.
void copyDurably(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the file to queue: " + source.errorString().toStdString());
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the queued copy: " + target.errorString().toStdString());
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
            throw std::runtime_error("cannot read the file to queue: " + source.errorString().toStdString());
        if (target.write(chunk) != chunk.size())
            throw std::runtime_error("cannot write the queued copy: " + target.errorString().toStdString());
    }
    if (!target.commit())
        throw std::runtime_error("cannot write the queued copy: " + target.errorString().toStdString());
}

json decodePayload(const SyncAction& action) {
    json payload = json::parse(utf8(action.payload));
    if (!payload.is_object()) throw std::runtime_error("queued payload is not an object");
    return payload;
}

bool isMultipart(const json& payload) {
    const auto it = payload.find("_is_multipart");
    return it != payload.end() && it->is_boolean() && it->get<bool>();
}

// The buffered files a multipart payload names, field by field; none for any other payload.
std::vector<std::pair<QString, QString>> bufferedFiles(const json& payload) {
    std::vector<std::pair<QString, QString>> files;
    if (const auto list = payload.find("files"); list != payload.end() && list->is_object()) {
        for (const auto& [field, path] : list->items()) {
            if (path.is_string()) files.emplace_back(QString::fromStdString(field), fromUtf8(path));
        }
    }
    return files;
}

QStringList bufferedFilesOf(const SyncAction& action) {
    QStringList out;
    try {
        const json payload = decodePayload(action);
        if (isMultipart(payload)) {
            for (const auto& [field, path] : bufferedFiles(payload)) out << path;
        }
    } catch (...) {
        // A payload that cannot be read names no file this service made.
    }
    return out;
}

QString kindOf(const SyncAction& action) {
    return action.id.endsWith(QLatin1String("_MULTIPART")) ? QStringLiteral("multipart") : QStringLiteral("JSON");
}

}  // namespace

std::shared_ptr<SyncService> SyncService::create(std::shared_ptr<ApiClient> client,
                                                 std::shared_ptr<ConnectivityMonitor> connectivity, LocalStore* store) {
    if (!connectivity) connectivity = ConnectivityMonitor::installed();
    return std::shared_ptr<SyncService>(
        new SyncService(std::move(client), std::move(connectivity), store ? *store : LocalStore::instance()));
}

SyncService::SyncService(std::shared_ptr<ApiClient> client, std::shared_ptr<ConnectivityMonitor> connectivity,
                         LocalStore& store)
    : m_client(std::move(client)), m_connectivity(std::move(connectivity)), m_store(store) {}

ConfirmationLedger SyncService::ledger() const {
    return ConfirmationLedger(QDir(m_store.directory()).filePath(confirmationsFileName()));
}

SyncService::~SyncService() = default;

QString SyncService::bufferFolder() const { return QDir(m_store.directory()).filePath(bufferFolderName()); }

QCoro::Task<bool> SyncService::isOnline() {
    const QList<ConnectivityResult> results = co_await m_connectivity->checkConnectivity();
    co_return hasConnection(results);
}

QCoro::Task<QString> SyncService::queueJson(QString endpoint, nlohmann::ordered_json body) {
    SyncAction action;
    std::exception_ptr failure;
    try {
        action.id = QString::number(uniqueMicroseconds()) + QLatin1Char('_') + QString::number(endpointHash(endpoint));
        action.endpoint = endpoint;
        action.payload = QString::fromStdString(json{{"_is_multipart", false}, {"data", std::move(body)}}.dump());
        action.createdAt = Clock::installed()->now();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        co_await reportError(failure);
        std::rethrow_exception(failure);
    }
    const QString line = QStringLiteral("⏳ Offline JSON queued [P%1]: %2").arg(action.priority).arg(endpoint);
    co_return co_await queueAction(std::move(action), line, QStringList());
}

QCoro::Task<QString> SyncService::queueMultipart(QString endpoint, nlohmann::ordered_json fields,
                                                 std::map<QString, QString> files) {
    SyncAction action;
    QStringList copies;
    std::exception_ptr failure;
    try {
        const QString folder = bufferFolder();
        if (!QDir().mkpath(folder)) throw std::runtime_error("cannot make the folder of queued files");
        json copied = json::object();
        for (const auto& [field, path] : files) {
            const QFileInfo source(path);
            if (!source.isFile()) continue;
            const QString target =
                QDir(folder).filePath(QString::number(uniqueMicroseconds()) + QLatin1Char('_') + source.fileName());
            copyDurably(path, target);
            copies << target;
            copied[utf8(field)] = utf8(target);
        }
        action.id = QString::number(uniqueMicroseconds()) + QStringLiteral("_MULTIPART");
        action.endpoint = endpoint;
        action.payload = QString::fromStdString(
            json{{"_is_multipart", true}, {"data", std::move(fields)}, {"files", std::move(copied)}}.dump());
        action.createdAt = Clock::installed()->now();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        for (const QString& copy : copies) QFile::remove(copy);
        co_await reportError(failure);
        std::rethrow_exception(failure);
    }
    const QString line = QStringLiteral("⏳ Offline MULTIPART queued [P%1]: %2").arg(action.priority).arg(endpoint);
    co_return co_await queueAction(std::move(action), line, copies);
}

QCoro::Task<QString> SyncService::queueAction(SyncAction action, QString logLine, QStringList copies) {
    std::exception_ptr failure;
    try {
        m_store.box(queueBoxName())->add(StoreValue::record(action));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        for (const QString& copy : copies) QFile::remove(copy);
        co_await reportError(failure);
        std::rethrow_exception(failure);
    }
    logWarning(logLine);
    // The room for confirmations is made while the disk still takes writes; a full disk later cannot refuse them.
    ledger().prepare();
    // Queued actions go out without waiting for the connection to change.
    startDetached(flushIfOnline(shared_from_this()));
    co_return action.id;
}

QCoro::Task<void> SyncService::flushIfOnline(std::shared_ptr<SyncService> self) {
    bool online = false;
    try {
        online = co_await self->isOnline();
    } catch (...) {
        // Without an answer the next connectivity change flushes instead.
    }
    if (!online) co_return;
    co_await self->flush();
}

QCoro::Task<void> SyncService::flush() {
    if (m_syncing) {
        // The running flush may have read the queue before what this caller wants sent was queued.
        m_flushAgain = true;
        co_return;
    }
    m_syncing = true;
    m_retryCount = 0;
    // The flush outlives its caller's interest: hold the service until it ends.
    const std::shared_ptr<SyncService> self = shared_from_this();
    bool sent = false;
    for (;;) {
        std::exception_ptr failure;
        try {
            co_await flushOnce();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            sent = true;
            break;
        }
        ++m_retryCount;
        logWarning(QStringLiteral("Offline queue flush failed (run %1 of %2)").arg(m_retryCount).arg(flushRuns),
                   failure);
        if (m_retryCount >= flushRuns) break;
        // The flag stays set through the wait, so a flush asked for meanwhile returns at once.
        co_await Clock::installed()->sleepFor(std::chrono::seconds(2 * m_retryCount));
    }
    m_syncing = false;
    if (std::exchange(m_flushAgain, false) && sent) startDetached(flushIfOnline(self));
}

std::shared_ptr<LocalBox> SyncService::queueBox() {
    const std::shared_ptr<LocalBox> queue = m_store.box(queueBoxName());
    // The queue moves a record it cannot read into the set-aside box, which must be open for that.
    try {
        m_store.openBox(setAsideBoxName());
    } catch (...) {
        // A full disk may refuse to make the box; it is tried again when something must go there.
    }
    return queue;
}

void SyncService::setAside(LocalBox& queue, const BoxKey& key, const QString& what, const QString& why) {
    QString outcome = QStringLiteral("was set aside");
    try {
        queue.moveTo(key, *m_store.openBox(setAsideBoxName()));
    } catch (...) {
        // It stays queued and is skipped again by the next flush; the rest still goes.
        outcome = QStringLiteral("could not be set aside (%1) and stays queued").arg(errorText(std::current_exception()));
    }
    startDetached(reportError(
        std::make_exception_ptr(std::runtime_error(QStringLiteral("%1 %2: %3").arg(what, outcome, why).toStdString()))));
}

void SyncService::setAside(LocalBox& queue, const BoxKey& key, const SyncAction& action, const QString& why) {
    setAside(queue, key, QStringLiteral("Queued %1 action %2 for %3").arg(kindOf(action), action.id, action.endpoint),
             why);
}

std::vector<SyncService::QueuedEntry> SyncService::queuedActions(LocalBox& queue) {
    std::vector<QueuedEntry> out;
    for (auto& [key, value] : queue.entries()) {
        if (const SyncAction* action = value.as<SyncAction>()) {
            out.push_back({key, *action});
            continue;
        }
        // A readable value that is no action cannot be sent, and must not hide the actions behind it.
        setAside(queue, key, QStringLiteral("The queue's value under key %1").arg(boxKeyText(key)),
                 value.isRecord() ? QStringLiteral("it is a record of another type than a queued action")
                                  : QStringLiteral("it is no record"));
    }
    return out;
}

void SyncService::confirm(const std::vector<QString>& ids) {
    if (ids.empty()) return;
    m_confirmed.insert(ids.begin(), ids.end());
    // Written before the delete is tried: should that fail and the process end, the next start still knows.
    if (!ledger().record(ids)) {
        logWarning(QStringLiteral("%1 confirmations could not be written to disk; until their actions leave the "
                                  "queue, only this process knows them")
                       .arg(ids.size()));
    }
}

// Deletes every confirmed action still queued. Throws when the deletion fails or leaves some behind; every
// confirmation whose action is still queued is kept, in memory and on disk.
void SyncService::removeConfirmed(LocalBox& queue) {
    std::vector<BoxKey> keys;
    std::map<QString, QStringList> files;
    for (const QueuedEntry& entry : queuedActions(queue)) {
        if (!m_confirmed.count(entry.action.id)) continue;
        keys.push_back(entry.key);
        files[entry.action.id] = bufferedFilesOf(entry.action);
    }
    const int removed = queue.removeAll(keys);
    std::set<QString> owed;
    if (removed < static_cast<int>(keys.size())) {
        for (const QueuedEntry& entry : queuedActions(queue)) {
            if (m_confirmed.count(entry.action.id)) owed.insert(entry.action.id);
        }
    }
    // The files go only after their actions have left the queue: a crash in between leaves a stray file rather
    // than an action that would be sent again without its files.
    for (const auto& [id, paths] : files) {
        if (owed.count(id)) continue;
        for (const QString& file : paths) {
            if (QFileInfo::exists(file)) QFile::remove(file);
        }
    }
    m_confirmed = owed;
    if (!ledger().keepOnly(owed)) logWarning(QStringLiteral("The confirmations of actions sent could not be cleared"));
    if (!owed.empty()) {
        throw std::runtime_error(QStringLiteral("%1 confirmed actions were not found under their keys and stay queued")
                                     .arg(owed.size())
                                     .toStdString());
    }
}

QCoro::Task<void> SyncService::flushOnce() {
    if (!co_await isOnline()) co_return;
    const std::shared_ptr<LocalBox> box = queueBox();
    // Confirmations an earlier run (of this process or of one that ended) could not delete yet.
    ConfirmationLedger confirmations = ledger();
    for (const QString& id : confirmations.ids()) m_confirmed.insert(id);
    // A queue left by a build without the ledger gets its room now, before anything is confirmed.
    confirmations.prepare();
    std::vector<QueuedEntry> queued = queuedActions(*box);
    if (queued.empty()) {
        removeConfirmed(*box);
        co_return;
    }

    // Confirmed earlier but still queued: only the deletion is owed.
    std::vector<QueuedEntry> toSend;
    for (QueuedEntry& entry : queued) {
        if (!m_confirmed.count(entry.action.id)) toSend.push_back(std::move(entry));
    }
    if (toSend.size() < queued.size()) {
        logWarning(QStringLiteral("%1 offline actions the server confirmed are still queued; deleting them again")
                       .arg(queued.size() - toSend.size()));
    }

    // Entries come in key order, which is queue order, so equal actions keep it.
    std::stable_sort(toSend.begin(), toSend.end(),
                     [](const QueuedEntry& a, const QueuedEntry& b) { return compareSyncActions(a.action, b.action); });
    if (!toSend.empty()) logInfo(QStringLiteral("🔄 Flushing %1 offline actions...").arg(toSend.size()));

    json batch = json::array();
    std::vector<std::pair<const SyncAction*, json>> multipart;
    for (const QueuedEntry& entry : toSend) {
        json payload;
        std::exception_ptr undecodable;
        try {
            payload = decodePayload(entry.action);
        } catch (...) {
            undecodable = std::current_exception();
        }
        if (undecodable) {
            setAside(*box, entry.key, entry.action, QStringLiteral("it cannot be decoded: ") + errorText(undecodable));
            continue;
        }
        if (isMultipart(payload)) {
            // Sent without its file, the server would take a check-in with no photo or signature for complete.
            QString gone;
            for (const auto& [field, path] : bufferedFiles(payload)) {
                if (!QFileInfo(path).isFile()) gone = path;
            }
            if (!gone.isEmpty()) {
                setAside(*box, entry.key, entry.action, QStringLiteral("its buffered file %1 has gone").arg(gone));
                continue;
            }
            multipart.emplace_back(&entry.action, std::move(payload));
            continue;
        }
        const auto data = payload.find("data");
        batch.push_back(json{{"id", utf8(entry.action.id)},
                             {"endpoint", utf8(entry.action.endpoint)},
                             {"method", utf8(entry.action.method)},
                             {"payload", data == payload.end() ? json() : *data}});
    }

    int confirmedNow = 0;
    if (!batch.empty()) {
        json body = json::object();
        body["actions"] = std::move(batch);
        const ApiReply reply = co_await m_client->post(QStringLiteral("mobile/sync/"), std::move(body));
        if (reply.statusCode == 200) {
            const json* results = nullptr;
            if (reply.body.is_object()) {
                const auto it = reply.body.find("data");
                if (it != reply.body.end() && !it->is_null()) results = &*it;
            }
            if (results && !results->is_array()) throw std::runtime_error("the sync reply's data is not a list");
            std::set<QString> ids;
            if (results) {
                for (const json& result : *results) {
                    if (!result.is_object()) continue;
                    const auto success = result.find("success");
                    if (success == result.end() || !success->is_boolean() || !success->get<bool>()) continue;
                    const auto id = result.find("id");
                    if (id == result.end() || !id->is_string())
                        throw std::runtime_error("the sync reply confirms an id that is not a text");
                    ids.insert(fromUtf8(*id));
                }
            }
            std::vector<QString> confirmed;
            for (const QueuedEntry& entry : toSend) {
                if (ids.count(entry.action.id) && !m_confirmed.count(entry.action.id)) confirmed.push_back(entry.action.id);
            }
            confirm(confirmed);
            confirmedNow += static_cast<int>(confirmed.size());
        }
    }

    for (const auto& [action, payload] : multipart) {
        std::exception_ptr failure;
        try {
            MultipartBody form;
            if (const auto data = payload.find("data"); data != payload.end() && data->is_object()) {
                for (const auto& [name, value] : data->items()) form.addValue(QString::fromStdString(name), value);
            }
            for (const auto& [field, path] : bufferedFiles(payload)) form.addFileFromPath(field, path);
            const ApiReply reply =
                co_await m_client->request(action->endpoint, ApiBody(std::move(form)), action->method.toLatin1());
            if (reply.statusCode == 200 || reply.statusCode == 201) {
                confirm({action->id});
                ++confirmedNow;
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            logWarning(QStringLiteral("Multipart Sync Failed for %1: %2").arg(action->endpoint, errorText(failure)),
                       failure);
        }
    }

    removeConfirmed(*box);
    logInfo(QStringLiteral("✅ Sync complete: %1 items flushed.").arg(confirmedNow));
}

QCoro::Task<void> SyncService::pull() {
    try {
        const std::shared_ptr<SecureStorage> storage = SecureStorage::installed();
        if (!storage) co_return;
        std::optional<QString> since = co_await storage->read(lastSyncEntry());
        if (!since) {
            since =
                Clock::installed()->now().toLocalTime().addDays(-7).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
        }
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("last_sync"), *since);
        const ApiReply reply = co_await m_client->get(QStringLiteral("mobile/sync/pull/"), query);
        if (reply.statusCode != 200 || !isSuccessEnvelope(reply.body)) co_return;
        const auto data = reply.body.find("data");
        if (data == reply.body.end() || !data->is_object()) co_return;

        // The cache opens only with the store key: without it nothing is kept, and the timestamp stays so that
        // the next pull asks again.
        const std::shared_ptr<LocalBox> cache = m_store.box(cacheBoxName());
        static const std::string kinds[] = {"patients", "appointments"};
        for (const std::string& name : kinds) {
            const auto value = data->find(name);
            if (value != data->end() && !value->is_null()) cache->put(QString::fromStdString(name), StoreValue(*value));
        }
        std::optional<QString> stamp;
        if (const auto it = data->find("server_timestamp"); it != data->end() && !it->is_null())
            stamp = it->is_string() ? fromUtf8(*it) : QString::fromStdString(it->dump());
        co_await storage->write(lastSyncEntry(), stamp);
    } catch (...) {
        // A failed pull leaves the cache and the timestamp as they were.
    }
}

void SyncService::startConnectivityWatch(WatchStart start) {
    if (m_watch) return;
    m_watch = std::make_unique<QObject>();
    const std::weak_ptr<SyncService> weak = weak_from_this();
    QObject::connect(m_connectivity.get(), &ConnectivityMonitor::connectivityChanged, m_watch.get(),
                     [weak](const QList<ConnectivityResult>& results) {
                         if (!hasConnection(results)) return;
                         if (const auto self = weak.lock()) startDetached(connectionReturned(self));
                     });
    m_retryTimer = new QTimer(m_watch.get());
    m_retryTimer->setInterval(m_retryInterval);
    QObject::connect(m_retryTimer, &QTimer::timeout, m_watch.get(), [weak] {
        if (const auto self = weak.lock()) self->retryWaiting();
    });
    m_retryTimer->start();
    if (start == WatchStart::flushWhenOnline) startDetached(flushIfOnline(shared_from_this()));
}

void SyncService::setRetryInterval(std::chrono::milliseconds interval) {
    m_retryInterval = interval;
    if (m_retryTimer) m_retryTimer->setInterval(interval);
}

void SyncService::retryWaiting() {
    if (m_syncing) return;
    bool waiting = false;
    try {
        waiting = !m_store.box(queueBoxName())->isEmpty();
    } catch (...) {
        // The queue cannot be read now; the next tick asks again.
    }
    if (waiting) startDetached(flushIfOnline(shared_from_this()));
}

QCoro::Task<void> SyncService::connectionReturned(std::shared_ptr<SyncService> self) {
    logInfo(QStringLiteral("Connection restored: pulling fresh records and sending the offline queue"));
    co_await self->pull();
    co_await self->flush();
}
