#include "core/storage/keychain_secure_storage.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QUuid>

static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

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
    if (qEnvironmentVariable("TRELLON_SECRET_SERVICE") != "1") {
        GTEST_SKIP() << "no private Secret Service (set up by scripts/test)";
    }
    // A service of its own, so parallel runs never meet.
    KeychainSecureStorage storage("Trellon Tests/" + QUuid::createUuid().toString(QUuid::WithoutBraces));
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

    // The same service seen by a second instance, as after a restart.
    KeychainSecureStorage again(storage.serviceName());
    EXPECT_EQ(readEntry(again, other), "ar");
    change(again.remove(other));
    EXPECT_FALSE(readEntry(storage, other));
}

}  // namespace
