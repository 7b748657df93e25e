#include "core/storage/keychain_secure_storage.h"

#include <QCoreApplication>
#include <QCoro/QCoroSignal>

#include <qt6keychain/keychain.h>

#include <memory>

namespace {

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

// Every read asks the keyring: another process of the application (the background entry, a second window) may
// have rotated or cleared an entry since this one last saw it.
QCoro::Task<std::optional<QString>> KeychainSecureStorage::read(QString key) {
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    co_await run(job.get());
    switch (job->error()) {
        case QKeychain::NoError:
            co_return job->textData();
        case QKeychain::EntryNotFound:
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
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(*value);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError) fail("write", key, *job);
}

QCoro::Task<void> KeychainSecureStorage::remove(QString key) {
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) fail("delete", key, *job);
}
