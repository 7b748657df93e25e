// The development backend with short-lived access tokens: the app's refresh, sent bare by its own client, renews
// the session; a refresh the backend refuses ends it; every other write still needs its signature.
#include "core/async/async_helpers.h"
#include "core/network/api_client.h"
#include "core/storage/secure_storage.h"
#include "core/storage/session_generation.h"
#include "core/storage/session_store.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/qstring_printer.h"
#include "tools/dev-backend/dev_backend.h"
#include "tools/dev-backend/dev_backend_server.h"
#include "tools/dev-backend/route_registry.h"

#include <QDateTime>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kRefreshRoadSecret = QStringLiteral("dev-backend-refresh-secret");

class DevBackendRefresh : public ::testing::Test {
  protected:
    void SetUp() override {
        storage = std::make_shared<InMemorySecureStorage>();
        SecureStorage::install(storage);
        SessionStore::instance().resetMemoryForTesting();
        DevBackendSettings settings;
        settings.signingSecret = kRefreshRoadSecret;
        settings.accountPassword = QStringLiteral("dev-backend-refresh-password");
        settings.accessTokenLifetimeSeconds = 1;
        backend = std::make_unique<DevBackend>(settings);
        seedAccounts(*backend);
        registerDevBackendRoutes(*backend);
        server = std::make_unique<DevBackendServer>(*backend);
        ApiClientOptions options;
        options.serverOrigin = server->origin();
        options.signingSecret = kRefreshRoadSecret;
        client = std::make_unique<ApiClient>(options);
        sessionGeneration::setRefusedHandler([this] { ++ended; });
    }

    void TearDown() override {
        sessionGeneration::setRefusedHandler(nullptr);
        client.reset();
        server.reset();
        backend.reset();
        SecureStorage::install(nullptr);
    }

    // Waits out the lifetime of the access token issued now.
    static void letTheTokenExpire() {
        const QDateTime expired = QDateTime::currentDateTimeUtc().addMSecs(1100);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QDateTime::currentDateTimeUtc() > expired; }, 5000));
    }

    int profileStatus() {
        try {
            return async::waitFor(client->get(QStringLiteral("profile/"))).statusCode;
        } catch (const TransportError& error) {
            return error.statusCode().value_or(-1);
        }
    }

    std::shared_ptr<InMemorySecureStorage> storage;
    std::unique_ptr<DevBackend> backend;
    std::unique_ptr<DevBackendServer> server;
    std::unique_ptr<ApiClient> client;
    int ended = 0;
};

TEST_F(DevBackendRefresh, AnExpiredTokenIsRenewedUnsignedAndARefusedRefreshEndsTheSession) {
    DevAccount* account = backend->findAccount(QStringLiteral("med_rep"));
    ASSERT_NE(account, nullptr);
    const DevBackend::TokenPair first = backend->issueTokens(*account);
    async::waitFor(SessionStore::instance().saveTokens(first.access, first.refresh));
    async::waitFor(SessionStore::instance().saveUserId(QString::number(account->id)));

    letTheTokenExpire();
    EXPECT_EQ(profileStatus(), 200);
    EXPECT_NE(storage->value("access_token"), first.access);
    EXPECT_NE(storage->value("refresh_token"), first.refresh);
    EXPECT_EQ(ended, 0);

    // The refresh alone is taken unsigned; any other write without its signature is refused.
    DevRequest unsignedWrite;
    unsignedWrite.method = "POST";
    unsignedWrite.path = QStringLiteral("marketing/leads/");
    unsignedWrite.body = R"({"facility_name": "Unsigned"})";
    EXPECT_EQ(backend->handle(unsignedWrite).status, 403);

    // The backend no longer knows the stored refresh token: the session is over, here as there.
    storage->set("refresh_token", "revoked-refresh");
    letTheTokenExpire();
    EXPECT_EQ(profileStatus(), 401);
    EXPECT_EQ(ended, 1);
}

}  // namespace
