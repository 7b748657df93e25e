#include "core/storage/keychain_secure_storage.h"

#include <QCoreApplication>
#include <QCoro/QCoroSignal>

#include <qt6keychain/keychain.h>

#include <QHash>
#include <QMutex>

#include <memory>

namespace {

// What this process last read from or wrote to each entry, so that reading an entry again costs no keyring
// round trip. Shared by every instance, keyed by service and entry. An entry's generation moves on when a
// change of it starts; a read or change keeps its outcome only when no later change started meanwhile, so a
// read that raced a change never leaves the older value behind. A failed change forgets the entry.
struct KnownEntry {
    std::optional<std::optional<QString>> value;  // empty while unknown; holds an empty value for no entry
    quint64 generation = 0;
};

class KnownEntries {
public:
    static KnownEntries& instance() {
        static KnownEntries entries;
        return entries;
    }

    // The entry's value when it is known; otherwise the generation a read must report back with.
    std::optional<std::optional<QString>> lookUp(const QString& id, quint64* generation) {
        const QMutexLocker lock(&m_mutex);
        const KnownEntry& entry = m_entries[id];
        if (!entry.value) *generation = entry.generation;
        return entry.value;
    }

    // Starts a change of the entry: reads from now on go to the keyring until the change has ended.
    quint64 beginChange(const QString& id) {
        const QMutexLocker lock(&m_mutex);
        KnownEntry& entry = m_entries[id];
        entry.value.reset();
        return ++entry.generation;
    }

    void keepIfCurrent(const QString& id, quint64 generation, std::optional<QString> value) {
        const QMutexLocker lock(&m_mutex);
        KnownEntry& entry = m_entries[id];
        if (entry.generation == generation) entry.value.emplace(std::move(value));
    }

private:
    QMutex m_mutex;
    QHash<QString, KnownEntry> m_entries;
};

QString entryId(const QString& service, const QString& key) { return service + QChar(0) + key; }

// Jobs are deleted on the event loop: the one that resumes us may still be delivering its own signal.
struct LaterDeleter {
    void operator()(QObject* object) const { object->deleteLater(); }
};
template <class J>
using JobPtr = std::unique_ptr<J, LaterDeleter>;

template <class J>
JobPtr<J> makeJob(const QString& service, const QString& key) {
    JobPtr<J> job(new J(service));
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// Starts the job and resumes once it has finished.
QCoro::Task<void> run(QKeychain::Job* job) {
    auto finished = std::make_shared<bool>(false);
    QObject::connect(job, &QKeychain::Job::finished, job, [finished] { *finished = true; });
    job->start();
    if (!*finished) co_await qCoro(job, &QKeychain::Job::finished);
}

[[noreturn]] void fail(const char* operation, const QString& key, const QKeychain::Job& job) {
    throw SecureStorageError(QStringLiteral("secure storage %1 of \"%2\" failed (%3): %4")
                                 .arg(QLatin1String(operation), key)
                                 .arg(static_cast<int>(job.error()))
                                 .arg(job.errorString())
                                 .toStdString());
}

}  // namespace

KeychainSecureStorage::KeychainSecureStorage() : KeychainSecureStorage(defaultServiceName()) {}

KeychainSecureStorage::KeychainSecureStorage(QString serviceName) : m_service(std::move(serviceName)) {}

QString KeychainSecureStorage::defaultServiceName() {
    QString company = QCoreApplication::organizationName();
    QString product = QCoreApplication::applicationName();
    if (company.isEmpty()) company = QStringLiteral("Trellon");
    if (product.isEmpty()) product = QStringLiteral("Trellon CRM");
    return company + QLatin1Char('/') + product;
}

QCoro::Task<std::optional<QString>> KeychainSecureStorage::read(QString key) {
    const QString id = entryId(m_service, key);
    quint64 generation = 0;
    if (auto known = KnownEntries::instance().lookUp(id, &generation)) co_return *known;
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    co_await run(job.get());
    switch (job->error()) {
        case QKeychain::NoError:
            KnownEntries::instance().keepIfCurrent(id, generation, job->textData());
            co_return job->textData();
        case QKeychain::EntryNotFound:
            KnownEntries::instance().keepIfCurrent(id, generation, std::nullopt);
            co_return std::nullopt;
        default:
            fail("read", key, *job);
    }
}

QCoro::Task<void> KeychainSecureStorage::write(QString key, std::optional<QString> value) {
    if (!value) {
        co_await remove(std::move(key));
        co_return;
    }
    const QString id = entryId(m_service, key);
    const quint64 generation = KnownEntries::instance().beginChange(id);
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(*value);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError) fail("write", key, *job);
    KnownEntries::instance().keepIfCurrent(id, generation, std::move(value));
}

QCoro::Task<void> KeychainSecureStorage::remove(QString key) {
    const QString id = entryId(m_service, key);
    const quint64 generation = KnownEntries::instance().beginChange(id);
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) fail("delete", key, *job);
    KnownEntries::instance().keepIfCurrent(id, generation, std::nullopt);
}
