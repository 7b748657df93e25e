/*
 * Gives the partner dashboard tests a common base: a fake backend, a launcher that records links
 * instead of opening them, and a router with a start page chosen by the test. SetUp installs the
 * backend and the launcher; a test then sets its routes, opens a router if it needs screens, and
 * lets the event loop run until a condition holds. TearDown undoes this with the pages first.
 */
#pragma once

// The partner dashboards against a fresh fake REST service: the ApiClient of the locator points at it, and
// every case starts from empty entries.

#include "core/async/async_helpers.h"
#include "core/platform/url_launcher.h"
#include "features/partners/state/partner_dashboard_entries.h"
#include "shell/router/app_router.h"
#include "shell/router/route_table.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_backend_test.h"
#include "tests/support/qstring_printer.h"
#include "tests/support/ui/ui_test_env.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <functional>
#include <memory>

using Json = nlohmann::ordered_json;

// Wraps data in the success envelope that the dashboards accept; a test that needs a refusal
// writes its own reply.
inline Json partnerSuccess(Json data) { return {{"status", "success"}, {"data", std::move(data)}}; }

inline QString dashboardPath(const char* type) {
    return QStringLiteral("marketing/dashboards/") + QLatin1String(type) + QLatin1Char('/');
}

// Keeps the fully encoded form of each address and reports success, so a test can check a link
// without leaving the process.
class PartnerLinkRecorder : public UrlLauncher {
  public:
    QCoro::Task<bool> launchExternal(QUrl url) override {
        opened << url.toString(QUrl::FullyEncoded);
        co_return true;
    }
    QStringList opened;
};

class PartnerDashboardTest : public FakeBackendTest {
  protected:
    void SetUp() override {
        useAppLookForTests();
        switchLanguageForTests(QStringLiteral("en"));
        startFakeBackend(QStringLiteral("partners-test-secret"));
        UrlLauncher::install(launcher);
    }

    // The router and its pages go first, and the event loop then runs for a moment while the
    // launcher and the backend are still there for work the pages left behind.
    void TearDown() override {
        router.reset();
        settle(50);
        switchLanguageForTests(QStringLiteral("en"));
        UrlLauncher::install(nullptr);
        stopFakeBackend();
    }

    template <class T>
    T run(QCoro::Task<T> task) {
        return async::waitFor(std::move(task));
    }

    // Keeps the event loop running while it waits, so replies and timers can arrive; returns false
    // if the condition still fails after ms milliseconds.
    static bool waitUntil(const std::function<bool()>& done, int ms = 5000) { return QTest::qWaitFor(done, ms); }

    static void settle(int ms) { runEventsFor(ms); }

    // A router whose first page is made by `first`; the pages a dashboard opens are plain labels.
    AppRouter& openRouter(std::function<QWidget*()> first, QSize size = {1280, 900}) {
        RouteTable table;
        table.add(QStringLiteral("/start"), RouteFrame::window, [first](const RouteArgs&) { return first(); });
        // The name is captured by value, because the page is built later, when the loop variable
        // has gone.
        for (const char* path : {"/marketing/lead/:id", "/marketing/pipeline"}) {
            const QString name = QString::fromLatin1(path);
            table.add(name, RouteFrame::window, [name](const RouteArgs&) { return new QLabel(name); });
        }
        // Assigning here destroys the router of an earlier call, and pointers to its pages end
        // with it.
        router = std::make_unique<AppRouter>(table, QStringLiteral("/start"));
        router->view()->resize(size);
        router->view()->show();
        QCoreApplication::processEvents();
        return *router;
    }

    std::shared_ptr<PartnerLinkRecorder> launcher = std::make_shared<PartnerLinkRecorder>();
    std::unique_ptr<AppRouter> router;
};
