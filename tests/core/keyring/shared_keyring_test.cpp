#include "core/async/async_helpers.h"
#include "core/network/api_client.h"
#include "core/storage/keychain_secure_storage.h"
#include "core/storage/session_store.h"
#include "tests/support/fake_rest_service.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QProcess>
#include <QUuid>

namespace {

// The other process of the application: this program started again, doing one change to the shared keyring
// through its own session store.
TEST(KeyringChild, DISABLED_Run) {
    const QString mode = qEnvironmentVariable("TRELLON_KEYRING_CHILD");
    if (mode.isEmpty()) GTEST_SKIP();
    SecureStorage::install(std::make_shared<KeychainSecureStorage>(qEnvironmentVariable("TRELLON_KEYRING_SERVICE")));
    SessionStore& session = SessionStore::instance();
    if (mode == "rotate") async::waitFor(session.saveTokens(QString("access-2"), QString("refresh-2")));
    if (mode == "clear") async::waitFor(session.clearSession());
    SecureStorage::install(nullptr);
}

void inOtherProcess(const QString& mode, const QString& service) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TRELLON_KEYRING_CHILD", mode);
    env.insert("TRELLON_KEYRING_SERVICE", service);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=KeyringChild.DISABLED_Run", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
}

// Two processes share one keyring: what one of them changes, the other's next request uses.
TEST(SharedKeyringTest, NextRequestSeesWhatAnotherProcessWrote) {
    if (qEnvironmentVariable("TRELLON_SECRET_SERVICE") != "1")
        GTEST_SKIP() << "no private Secret Service (set up by scripts/test)";
    const QString service = "Trellon Tests/" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    SecureStorage::install(std::make_shared<KeychainSecureStorage>(service));
    SessionStore& session = SessionStore::instance();
    session.resetMemoryForTesting();
    async::waitFor(session.saveTokens(QString("access-1"), QString("refresh-1")));
    async::waitFor(session.saveTenantId(QString("tenant-1")));

    FakeRestService server;
    QByteArray accepted = "Bearer access-2";
    server.route("GET", "me/", [&](const RecordedRequest& request) {
        return request.header("Authorization") == accepted ? FakeResponse::json(200, {{"who", "me"}})
                                                           : FakeResponse::json(401, {{"detail", "expired"}});
    });
    server.route("POST", "token/refresh/", FakeResponse::json(200, {{"access", "access-3"}}));
    ApiClientOptions options;
    options.serverOrigin = server.origin();
    options.signingSecret = "keyring-test-secret";
    ApiClient client(options);

    // This process has read its own session once.
    accepted = "Bearer access-1";
    EXPECT_EQ(async::waitFor(client.get("me/")).statusCode, 200);

    // The other process rotates the pair: the next request carries the new access token, and a refresh the
    // new refresh token.
    inOtherProcess("rotate", service);
    accepted = "Bearer access-2";
    EXPECT_EQ(async::waitFor(client.get("me/")).statusCode, 200);
    EXPECT_EQ(server.lastRequest().header("Authorization"), "Bearer access-2");
    accepted = "Bearer access-3";
    EXPECT_EQ(async::waitFor(client.get("me/")).statusCode, 200);
    ASSERT_EQ(server.requestsTo("POST", "token/refresh/").size(), 1u);
    EXPECT_EQ(server.requestsTo("POST", "token/refresh/")[0].json().value("refresh", ""), "refresh-2");

    // The other process signs out: the next request goes out without the session.
    inOtherProcess("clear", service);
    server.route("GET", "open/", FakeResponse::json(200, {{"ok", true}}));
    EXPECT_EQ(async::waitFor(client.get("open/")).statusCode, 200);
    const RecordedRequest last = server.lastRequest();
    EXPECT_FALSE(last.hasHeader("Authorization"));
    EXPECT_FALSE(last.hasHeader("X-Tenant-ID"));
    EXPECT_TRUE(last.hasHeader("X-Device-ID"));

    session.resetMemoryForTesting();
    SecureStorage::install(nullptr);
}

}  // namespace
