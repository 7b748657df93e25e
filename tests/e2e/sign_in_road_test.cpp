// A user's road into the application: the root app with the app's router and services, against the development
// backend's routes, signing in through the login screen's own widgets, and a restart that lands on the role's
// home from the stored session.
#include "core/offline/connectivity_monitor.h"
#include "core/settings/app_settings.h"
#include "core/startup/detached_task.h"
#include "core/startup/register_services.h"
#include "core/startup/service_locator.h"
#include "core/storage/session_store.h"
#include "core/theme/root_app.h"
#include "shell/auth/auth_controller.h"
#include "shell/auth/auth_services.h"
#include "shell/auth/ui/login_screen.h"
#include "shell/auth/ui/register_screen.h"
#include "shell/auth/ui/splash_screen.h"
#include "shell/router/app_router.h"
#include "shell/router/app_routes.h"
#include "shell/router/router_entry.h"
#include "tests/support/fake_connectivity.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/ui/e2e_app.h"
#include "tools/dev-backend/dev_backend.h"
#include "tools/dev-backend/dev_backend_server.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kSecretSignInRoadTest = QStringLiteral("e2e-signing-secret");
const QString kPassword = QStringLiteral("e2e-account-password");

// Role homes whose pages are not in this program get a plain page, so that the road ends on a known location.
void ensureHomePages() {
    for (const char* home : {"/marketing/dashboard", "/partner/pharmacy", "/supplier/dashboard"}) {
        const QString path = QString::fromLatin1(home);
        registerPageRoute(home, [path](const RouteArgs&) { return new QLabel(path); });
    }
}

void settle(int rounds = 5) {
    for (int i = 0; i < rounds; ++i) QApplication::processEvents();
}

// Waits until the router shows a location other than the given one.
QString waitToLeave(AppRouter& router, const QString& location, int milliseconds = 8000) {
    QElapsedTimer clock;
    clock.start();
    while (router.location() == location && clock.elapsed() < milliseconds) {
        QSignalSpy moved(&router, &AppRouter::locationChanged);
        moved.wait(100);
    }
    settle();
    return router.location();
}

class SignInRoad : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ensureHomePages();
        storage = std::make_shared<InMemorySecureStorage>();
        SecureStorage::install(storage);
        connectivity = FakeConnectivity::install(true);

        dev = std::make_unique<e2e::Backend>(
            e2e::Backend::Options{.signingSecret = kSecretSignInRoadTest, .accountPassword = kPassword});

        AppSettings::instance().setForTesting(AppSettings::Key::serverOrigin, dev->server().origin());
        AppSettings::instance().setForTesting(AppSettings::Key::signingSecret, kSecretSignInRoadTest);
    }

    static void TearDownTestSuite() {
        resetAuthEntryForTesting();
        ServiceLocator::instance().resetForTesting();
        AppSettings::instance().resetForTesting();
        dev.reset();
        FakeConnectivity::uninstall();
    }

    // The services as start-up registers them, over a fresh memory copy of the session: a new run of the app.
    static void startRun() {
        resetAuthEntryForTesting();
        SessionStore::instance().resetMemoryForTesting();
        ServiceLocator::instance().resetForTesting();
        QCoro::waitFor(registerServices());
        registerAuthServices(ServiceLocator::instance());
    }

    static void signInAs(AppRouter& router, const QString& username) {
        ASSERT_EQ(router.location(), QStringLiteral("/login"));
        auto* login = qobject_cast<LoginScreen*>(router.currentPage());
        ASSERT_NE(login, nullptr);
        QSignalSpy loaded(login, &LoginScreen::savedCredentialsLoaded);
        loaded.wait(500);
        login->identifierField()->clear();
        QTest::keyClicks(login->identifierField(), username);
        login->passwordField()->clear();
        QTest::keyClicks(login->passwordField(), kPassword);
        QSignalSpy finished(login, &LoginScreen::submitFinished);
        QTest::mouseClick(login->signInButton(), Qt::LeftButton);
        ASSERT_TRUE(finished.wait(8000));
        settle();
    }

    static inline std::shared_ptr<InMemorySecureStorage> storage;
    static inline std::shared_ptr<FakeConnectivity> connectivity;
    static inline std::unique_ptr<e2e::Backend> dev;
};

TEST_F(SignInRoad, ThreeRolesSignInAndARestartLandsOnTheHomeAgain) {
    startRun();
    installRouterAsRootContent();
    auto root = std::make_unique<RootApp>();
    root->show();
    AppRouter& router = routerEntry();
    ASSERT_TRUE(qobject_cast<SplashScreen*>(router.currentPage()) || router.location() != QStringLiteral("/splash"));
    EXPECT_EQ(waitToLeave(router, QStringLiteral("/splash")), QStringLiteral("/login"));

    const std::pair<const char*, const char*> roads[] = {
        {"med_rep", "/marketing/dashboard"},
        {"pharmacy", "/partner/pharmacy"},
        {"supplier@trellon.dev", "/supplier/dashboard"},
    };
    for (const auto& [username, home] : roads) {
        SCOPED_TRACE(username);
        signInAs(router, QString::fromLatin1(username));
        EXPECT_EQ(router.location(), QString::fromLatin1(home));
        EXPECT_TRUE(authEntry()->state().isAuthenticated);
        // Every write on the way was signed: a refused signature would have kept the user on the login page.
        if (QString::fromLatin1(username) != QStringLiteral("supplier@trellon.dev")) {
            // Signing out as the drawer does: the logout runs on while the login page is already shown.
            startDetached(authEntry()->logout());
            router.go(QStringLiteral("/login"));
            settle();
        }
    }
    EXPECT_EQ(storage->value(QStringLiteral("user_role")), QStringLiteral("SUPPLIER"));

    // The next run restores the stored session and never shows the login page.
    root.reset();
    startRun();
    AppRouter restarted(appRouteTable(), QStringLiteral("/splash"));
    restarted.view()->resize(1280, 720);
    restarted.view()->show();
    QStringList visited;
    QObject::connect(&restarted, &AppRouter::locationChanged, [&visited](const QString& l) { visited << l; });
    EXPECT_EQ(waitToLeave(restarted, QStringLiteral("/splash")), QStringLiteral("/supplier/dashboard"));
    EXPECT_FALSE(visited.contains(QStringLiteral("/login")));
    EXPECT_EQ(authEntry()->state().role, QStringLiteral("SUPPLIER"));
    EXPECT_EQ(authEntry()->state().user->fullName, QStringLiteral("Omar Basha"));
}

TEST_F(SignInRoad, TheDevelopmentBackendRefusesUnsignedWrites) {
    // The backend checks every write; the same body with a wrong signature is refused before any handler runs.
    DevRequest request;
    request.method = "POST";
    request.path = QStringLiteral("token/");
    request.body = R"({"username":"med_rep","password":"x"})";
    request.headers["x-timestamp"] = QByteArray::number(QDateTime::currentMSecsSinceEpoch());
    request.headers["x-request-signature"] = QByteArray(64, 'a');
    EXPECT_EQ(dev->backend().handle(request).status, 403);
    request.headers.erase("x-request-signature");
    EXPECT_EQ(dev->backend().handle(request).status, 403);
}

}  // namespace
