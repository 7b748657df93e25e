// A start with a stored session against a server that takes the connection and never answers: the splash is on
// screen at once, stays while the restore waits, and the offline fallback takes the user home once the
// connection drops.
#include "core/settings/app_settings.h"
#include "core/startup/app_host.h"
#include "core/startup/register_services.h"
#include "core/startup/service_locator.h"
#include "core/storage/session_store.h"
#include "shell/auth/auth_controller.h"
#include "shell/auth/auth_services.h"
#include "shell/auth/ui/splash_screen.h"
#include "shell/notifications/notifications_controller.h"
#include "shell/router/app_router.h"
#include "shell/router/app_routes.h"
#include "tests/support/fake_connectivity.h"
#include "tests/support/in_memory_secure_storage.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(SilentServer, TheSplashIsOnScreenWithinASecondAndTheOfflineUserGoesHome) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> held;  // accepted, read, never answered
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = silent.nextPendingConnection()) {
            held << socket;
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
        }
    });

    auto storage = std::make_shared<InMemorySecureStorage>();
    storage->set(QStringLiteral("access_token"), QStringLiteral("stored-access"));
    storage->set(QStringLiteral("refresh_token"), QStringLiteral("stored-refresh"));
    storage->set(QStringLiteral("user_role"), QStringLiteral("supplier"));
    SecureStorage::install(storage);
    FakeConnectivity::install(true);
    AppSettings::instance().setForTesting(AppSettings::Key::serverOrigin,
                                          QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort()));
    AppSettings::instance().setForTesting(AppSettings::Key::signingSecret, QStringLiteral("silent-secret"));
    resetAuthEntryForTesting();
    SessionStore::instance().resetMemoryForTesting();
    ServiceLocator::instance().resetForTesting();
    QCoro::waitFor(registerServices());
    registerAuthServices(ServiceLocator::instance());

    resetFirstFrameForTesting();
    holdFirstFrame();
    QElapsedTimer clock;
    qint64 releasedAfter = -1;
    appHostHooks().firstFrameReleased = [&] { releasedAfter = clock.elapsed(); };
    clock.start();
    AppRouter router(appRouteTable(), QStringLiteral("/splash"));
    router.view()->resize(1280, 720);
    router.view()->show();

    ASSERT_TRUE(QTest::qWaitFor([&] { return releasedAfter >= 0; }, 1000)) << "no first frame within a second";
    EXPECT_LT(releasedAfter, 1000);
    EXPECT_NE(qobject_cast<SplashScreen*>(router.currentPage()), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !held.isEmpty(); }, 2000)) << "the restore never asked the server";

    // The whole sequence runs and the page waits on the restore, polling, without an error panel.
    QTest::qWait(2500);
    EXPECT_EQ(router.location(), QStringLiteral("/splash"));
    EXPECT_TRUE(authEntry()->state().isLoading);
    auto* splash = qobject_cast<SplashScreen*>(router.currentPage());
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(splash->hasError());

    // The connection drops: the restore keeps the stored user offline and the splash takes the role home.
    for (QTcpSocket* socket : held) socket->abort();
    silent.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return router.location() == QStringLiteral("/supplier/dashboard"); }, 5000))
        << router.location().toStdString();
    EXPECT_TRUE(authEntry()->state().isAuthenticated);

    appHostHooks() = AppHostHooks();
    resetNotificationsEntry();
    resetAuthEntryForTesting();
    ServiceLocator::instance().resetForTesting();
    AppSettings::instance().resetForTesting();
    FakeConnectivity::uninstall();
}

}  // namespace
