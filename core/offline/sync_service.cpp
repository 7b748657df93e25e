#include "core/offline/sync_service.h"

#include "core/logging/logging.h"
#include "core/network/api_client.h"
#include "core/network/api_failure.h"
#include "core/network/api_response.h"
#include "core/network/request_session.h"
#include "core/network/transport_error.h"
#include "core/l10n/bilingual.h"
#include "core/offline/clock.h"
#include "core/offline/flush_lock.h"
#include "core/offline/sync_record_adapters.h"
#include "core/startup/detached_task.h"
#include "core/storage/secure_storage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <limits>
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

QString describe(const SyncAction& action) {
    return QStringLiteral("Queued %1 action %2 for %3").arg(kindOf(action), action.id, action.endpoint);
}

// Rows read from the queue at a time: a queue of any length is scanned in bounded memory.
constexpr int scanPage = 500;

// A reply whose envelope says "error", whatever its status.
bool saysError(const json& body) {
    if (!body.is_object()) return false;
    const auto status = body.find("status");
    return status != body.end() && status->is_string() && status->get_ref<const std::string&>() == "error";
}

// The server's own words in an entry of a batch reply or in a reply body: its "error", "message" or "detail"
// text; never the envelope itself.
std::optional<QString> serverWords(const json& body) {
    if (!body.is_object()) return std::nullopt;
    for (const char* name : {"error", "message", "detail"}) {
        const auto it = body.find(name);
        if (it != body.end() && it->is_string() && !it->get_ref<const std::string&>().empty())
            return cutServerText(fromUtf8(*it));
    }
    return std::nullopt;
}

QString serverReason(const json& body) { return serverWords(body).value_or(QStringLiteral("no reason was given")); }

// What the server's answer to one queued send means for the actions it carried.
enum class Answer {
    // A 2xx: its body is read.
    passed,
    // 413: too large as sent.
    tooLarge,
    // Any other 4xx but 401, 408 and 429: the server will not take what was sent.
    refused,
    // 401 after the client's refresh: the session is not taken; nothing more is sent in this run.
    unauthorized,
    // 408, 429, 5xx, a transport fault, anything else: tried again later.
    later,
};

struct SendAnswer {
    Answer answer = Answer::later;
    std::optional<ApiReply> reply;
    int status = 0;
    // The server's words, or the status when it gave none.
    QString reason;
    std::exception_ptr failure;
};

Answer answerForStatus(int status) {
    if (status >= 200 && status < 300) return Answer::passed;
    if (status == 401) return Answer::unauthorized;
    if (status == 413) return Answer::tooLarge;
    if (status == 408 || status == 429) return Answer::later;
    if (status >= 400 && status < 500) return Answer::refused;
    return Answer::later;
}

// The one reading of the server's answer to any queued send, batch or multipart.
QCoro::Task<SendAnswer> answerTo(QCoro::Task<ApiReply> send) {
    SendAnswer out;
    try {
        out.reply = co_await std::move(send);
        out.status = out.reply->statusCode;
        out.answer = answerForStatus(out.status);
        co_return out;
    } catch (const TransportError& error) {
        out.failure = std::current_exception();
        const std::optional<int> status = error.statusCode();
        if (error.kind() == TransportErrorKind::BadResponse && status) {
            out.status = *status;
            out.answer = answerForStatus(*status);
            const std::optional<QString> words = error.response() ? serverWords(error.response()->body) : std::nullopt;
            out.reason = words ? *words : QStringLiteral("HTTP %1").arg(*status);
        }
    } catch (...) {
        out.failure = std::current_exception();
    }
    co_return out;
}

// Counts never wrap: a count at the largest integer stays there.
int oneMore(int count) { return count < std::numeric_limits<int>::max() ? count + 1 : count; }

// A stored count outside 0 to maxRetries cannot have been written by a try: the action's tries are spent.
bool triesSpent(const SyncAction& action) {
    return action.maxRetries < 0 || action.retryCount < 0 || action.retryCount > action.maxRetries;
}

// A text of the payload's "data" under one of the names.
std::optional<QString> dataText(const json& payload, std::initializer_list<const char*> names) {
    const auto data = payload.find("data");
    if (data == payload.end() || !data->is_object()) return std::nullopt;
    for (const char* name : names) {
        const auto it = data->find(name);
        if (it == data->end()) continue;
        if (it->is_string() && !it->get_ref<const std::string&>().empty()) return fromUtf8(*it);
        if (it->is_number_integer()) return QString::number(it->get<qint64>());
    }
    return std::nullopt;
}

// What a queued action is, in the words of the screens that queue it, with what names it (the lead's facility or
// doctor, the visit's lead, the sample's item).
QString actionInWords(const SyncAction& action) {
    json payload;
    try {
        payload = decodePayload(action);
    } catch (...) {
        payload = json::object();
    }
    const QString& endpoint = action.endpoint;
    const auto named = [](const QString& what, const std::optional<QString>& name) {
        return name ? QStringLiteral("%1 %2").arg(what, isolate(cutServerText(*name))) : what;
    };
    if (endpoint == QLatin1String("leads/"))
        return named(tr2("new lead", "العميل المحتمل الجديد"), dataText(payload, {"facility_name", "phy_name"}));
    if (endpoint.startsWith(QLatin1String("leads/")) && endpoint.endsWith(QLatin1String("/check_in/"))) {
        const QString lead = endpoint.mid(6, endpoint.size() - 6 - 10);
        return named(tr2("visit check-in for lead", "تسجيل الزيارة للعميل المحتمل"),
                     lead.isEmpty() ? std::nullopt : std::optional<QString>(lead));
    }
    if (endpoint == QLatin1String("marketing/sample-requests/"))
        return named(tr2("sample request for item", "طلب العينة للصنف"), dataText(payload, {"collateral"}));
    return ltr(endpoint);
}

QString refusalText(const SyncAction& action, const QString& reason) {
    return tr2("The server refused your %1 saved offline, and it will not be sent again: %2",
               "رفض الخادم %1 المحفوظ دون اتصال، ولن يُرسل مجددًا: %2")
        .arg(actionInWords(action), isolate(cutServerText(reason)));
}

SyncService::RefusalNotice& refusalNotice() {
    static SyncService::RefusalNotice notice;
    return notice;
}

}  // namespace

void SyncService::setRefusalNotice(RefusalNotice notice) { refusalNotice() = std::move(notice); }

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

namespace {

// The account a queue write records: the owner's, or nothing is queued.
QCoro::Task<QueueAccount> owningAccount(QueueOwner owner) {
    const std::optional<QueueAccount> account = co_await accountOf(std::move(owner));
    if (!account)
        throw std::runtime_error("Nobody was signed in when this work was done; it was not queued.");
    co_return *account;
}

}  // namespace

QCoro::Task<QString> SyncService::queueJson(QueueOwner owner, QString endpoint, nlohmann::ordered_json body) {
    SyncAction action;
    std::exception_ptr failure;
    try {
        const QueueAccount account = co_await owningAccount(std::move(owner));
        action.id = QString::number(uniqueMicroseconds()) + QLatin1Char('_') + QString::number(endpointHash(endpoint));
        action.endpoint = endpoint;
        action.payload = QString::fromStdString(json{{"_is_multipart", false}, {"data", std::move(body)}}.dump());
        action.createdAt = Clock::installed()->now();
        action.account = account.text();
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

QCoro::Task<QString> SyncService::queueMultipart(QueueOwner owner, QString endpoint, nlohmann::ordered_json fields,
                                                 std::map<QString, QString> files) {
    SyncAction action;
    QStringList copies;
    std::exception_ptr failure;
    try {
        const QueueAccount account = co_await owningAccount(std::move(owner));
        // Sent without its file, the server would take a check-in with no photo for complete: nothing is queued.
        for (const auto& [field, path] : files) {
            if (!QFileInfo(path).isFile())
                throw std::runtime_error(
                    QStringLiteral("The file to send was not found (%1); nothing was queued.").arg(path).toStdString());
        }
        // Each account's copies have a folder of their own.
        const QString folder = QDir(bufferFolder()).filePath(account.folderName());
        if (!QDir().mkpath(folder)) throw std::runtime_error("cannot make the folder of queued files");
        json copied = json::object();
        for (const auto& [field, path] : files) {
            const QFileInfo source(path);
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
        action.account = account.text();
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
    m_idle.reset();
    // The room for confirmations is made while the disk still takes writes; a full disk later cannot refuse them.
    ledger().prepare();
    FlushLock::prepare(QDir(m_store.directory()).filePath(flushLockFileName()));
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
    setAside(queue, key, describe(action), why);
}

bool SyncService::confirm(const std::vector<QString>& ids) {
    if (ids.empty()) return true;
    m_confirmed.insert(ids.begin(), ids.end());
    // Written before the delete is tried: should that fail and the process end, the next start still knows.
    if (ledger().record(ids)) return true;
    logWarning(QStringLiteral("%1 confirmations could not be written to disk; until their actions leave the "
                              "queue, only this process knows them")
                   .arg(ids.size()));
    return false;
}

void SyncService::confirmAndRemove(LocalBox& queue, const std::vector<QueuedEntry>& confirmed) {
    if (confirmed.empty()) return;
    std::vector<QString> fresh;
    std::vector<BoxKey> keys;
    for (const QueuedEntry& entry : confirmed) {
        if (!m_confirmed.count(entry.action.id)) fresh.push_back(entry.action.id);
        keys.push_back(entry.key);
    }
    const bool durable = confirm(fresh);
    std::exception_ptr deleteFailure;
    try {
        queue.removeAll(keys);
    } catch (...) {
        deleteFailure = std::current_exception();
    }
    std::set<QString> owed;
    for (const QueuedEntry& entry : confirmed) {
        bool stays = true;
        try {
            stays = queue.contains(entry.key);
        } catch (...) {
            // Unknown: it stays owed.
        }
        if (stays) {
            owed.insert(entry.action.id);
            continue;
        }
        // The files go only after their actions have left the queue: a crash in between leaves a stray file
        // rather than an action that would be sent again without its files.
        for (const QString& file : bufferedFilesOf(entry.action)) {
            if (QFileInfo::exists(file)) QFile::remove(file);
        }
        m_confirmed.erase(entry.action.id);
    }
    if (!ledger().keepOnly(m_confirmed))
        logWarning(QStringLiteral("The confirmations of actions sent could not be cleared"));
    // With their confirmations on disk the flush goes on; their deletion is owed and fails the run at its end.
    // Without them nothing more is sent: a kill now would send these again.
    if (!owed.empty() && !durable) {
        throw std::runtime_error(
            QStringLiteral("%1 confirmed actions could not be deleted and stay queued%2%3")
                .arg(owed.size())
                .arg(durable ? QString() : QStringLiteral(", known as sent to this process only"))
                .arg(deleteFailure ? QStringLiteral(" (") + errorText(deleteFailure) + QLatin1Char(')') : QString())
                .toStdString());
    }
}

QCoro::Task<std::optional<RequestSession>> SyncService::flushingSession() {
    std::optional<RequestSession> session;
    std::exception_ptr unread;
    try {
        session = co_await RequestSession::read();
    } catch (...) {
        unread = std::current_exception();
    }
    if (!unread) {
        m_accountUnread.clear();
        if (!session->userId() || session->userId()->isEmpty()) session.reset();
        co_return session;
    }
    // The flush ends with every action kept; the next trigger tries again. Said once until the session reads.
    const QString why = errorText(unread);
    if (why != m_accountUnread) {
        m_accountUnread = why;
        logWarning(QStringLiteral("The session could not be read, so the offline queue is not sent now: ") + why, unread);
    }
    co_return std::nullopt;
}

std::vector<SyncService::Waiting> SyncService::scanQueue(LocalBox& queue, const QueueAccount& account,
                                                         std::vector<QueuedEntry>& owed) {
    std::vector<Waiting> waiting;
    m_scanLastKey.reset();
    int adopted = 0;
    int others = 0;
    const QString mine = account.text();
    std::optional<BoxKey> after;
    for (;;) {
        std::vector<std::pair<BoxKey, StoreValue>> page = queue.entriesAfter(after, scanPage);
        if (page.empty()) break;
        after = page.back().first;
        m_scanLastKey = after;
        for (auto& [key, value] : page) {
            const SyncAction* stored = value.as<SyncAction>();
            if (!stored) {
                // A readable value that is no action cannot be sent, and must not hide the actions behind it.
                setAside(queue, key, QStringLiteral("The queue's value under key %1").arg(boxKeyText(key)),
                         value.isRecord() ? QStringLiteral("it is a record of another type than a queued action")
                                          : QStringLiteral("it is no record"));
                continue;
            }
            if (m_confirmed.count(stored->id)) {
                owed.push_back({key, *stored});
                continue;
            }
            const bool owned = stored->account && (*stored->account == mine || QueueAccount::fromText(*stored->account) ==
                                                                                 std::optional<QueueAccount>(account));
            if (stored->status == SyncStatus::failed) {
                // Refused for good while another account was signed in: told now, to its own account.
                if (owned && stored->refusalUntold) {
                    SyncAction told = *stored;
                    told.refusalUntold = false;
                    try {
                        queue.put(key, StoreValue::record(told));
                        tell(told);
                    } catch (...) {
                        logWarning(QStringLiteral("The refusal of %1 could not be marked as told").arg(describe(told)),
                                   std::current_exception());
                    }
                }
                continue;
            }
            if (triesSpent(*stored)) {
                // Not written by any try: read as spent, kept, and sent no more.
                SyncAction spent = *stored;
                spent.status = SyncStatus::failed;
                spent.failure = QStringLiteral("its stored count of tries (%1 of %2) cannot be right")
                                    .arg(stored->retryCount)
                                    .arg(stored->maxRetries);
                try {
                    queue.put(key, StoreValue::record(spent));
                } catch (...) {
                    // Skipped all the same; the next scan tries to mark it again.
                }
                startDetached(reportError(std::make_exception_ptr(std::runtime_error(
                    QStringLiteral("%1 is not sent: %2; it is kept with its files").arg(describe(spent), *spent.failure)
                        .toStdString()))));
                continue;
            }
            if (!stored->account) {
                // Only the layout written before actions recorded their account has none: every write since names
                // its owner. It belongs to the first account signed in.
                SyncAction claimed = *stored;
                claimed.account = mine;
                try {
                    queue.put(key, StoreValue::record(claimed));
                    ++adopted;
                } catch (...) {
                    logWarning(QStringLiteral("%1 could not be given to the signed-in account").arg(describe(claimed)),
                               std::current_exception());
                    continue;
                }
            } else if (!owned) {
                ++others;
                continue;
            }
            json payload;
            std::exception_ptr undecodable;
            try {
                payload = decodePayload(*stored);
            } catch (...) {
                undecodable = std::current_exception();
            }
            if (undecodable) {
                setAside(queue, key, *stored, QStringLiteral("it cannot be decoded: ") + errorText(undecodable));
                continue;
            }
            const bool multipart = isMultipart(payload);
            if (multipart) {
                // Sent without its file, the server would take a check-in with no photo or signature for complete.
                QString gone;
                for (const auto& [field, path] : bufferedFiles(payload)) {
                    if (!QFileInfo(path).isFile()) gone = path;
                }
                if (!gone.isEmpty()) {
                    setAside(queue, key, *stored, QStringLiteral("its buffered file %1 has gone").arg(gone));
                    continue;
                }
            }
            waiting.push_back({key, stored->priority, multipart});
        }
    }
    if (adopted > 0) {
        startDetached(reportError(std::make_exception_ptr(std::runtime_error(
            QStringLiteral("%1 offline actions queued before actions recorded their account were given to the account "
                           "signed in now (user %2) and go out under its session")
                .arg(adopted)
                .arg(account.userId)
                .toStdString()))));
    }
    if (others > 0)
        logInfo(QStringLiteral("%1 offline actions of other accounts wait for their own account to sign in").arg(others));
    // Pages come in key order, which is the order of queueing: a stable sort by priority keeps it.
    std::stable_sort(waiting.begin(), waiting.end(),
                     [](const Waiting& a, const Waiting& b) { return a.priority > b.priority; });
    return waiting;
}

void SyncService::refused(LocalBox& queue, const BoxKey& key, SyncAction action, const QString& why) {
    const QString reason = cutServerText(why);
    action.retryCount = oneMore(action.retryCount);
    const bool givenUp = action.retryCount >= action.maxRetries || triesSpent(action);
    // Its account is told now when it is the one the flush runs for and still signed in; else at its next sign-in.
    const bool tellNow = givenUp && m_flushSession.holds();
    if (givenUp) {
        action.status = SyncStatus::failed;
        action.failure = reason;
        action.refusalUntold = !tellNow;
    }
    try {
        queue.put(key, StoreValue::record(action));
    } catch (...) {
        logWarning(QStringLiteral("The refusal of %1 could not be recorded").arg(describe(action)),
                   std::current_exception());
        return;
    }
    if (!givenUp) {
        logWarning(QStringLiteral("The server refused %1 (try %2 of %3): %4")
                       .arg(describe(action))
                       .arg(action.retryCount)
                       .arg(action.maxRetries)
                       .arg(reason));
        return;
    }
    startDetached(reportError(std::make_exception_ptr(std::runtime_error(
        QStringLiteral("%1 was refused by the server %2 times and is no longer sent; it is kept with its files: %3")
            .arg(describe(action))
            .arg(action.retryCount)
            .arg(reason)
            .toStdString()))));
    if (tellNow) tell(action);
}

void SyncService::tell(const SyncAction& action) {
    if (const RefusalNotice& notice = refusalNotice())
        notice(refusalText(action, action.failure.value_or(QString())), m_flushSession);
}

QCoro::Task<std::size_t> SyncService::sendBatch(LocalBox& queue, const std::vector<Waiting>& waiting, std::size_t next,
                                                 int& confirmedNow) {
    // The batch: its actions read again, JSON ones up to the next multipart action, at most m_batchLimit of them
    // and about batchBytes.
    std::vector<QueuedEntry> batch;
    json actions = json::array();
    qint64 bytes = 0;
    std::size_t end = next;
    for (; end < waiting.size() && !waiting[end].multipart && static_cast<int>(batch.size()) < m_batchLimit; ++end) {
        const std::optional<StoreValue> value = queue.get(waiting[end].key);
        const SyncAction* action = value ? value->as<SyncAction>() : nullptr;
        if (!action || m_confirmed.count(action->id) || action->status == SyncStatus::failed) continue;
        json payload;
        try {
            payload = decodePayload(*action);
        } catch (...) {
            continue;
        }
        const auto data = payload.find("data");
        json entry{{"id", utf8(action->id)},
                   {"endpoint", utf8(action->endpoint)},
                   {"method", utf8(action->method)},
                   {"payload", data == payload.end() ? json() : *data}};
        const qint64 size = static_cast<qint64>(entry.dump().size());
        if (!batch.empty() && bytes + size > batchBytes) break;
        bytes += size;
        actions.push_back(std::move(entry));
        batch.push_back({waiting[end].key, *action});
    }
    if (batch.empty()) co_return end;
    json body = json::object();
    body["actions"] = std::move(actions);
    const SendAnswer answer =
        co_await answerTo(m_client->post(*m_sending, QStringLiteral("mobile/sync/"), std::move(body)));
    switch (answer.answer) {
        case Answer::tooLarge:
        case Answer::refused:
            if (batch.size() > 1) {
                // Nothing of it was taken: halved until each action the server will not take stands alone.
                m_batchLimit = std::max(1, static_cast<int>(batch.size()) / 2);
                logWarning(QStringLiteral("The server refused a batch of %1 offline actions (HTTP %2: %3); batches of "
                                          "%4 follow")
                               .arg(batch.size())
                               .arg(answer.status)
                               .arg(answer.reason)
                               .arg(m_batchLimit));
                co_return next;
            }
            refused(queue, batch.front().key, batch.front().action,
                    answer.answer == Answer::tooLarge ? QStringLiteral("the server refuses it as too large (HTTP 413)")
                                                    : answer.reason);
            co_return end;
        case Answer::unauthorized:
        case Answer::later:
            std::rethrow_exception(answer.failure ? answer.failure
                                                : std::make_exception_ptr(std::runtime_error("the batch was not sent")));
        case Answer::passed:
            break;
    }
    m_batchLimit = static_cast<int>(std::min<qint64>(batchActions, qint64(m_batchLimit) * 2));
    const ApiReply* reply = &*answer.reply;
    if (reply->statusCode != 200) {
        logWarning(QStringLiteral("The sync reply came with status %1 and confirms nothing").arg(reply->statusCode));
        co_return end;
    }
    const json* results = nullptr;
    if (reply->body.is_object()) {
        const auto it = reply->body.find("data");
        if (it != reply->body.end() && !it->is_null()) results = &*it;
    }
    if (results && !results->is_array()) throw std::runtime_error("the sync reply's data is not a list");
    // Each entry on its own: one that cannot be read confirms nothing, and the others still stand.
    std::map<QString, std::size_t> sent;
    for (std::size_t i = 0; i < batch.size(); ++i) sent.emplace(batch[i].action.id, i);
    std::vector<QueuedEntry> confirmed;
    std::vector<std::pair<std::size_t, QString>> refusals;
    std::set<std::size_t> answered;
    int unreadable = 0;
    QString firstUnreadable;
    if (results) {
        for (const json& result : *results) {
            const auto id = result.is_object() ? result.find("id") : json::const_iterator();
            const auto success = result.is_object() ? result.find("success") : json::const_iterator();
            if (!result.is_object() || id == result.end() || !id->is_string() || success == result.end() ||
                !success->is_boolean()) {
                if (unreadable++ == 0) firstUnreadable = cutServerText(QString::fromStdString(result.dump()));
                continue;
            }
            const auto at = sent.find(fromUtf8(*id));
            if (at == sent.end() || !answered.insert(at->second).second) continue;
            if (success->get<bool>()) {
                confirmed.push_back(batch[at->second]);
            } else {
                refusals.emplace_back(at->second, serverReason(result));
            }
        }
    }
    if (unreadable > 0) {
        startDetached(reportError(std::make_exception_ptr(std::runtime_error(
            QStringLiteral("%1 entries of a sync reply could not be read and confirm nothing; the first: %2")
                .arg(unreadable)
                .arg(firstUnreadable)
                .toStdString()))));
    }
    if (answered.empty()) {
        startDetached(reportError(std::make_exception_ptr(std::runtime_error(
            QStringLiteral("a sync reply confirmed none of the %1 offline actions sent; they stay queued")
                .arg(batch.size())
                .toStdString()))));
    }
    confirmAndRemove(queue, confirmed);
    confirmedNow += static_cast<int>(confirmed.size());
for (const auto& [index, why] : refusals) refused(queue, batch[index].key, batch[index].action, why);
    co_return end;
}

QCoro::Task<void> SyncService::sendMultipart(LocalBox& queue, const Waiting& item, int& confirmedNow) {
    const std::optional<StoreValue> value = queue.get(item.key);
    const SyncAction* stored = value ? value->as<SyncAction>() : nullptr;
    if (!stored || m_confirmed.count(stored->id) || stored->status == SyncStatus::failed) co_return;
    const SyncAction action = *stored;
    std::exception_ptr failure;
    SendAnswer sent;
    try {
        const json payload = decodePayload(action);
        MultipartBody form;
        if (const auto data = payload.find("data"); data != payload.end() && data->is_object()) {
            for (const auto& [name, field] : data->items()) form.addValue(QString::fromStdString(name), field);
        }
        for (const auto& [field, path] : bufferedFiles(payload)) form.addFileFromPath(field, path);
        sent = co_await answerTo(
            m_client->request(*m_sending, action.endpoint, ApiBody(std::move(form)), action.method.toLatin1()));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        logWarning(QStringLiteral("Multipart Sync Failed for %1: %2").arg(action.endpoint, errorText(failure)), failure);
        co_return;
    }
    switch (sent.answer) {
        case Answer::passed:
            if (sent.status != 200 && sent.status != 201) {
                logWarning(QStringLiteral("Multipart Sync Failed for %1: the reply came with status %2 and confirms "
                                          "nothing")
                               .arg(action.endpoint)
                               .arg(sent.status));
            } else if (saysError(sent.reply->body)) {
                // Read like every other reply: an envelope that says "error" is the server's refusal.
                refused(queue, item.key, action, serverReason(sent.reply->body));
            } else {
                confirmAndRemove(queue, {{item.key, action}});
                ++confirmedNow;
            }
            co_return;
        case Answer::tooLarge:
        case Answer::refused:
            logWarning(QStringLiteral("Multipart Sync Failed for %1: the server refused it (HTTP %2)")
                           .arg(action.endpoint)
                           .arg(sent.status));
            refused(queue, item.key, action,
                    sent.answer == Answer::tooLarge ? QStringLiteral("the server refuses it as too large (HTTP 413)")
                                                    : sent.reason);
            co_return;
        case Answer::unauthorized:
            // The session is not taken: nothing more goes in this run.
            std::rethrow_exception(sent.failure);
        case Answer::later:
            logWarning(QStringLiteral("Multipart Sync Failed for %1: %2").arg(action.endpoint, errorText(sent.failure)),
                       sent.failure);
            co_return;
    }
}

FlushLock::Outcome SyncService::holdFlushLock() {
    auto lock = std::make_unique<FlushLock>(QDir(m_store.directory()).filePath(flushLockFileName()));
    const FlushLock::Outcome outcome = lock->tryLock();
    if (outcome == FlushLock::Outcome::held) {
        m_flushLock = std::move(lock);
        m_lockReported.clear();
    } else if (outcome == FlushLock::Outcome::unavailable && lock->why() != m_lockReported) {
        m_lockReported = lock->why();
        startDetached(reportError(std::make_exception_ptr(std::runtime_error(lock->why().toStdString()))));
    }
    return outcome;
}

QCoro::Task<void> SyncService::flushOnce() {
    m_flushSession = SessionTicket::now();
    if (!co_await isOnline()) co_return;
    // The account and its tokens are read once, here, together; every send of the run goes under them.
    const std::optional<RequestSession> session = co_await flushingSession();
    if (!session) {
        if (!m_accountUnread.isEmpty()) co_return;
        const std::shared_ptr<LocalBox> box = queueBox();
        if (!m_idle) logInfo(QStringLiteral("Nobody is signed in: the %1 rows of the offline queue wait").arg(box->count()));
        noteIdle(*box, std::nullopt);
        co_return;
    }
    m_flushSession = session->ticket();
    if (!m_flushSession.holds()) co_return;
    m_sending = session;
    struct EndOfRun {
        std::optional<RequestSession>& sending;
        ~EndOfRun() { sending.reset(); }
    } endOfRun{m_sending};
    const std::optional<QueueAccount> account = QueueAccount{*session->userId(), session->tenantId(), session->orgId()};
    switch (holdFlushLock()) {
        case FlushLock::Outcome::held:
            break;
        case FlushLock::Outcome::busy:
            logInfo(QStringLiteral("Another process of the app is sending this offline queue; it is sent at the next turn"));
            co_return;
        case FlushLock::Outcome::unavailable:
            co_return;
    }
    struct Release {
        std::unique_ptr<FlushLock>& lock;
        ~Release() { lock.reset(); }
    } release{m_flushLock};

    const std::shared_ptr<LocalBox> box = queueBox();
    // Confirmations an earlier run (of this process or of one that ended) could not delete yet.
    ConfirmationLedger confirmations = ledger();
    for (const QString& id : confirmations.ids()) m_confirmed.insert(id);
    // A queue left by a build without the ledger gets its room now, before anything is confirmed.
    confirmations.prepare();
    std::vector<QueuedEntry> owed;
    const std::vector<Waiting> waiting = scanQueue(*box, *account, owed);
    if (!owed.empty()) {
        logWarning(QStringLiteral("%1 offline actions the server confirmed are still queued; deleting them again")
                       .arg(owed.size()));
        confirmAndRemove(*box, owed);
    } else if (!m_confirmed.empty()) {
        // Confirmations whose actions are gone: nothing is owed any more.
        m_confirmed.clear();
        confirmations.keepOnly({});
    }
    if (waiting.empty()) {
        // Only failed actions or other accounts' ones: no flush until the queue or the session changes.
        if (owed.empty()) noteIdle(*box, m_scanLastKey);
        co_return;
    }

    logInfo(QStringLiteral("🔄 Flushing %1 offline actions...").arg(waiting.size()));
    int confirmedNow = 0;
    std::size_t next = 0;
    while (next < waiting.size()) {
        // A send already made runs to its reply; after a sign-out or another sign-in nothing more goes.
        if (!m_flushSession.holds()) {
            logInfo(QStringLiteral("The session ended during the flush; the actions left wait for their account"));
            break;
        }
        if (waiting[next].multipart) {
            co_await sendMultipart(*box, waiting[next], confirmedNow);
            ++next;
        } else {
            next = co_await sendBatch(*box, waiting, next, confirmedNow);
        }
    }
    if (!m_confirmed.empty())
        throw std::runtime_error(QStringLiteral("%1 confirmed actions could not be deleted and stay queued")
                                     .arg(m_confirmed.size())
                                     .toStdString());
    logInfo(QStringLiteral("✅ Sync complete: %1 items flushed.").arg(confirmedNow));
}

void SyncService::noteIdle(LocalBox& queue, std::optional<BoxKey> lastKey) {
    try {
        m_idle = Idle{sessionGeneration::current(), queue.count(), std::move(lastKey)};
    } catch (...) {
        m_idle.reset();
    }
}

bool SyncService::hasWork() {
    const std::shared_ptr<LocalBox> queue = m_store.box(queueBoxName());
    const int rows = queue->count();
    if (rows == 0) return false;
    if (!m_idle || m_idle->generation != sessionGeneration::current() || m_idle->rows != rows) return true;
    // Keys only grow: a row added since (by any process) sits after the last one seen.
    return !queue->entriesAfter(m_idle->lastKey, 1).empty();
}

QCoro::Task<void> SyncService::pull() {
    try {
        const std::shared_ptr<SecureStorage> storage = SecureStorage::installed();
        if (!storage) co_return;
        // The records pulled are the signed-in account's: nobody's while nobody is signed in.
        const std::optional<QueueAccount> account = co_await signedInAccount();
        if (!account) co_return;
        std::optional<QString> since = co_await keyring::read(storage, lastSyncEntry());
        // The time of another account's last pull says nothing of this one's records.
        if (!cacheHeldFor(*account)) since.reset();
        if (!since) {
            since =
                Clock::installed()->now().toLocalTime().addDays(-7).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
        }
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("last_sync"), *since);
        const ApiReply reply = co_await m_client->get(QStringLiteral("mobile/sync/pull/"), query);
        // Signed out or another account signed in meanwhile: the records are not the one signed in now.
        const std::optional<QueueAccount> after = co_await signedInAccount();
        if (after != account) co_return;
        if (reply.statusCode != 200 || !isSuccessEnvelope(reply.body)) co_return;
        const auto data = reply.body.find("data");
        if (data == reply.body.end() || !data->is_object()) co_return;

        // The cache opens only with the store key: without it nothing is kept, and the timestamp stays so that
        // the next pull asks again.
        const std::shared_ptr<LocalBox> cache = m_store.box(cacheBoxName());
        claimCachedRecords(*account);
        static const std::string kinds[] = {"patients", "appointments"};
        for (const std::string& name : kinds) {
            const auto value = data->find(name);
            if (value != data->end() && !value->is_null()) cache->put(QString::fromStdString(name), StoreValue(*value));
        }
        std::optional<QString> stamp;
        if (const auto it = data->find("server_timestamp"); it != data->end() && !it->is_null())
            stamp = it->is_string() ? fromUtf8(*it) : QString::fromStdString(it->dump());
        co_await keyring::write(storage, lastSyncEntry(), stamp);
    } catch (...) {
        // A failed pull leaves the cache and the timestamp as they were.
    }
}

bool SyncService::cacheHeldFor(const QueueAccount& account) {
    if (!m_store.isBoxOpen(cacheBoxName())) return false;
    const std::optional<StoreValue> held = m_store.box(cacheBoxName())->get(cacheOwnerKey());
    return held && held->plain().is_string() && fromUtf8(held->plain()) == account.text();
}

void SyncService::claimCachedRecords(const QueueAccount& account) {
    const QString owner = account.text();
    for (const QString& name : {QStringLiteral("user_profiles"), cacheBoxName()}) {
        // A box that is not open is read by nobody now.
        if (!m_store.isBoxOpen(name)) continue;
        const std::shared_ptr<LocalBox> cache = m_store.box(name);
        const std::optional<StoreValue> held = cache->get(cacheOwnerKey());
        if (held && held->plain().is_string() && fromUtf8(held->plain()) == owner) continue;
        // Records of another account (or of an account not recorded) are never read for this one.
        cache->clear();
        cache->put(cacheOwnerKey(), StoreValue(json(utf8(owner))));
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
    reportKept();
    if (start == WatchStart::flushWhenOnline) startDetached(flushIfOnline(shared_from_this()));
}

void SyncService::reportKept() {
    int failed = 0;
    qint64 bytes = 0;
    try {
        const std::shared_ptr<LocalBox> queue = m_store.box(queueBoxName());
        std::optional<BoxKey> after;
        for (;;) {
            const std::vector<std::pair<BoxKey, StoreValue>> page = queue->entriesAfter(after, scanPage);
            if (page.empty()) break;
            after = page.back().first;
            for (const auto& [key, value] : page) {
                const SyncAction* action = value.as<SyncAction>();
                if (!action || action->status != SyncStatus::failed) continue;
                ++failed;
                for (const QString& file : bufferedFilesOf(*action)) bytes += QFileInfo(file).size();
            }
        }
    } catch (...) {
        logWarning(QStringLiteral("The offline queue could not be read for its start-up report"),
                   std::current_exception());
        return;
    }
    // Kept for whoever looks at them, never sent again: what they hold is said once per start.
    if (failed > 0)
        logInfo(QStringLiteral("The offline queue keeps %1 actions the server refused for good; their files hold %2 "
                               "bytes in %3")
                    .arg(failed)
                    .arg(bytes)
                    .arg(bufferFolder()));
}

void SyncService::setRetryInterval(std::chrono::milliseconds interval) {
    m_retryInterval = interval;
    if (m_retryTimer) m_retryTimer->setInterval(interval);
}

void SyncService::retryWaiting() {
    if (m_syncing) return;
    bool waiting = false;
    try {
        waiting = hasWork();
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
