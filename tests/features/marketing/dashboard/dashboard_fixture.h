/*
 * Builds sample activity and directive records and gives the three workspace requests default
 * replies, so that a test replaces just the routes it cares about. A test signs in, opens a router
 * on its first page, then waits on a condition or pumps events. The session, the notifications
 * entry and the language are shared between tests, so they are put back after the router has gone.
 */
#pragma once

// The marketing workspace against the fake REST service, a signed-in session, and the routes the Command Center
// opens, so that its screens and sheets run against the real controller.

#include "shell/auth/auth_controller.h"
#include "shell/notifications/notifications_controller.h"
#include "shell/router/app_router.h"
#include "tests/features/marketing/marketing_fixture.h"
#include "tests/support/ui/ui_test_env.h"

#include <QLabel>
#include <QTest>

#include <functional>
#include <memory>

// The day comes from the id and stays one digit long: 71 % 9 + 1 gives "2024-05-09", 72 gives
// "2024-05-01". A null `rep` leaves out rep_details altogether, which the feed shows as "Rep".
inline Json activityJson(qint64 id, const char* notes, const char* rep = "Amal Saleh") {
    Json record = {{"id", id}, {"scheduled_date", "2024-05-0" + std::to_string(id % 9 + 1)}, {"notes", notes}};
    if (rep) record["rep_details"] = {{"id", 3}, {"username", "amal"}, {"full_name", rep}};
    return record;
}

inline Json directiveJson(qint64 id, const char* priority, bool acknowledged) {
    return {{"id", id},
            {"title", "Directive " + std::to_string(id)},
            {"instructions", "Visit every Class A clinic before Thursday and log the GPS check-ins of each one."},
            {"priority", priority},
            {"sender_name", "Regional Supervisor"},
            {"target_rep_name", "Broadcast"},
            {"is_acknowledged", acknowledged}};
}

class DashboardTest : public MarketingTest {
  protected:
    void SetUp() override {
        MarketingTest::SetUp();
        useAppLookForTests();
        resetAuthEntryForTesting();
        // These figures, 62 / 100 and 3 / 5, are also what a test expects to remain on screen
        // after a later dashboard load fails.
        service->route("GET", "marketing/dashboard/",
                       FakeResponse::json(200, {{"status", "success"},
                                                {"data",
                                                 {{"kpis",
                                                   {{"visits_done", 62},
                                                    {"target_visits", 100},
                                                    {"conversions", 3},
                                                    {"target_conversions", 5}}}}}}));
        service->route("GET", "marketing/directives/dispatch/",
                       FakeResponse::json(200, {{"status", "success"}, {"directives", Json::array()}}));
        service->route("GET", "marketing/leads/", FakeResponse::json(200, leadsPage({})));
    }

    void TearDown() override {
        // The router goes first and queued events run, so that no page is still open when the
        // session and the notifications entry it works with are reset.
        router.reset();
        settle();
        resetNotificationsEntry();
        resetAuthEntryForTesting();
        switchLanguageForTests(QStringLiteral("en"));
        MarketingTest::TearDown();
    }

    void signIn(const QString& role, const char* fullName = "Amal Saleh") {
        // Blocks until the login has completed, so the role and name are in place before a page is
        // opened.
        async::waitFor(authEntry()->completeLogin(QStringLiteral("token-") + role, role,
                                                  Json{{"id", 5}, {"username", "user"}, {"full_name", fullName},
                                                       {"role", role.toStdString()}}));
    }

    static void settle(int rounds = 6) {
        // Repeated passes let work queued by one pass run in the next. It waits for no reply; use
        // waitFor for that.
        for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
    }
    static bool waitFor(const std::function<bool()>& done, int ms = 5000) { return QTest::qWaitFor(done, ms); }

    // A router whose first page is made by `first`; the pages the dashboard opens are plain labels.
    AppRouter& openRouter(std::function<QWidget*()> first, QSize size = {1280, 900}) {
        RouteTable table;
        // `first` is captured by value because the router calls the factory later, through its own
        // copy of the table.
        table.add(QStringLiteral("/start"), RouteFrame::window, [first](const RouteArgs&) { return first(); });
        for (const char* path : {"/marketing/lead/:id", "/marketing/pipeline", "/supervisor/intelligence"}) {
            const QString name = QString::fromLatin1(path);
            table.add(name, RouteFrame::window, [name](const RouteArgs&) { return new QLabel(name); });
        }
        router = std::make_unique<AppRouter>(table, QStringLiteral("/start"));
        router->view()->resize(size);
        router->view()->show();
        settle();
        return *router;
    }

    // The workspace's own requests, in the order sent (the bell's notification requests left out).
    QStringList workspacePaths() const {
        QStringList paths;
        // Tests compare this list and its size exactly, so one stray notification request would
        // break them.
        for (const auto& r : service->requests())
            if (!r.path.contains(QLatin1String("notifications"))) paths << r.path;
        return paths;
    }

    std::unique_ptr<AppRouter> router;
};
