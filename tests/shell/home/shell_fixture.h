/*
 * Puts process-wide state in a known condition around each widget test and takes it down again.
 * SetUp clears the shared entries first, then registers a client aimed at the fake service, and
 * only then builds the router and window, so pages opened later find their services ready. A test
 * signs in, adds its own replies to the service, navigates through the router, then drains events
 * or waits for a reply. TearDown removes the widgets before the controllers and the locator.
 */
#pragma once

#include "core/network/api_client.h"
#include "core/startup/service_locator.h"
#include "core/storage/session_store.h"
#include "shell/auth/auth_controller.h"
#include "shell/home/home_shell.h"
#include "shell/home/workspace_badge_controller.h"
#include "shell/notifications/notifications_center_screen.h"
#include "shell/notifications/notifications_controller.h"
#include "shell/router/app_router.h"
#include "tests/shell/notifications/notifications_support.h"
#include "tests/support/ui/ui_test_env.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

// A page that only names its location.
inline QWidget* namedPage(const RouteArgs& args) {
    auto* page = new QLabel(args.location);
    // The label's text holds the full location and its object name the path, so a test can tell
    // pages apart by either.
    page->setObjectName(QStringLiteral("Page:") + args.path);
    return page;
}

// A signed-in app in a window: the fake REST service behind the registered ApiClient, a router over a small
// table of shell and window routes framed by HomeShell, and manual poll timers.
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        storage = installFreshStorage();
        useAppLookForTests();
        switchLanguageForTests(QStringLiteral("en"));
        ServiceLocator::instance().resetForTesting();
        resetAuthEntryForTesting();
        resetNotificationsEntry();
        resetWorkspaceBadgeEntry();
        client = makeTestClient(service);
        // The lambda keeps its own shared pointer, so the locator holds the client without
        // reaching back into the fixture.
        ServiceLocator::instance().registerLazy<ApiClient>([c = client] { return c; });
        // The factory captures this, which is why TearDown clears it before the fixture goes away.
        setNotificationsPollTimerFactory([this] {
            auto timer = std::make_unique<ManualPollTimer>();
            lastTimer = timer.get();
            return timer;
        });
        // An empty list is the default reply; a test that needs rows routes the same path again
        // before opening the centre.
        service.route("GET", "marketing/notifications/", FakeResponse::json(200, pageJson({}, 0, false)));
        installHomeShellFrame();

        RouteTable table;
        for (const char* path : {"/login", "/profile/edit"}) table.add(path, RouteFrame::window, namedPage);
        table.add("/notifications", RouteFrame::window, [](const RouteArgs&) { return new NotificationsCenterScreen; });
        for (const char* path : {"/marketing/dashboard", "/marketing/pipeline", "/marketing/routing",
                                 "/marketing/inventory", "/marketing/users/follow-up", "/marketing/performance",
                                 "/marketing/lead/:id", "/supplier/team", "/supplier/dashboard", "/b2b/catalog",
                                 "/partner/laboratory", "/partner/pharmacy", "/b2b/network", "/supplier/procurement"})
            table.add(path, RouteFrame::shell, namedPage);
        router = std::make_unique<AppRouter>(table, QStringLiteral("/login"));
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(router->view());
        window->resize(1100, 760);
        window->show();
        QApplication::processEvents();
    }

    void TearDown() override {
        // The layout made the router's view a child of the window, so the widgets go here while
        // the router still exists.
        window.reset();
        router.reset();
        resetNotificationsEntry();
        resetWorkspaceBadgeEntry();
        setNotificationsPollTimerFactory(nullptr);
        resetAuthEntryForTesting();
        ServiceLocator::instance().resetForTesting();
        switchLanguageForTests(QStringLiteral("en"));
    }

    void signIn(const QString& role, nlohmann::ordered_json profile = {}) {
        // An omitted profile arrives as JSON null, which the default {} builds; an object that is
        // passed in is used unchanged.
        if (profile.is_null()) {
            profile = {{"id", 7}, {"username", "amal"}, {"role", role.toStdString()}, {"full_name", "Amal Saeed"},
                       {"partner_name", "Saba Pharmacy"}};
        }
        QCoro::waitFor(authEntry()->completeLogin(QStringLiteral("access-1"), role, profile, QStringLiteral("refresh-1")));
    }

    HomeShell* shell() const {
        // Looked up on each call, so the result follows navigation.
        QWidget* page = router->currentPage();
        return HomeShell::of(page);
    }

    void settle() {
        // Handling one event can post another, hence several passes. This does not wait for time
        // to pass, so delayed replies need qWaitFor.
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }

    FakeRestService service;
    std::shared_ptr<InMemorySecureStorage> storage;
    std::shared_ptr<ApiClient> client;
    // Not owned: it points at the timer from the latest factory call and stays null until a
    // controller is built.
    ManualPollTimer* lastTimer = nullptr;
    std::unique_ptr<AppRouter> router;
    std::unique_ptr<QWidget> window;
};
