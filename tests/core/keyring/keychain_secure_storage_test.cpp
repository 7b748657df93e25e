#include "core/storage/keychain_secure_storage.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QUuid>

#include <qt6keychain/keychain.h>


namespace {

// QCoro::waitFor never returns from a task that throws; these turn a keyring failure into a test failure.
std::optional<QString> readEntry(SecureStorage& storage, const QString& key) {
    struct Outcome {
        std::optional<QString> value;
        std::string failure;
    };
    auto run = [](SecureStorage& s, QString k) -> QCoro::Task<Outcome> {
        try {
            const std::optional<QString> value = co_await s.read(k);
            co_return Outcome{value, {}};
        } catch (const std::exception& error) {
            co_return Outcome{std::nullopt, error.what()};
        }
    };
    const Outcome outcome = QCoro::waitFor(run(storage, key));
    if (!outcome.failure.empty()) ADD_FAILURE() << outcome.failure;
    return outcome.value;
}

void change(QCoro::Task<void> task) {
    auto run = [](QCoro::Task<void> t) -> QCoro::Task<std::string> {
        try {
            co_await t;
        } catch (const std::exception& error) {
            co_return std::string(error.what());
        }
        co_return std::string();
    };
    const std::string failure = QCoro::waitFor(run(std::move(task)));
    if (!failure.empty()) ADD_FAILURE() << failure;
}

// Runs a job straight against the keyring, past whatever the storage remembers: what a fresh process sees.
void runOnKeyring(QKeychain::Job& job, const QString& key) {
    job.setAutoDelete(false);
    job.setKey(key);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}

std::optional<QString> readFromKeyring(const QString& service, const QString& key) {
    QKeychain::ReadPasswordJob job(service);
    runOnKeyring(job, key);
    if (job.error() == QKeychain::EntryNotFound) return std::nullopt;
    EXPECT_EQ(job.error(), QKeychain::NoError) << job.errorString().toStdString();
    return job.textData();
}

void writeToKeyring(const QString& service, const QString& key, const QString& value) {
    QKeychain::WritePasswordJob job(service);
    job.setTextData(value);
    runOnKeyring(job, key);
    EXPECT_EQ(job.error(), QKeychain::NoError) << job.errorString().toStdString();
}

bool haveSecretService() { return qEnvironmentVariable("TRELLON_SECRET_SERVICE") == "1"; }

// A service of its own, so parallel runs never meet.
QString freshService() { return "Trellon Tests/" + QUuid::createUuid().toString(QUuid::WithoutBraces); }

TEST(KeychainSecureStorageTest, ServiceIsNamedAfterTheApplication) {
    const QString organization = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    QCoreApplication::setOrganizationName("Acme");
    QCoreApplication::setApplicationName("Field App");
    EXPECT_EQ(KeychainSecureStorage::defaultServiceName(), "Acme/Field App");
    // Qt names an unnamed application after its program, so only the organisation can be missing.
    QCoreApplication::setOrganizationName("");
    EXPECT_EQ(KeychainSecureStorage::defaultServiceName(), "Trellon/Field App");
    QCoreApplication::setOrganizationName(organization);
    QCoreApplication::setApplicationName(application);
}

// Runs against the Secret Service of a private D-Bus session (scripts/lib/keyring.sh); the user's own keyring
// is never touched.
TEST(KeychainSecureStorageTest, KeepsReplacesAndDeletesEntriesInTheKeyring) {
    if (!haveSecretService()) GTEST_SKIP() << "no private Secret Service (set up by scripts/test)";
    KeychainSecureStorage storage(freshService());
    const QString key = "access_token";
    const QString other = "enterprise_app_language";

    EXPECT_FALSE(readEntry(storage, key));
    change(storage.remove(key));  // deleting what is not there is no failure

    const QString value = "eyJhbGciOi.ترلون.\n\"quoted\" ✓";
    change(storage.write(key, value));
    change(storage.write(other, QString("ar")));
    EXPECT_EQ(readEntry(storage, key), value);

    change(storage.write(key, QString("second")));
    EXPECT_EQ(readEntry(storage, key), "second");

    // Writing an absent value deletes only that entry.
    change(storage.write(key, std::nullopt));
    EXPECT_FALSE(readEntry(storage, key));
    EXPECT_EQ(readEntry(storage, other), "ar");

    // Every change reached the keyring itself, as a restart would read it.
    EXPECT_FALSE(readFromKeyring(storage.serviceName(), key));
    EXPECT_EQ(readFromKeyring(storage.serviceName(), other), "ar");

    // A second instance on the same service sees the first one's changes and the other way round.
    KeychainSecureStorage again(storage.serviceName());
    EXPECT_EQ(readEntry(again, other), "ar");
    change(again.remove(other));
    EXPECT_FALSE(readEntry(storage, other));
    EXPECT_FALSE(readFromKeyring(storage.serviceName(), other));
}

// A read that was under way when a change of the same entry started never leaves the older value behind: a
// read after it waits for the keyring, which answers in order, instead of answering from memory.
TEST(KeychainSecureStorageTest, ReadRacingAChangeGivesWayToTheChange) {
    if (!haveSecretService()) GTEST_SKIP() << "no private Secret Service (set up by scripts/test)";
    KeychainSecureStorage storage(freshService());
    const QString key = "user_role";
    writeToKeyring(storage.serviceName(), key, "representative");  // not yet known to this process

    struct Reads {
        std::optional<QString> early, between;
        std::string failure;
    };
    auto raced = [](KeychainSecureStorage& s, QString k) -> QCoro::Task<Reads> {
        Reads reads;
        try {
            QCoro::Task<std::optional<QString>> early = s.read(k);
            QCoro::Task<void> change = s.write(k, QString("supervisor"));
            reads.early = co_await early;
            reads.between = co_await s.read(k);
            co_await change;
        } catch (const std::exception& error) {
            reads.failure = error.what();
        }
        co_return reads;
    };
    const Reads reads = QCoro::waitFor(raced(storage, key));
    EXPECT_EQ(reads.failure, "");
    EXPECT_EQ(reads.early, "representative");
    EXPECT_EQ(reads.between, "supervisor");
    EXPECT_EQ(readEntry(storage, key), "supervisor");
}

}  // namespace
