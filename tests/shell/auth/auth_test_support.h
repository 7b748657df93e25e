/*
 * Provides the fixture on which the session tests run. SetUp installs the fakes and clears the
 * process-wide singletons; a test then usually calls restoredController to let the restore end and
 * startRouter to open a page, and TearDown takes this down with the router first. Requests go
 * through an ApiClient to the fake REST service, while keyring, connectivity and user verification
 * are replaced in process. Replies and stored values have to be set before the step that reads
 * them.
 */
#pragma once

// The session tests' world: a fresh in-memory keyring, a fake REST service behind the locator's ApiClient, no
// session controller yet, and a router whose role homes are plain pages.

#include "core/network/api_client.h"
#include "core/platform/local_user_verification.h"
#include "core/startup/service_locator.h"
#include "core/storage/session_store.h"
#include "shell/auth/auth_controller.h"
#include "shell/auth/auth_services.h"
#include "shell/auth/ui/login_screen.h"
#include "shell/auth/ui/register_screen.h"
#include "shell/auth/ui/splash_screen.h"
#include "shell/router/app_router.h"
#include "tests/support/fake_connectivity.h"
#include "tests/support/fake_rest_service.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/ui/ui_test_env.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

// A device whose verification answers as told.
class FakeVerification : public LocalUserVerification {
public:
    bool supported = true;
    bool passes = true;
    // Counts the calls of authenticate, passed or refused, so a test can tell a refused prompt
    // from one that was not shown.
    int prompts = 0;
    QString lastReason;

    QCoro::Task<bool> isDeviceSupported() override { co_return supported; }
    QCoro::Task<bool> authenticate(QString reason, VerificationOptions) override {
        ++prompts;
        lastReason = reason;
        co_return passes;
    }
};

// Runs what is already queued; several rounds let work queued by one round run in a later one. It
// does not wait for time to pass, so timers and network replies need a spy or a timed wait.
inline void settle(int rounds = 5) {
    for (int i = 0; i < rounds; ++i) QApplication::processEvents();
}

// envelope({{"access", "A"}}) gives {"status": "success", "message": "OK", "data": {"access":
// "A"}}.
inline Json envelope(Json data) { return {{"status", "success"}, {"message", "OK"}, {"data", std::move(data)}}; }

class AuthTest : public ::testing::Test {
protected:
    // Some tests call SetUp and TearDown again for each row of a table, so both must work
    // repeatedly on one fixture object.
    void SetUp() override {
        service.clearRoutes();
        service.clearRequests();
        storage = std::make_shared<InMemorySecureStorage>();
        SecureStorage::install(storage);
        SessionStore::instance().resetMemoryForTesting();
        // No verification device by default; a test of the biometric road installs a
        // FakeVerification before it opens the page.
        LocalUserVerification::install(nullptr);
        connectivity = FakeConnectivity::install(true);
        resetAuthEntryForTesting();
        ServiceLocator::instance().resetForTesting();
        useClient(service.origin());
    }

    void TearDown() override {
        // The pages go before the services they use are reset, and settle runs what they left
        // queued while the locator is still filled.
        router.reset();
        settle();
        resetAuthEntryForTesting();
        ServiceLocator::instance().resetForTesting();
        LocalUserVerification::install(nullptr);
        FakeConnectivity::uninstall();
    }

    // Points the locator's ApiClient at an origin (a closed port stands for a server that is down).
    void useClient(const QString& origin, std::chrono::milliseconds receiveTimeout = std::chrono::seconds(30)) {
        // Emptied first, so the new client and the session services registered below replace the
        // earlier ones.
        ServiceLocator::instance().resetForTesting();
        ApiClientOptions options;
        options.serverOrigin = origin;
        options.signingSecret = QStringLiteral("test-signing-secret");
        options.receiveTimeout = receiveTimeout;
        auto client = std::make_shared<ApiClient>(options);
        ServiceLocator::instance().registerLazy<ApiClient>([client] { return client; });
        registerAuthServices(ServiceLocator::instance());
    }

    // A stored session, as a previous run left it.
    void storeSession(const QString& token, const QString& role) {
        // The refresh token is derived from the access token: "stored" gives "stored-refresh". An
        // empty role leaves user_role absent, not stored as an empty text.
        storage->set(QStringLiteral("access_token"), token);
        storage->set(QStringLiteral("refresh_token"), token + QStringLiteral("-refresh"));
        if (!role.isEmpty()) storage->set(QStringLiteral("user_role"), role);
    }

    // The session controller after its restore has ended.
    std::shared_ptr<AuthController> restoredController() {
        auto auth = authEntry();
        // At most 200 waits of 50 ms, about ten seconds. The state is read again after each, so a
        // change that came before the spy existed costs one short wait. The controller is returned
        // even if it is still loading.
        for (int i = 0; i < 200 && auth->state().isLoading; ++i) {
            QSignalSpy spy(auth.get(), &AuthController::stateChanged);
            spy.wait(50);
        }
        return auth;
    }

    // A router over the three session pages; every other location is a plain page named after it.
    AppRouter& startRouter(const QString& location) {
        RouteTable table;
        table.add(QStringLiteral("/splash"), RouteFrame::window, [](const RouteArgs&) { return new SplashScreen; });
        table.add(QStringLiteral("/login"), RouteFrame::window, [](const RouteArgs&) { return new LoginScreen; });
        table.add(QStringLiteral("/register"), RouteFrame::window, [](const RouteArgs&) { return new RegisterScreen; });
        for (const char* home : {"/marketing/dashboard", "/partner/pharmacy", "/partner/laboratory", "/partner/doctor",
                                 "/supplier/dashboard", "/distributor/dashboard", "/supervisor/matrix"}) {
            const QString path = QString::fromLatin1(home);
            // The path is captured by value, because the page is built after the loop's variable
            // is gone.
            table.add(path, RouteFrame::window, [path](const RouteArgs&) { return new QLabel(path); });
        }
        router = std::make_unique<AppRouter>(table, location);
        router->view()->resize(1100, 760);
        router->view()->show();
        settle();
        return *router;
    }

    template <class T>
    T* current() const {
        // Null both without a router and when another kind of page is showing, so tests also use
        // it to ask which page is up.
        return router ? qobject_cast<T*>(router->currentPage()) : nullptr;
    }

    std::optional<QString> stored(const char* key) const { return storage->value(QString::fromLatin1(key)); }

    // Declared first and so destroyed last, after the router and the fakes below it.
    FakeRestService service;
    std::shared_ptr<InMemorySecureStorage> storage;
    std::shared_ptr<FakeConnectivity> connectivity;
    std::unique_ptr<AppRouter> router;
};
