#pragma once

// The team feed against a fresh fake REST service: the ServiceLocator's ApiClient points at it, the keyring is
// in memory, URL launches are recorded, and the marketing workspace starts anew per case.

#include "core/async/async_helpers.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "shell/auth/auth_controller.h"
#include "shell/notifications/notifications_controller.h"
#include "shell/router/app_router.h"
#include "shell/router/route_table.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_backend_test.h"
#include "tests/support/qstring_printer.h"
#include "tests/support/recording_url_launcher.h"
#include "tests/support/ui/ui_test_env.h"

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

using FeedJson = nlohmann::ordered_json;

class FeedTest : public FakeBackendTest {
  protected:
    void SetUp() override {
        startFakeBackend(QStringLiteral("feed-test-secret"));
        UrlLauncher::install(launcher);
        resetMarketingWorkspaceEntryForTesting();
    }

    void TearDown() override {
        resetMarketingWorkspaceEntryForTesting();
        stopFakeBackend();
        UrlLauncher::install(nullptr);
    }

    // Runs the event loop until the condition holds or three seconds pass.
    bool settle(const std::function<bool()>& done) { return runEventsUntil(done, 3000); }
    void spin(int milliseconds) { runEventsFor(milliseconds); }

    std::vector<RecordedRequest> pageRequests() const {
        return service->requestsTo("GET", QStringLiteral("marketing/team/activities/"));
    }

    std::shared_ptr<RecordingUrlLauncher> launcher = std::make_shared<RecordingUrlLauncher>();
};

// One activity as the server sends it.
inline FeedJson feedActivity(qint64 id, FeedJson extra = FeedJson::object()) {
    FeedJson activity = {{"id", id},
                         {"lead", "L" + std::to_string(id)},
                         {"rep_details", {{"id", 7}, {"username", "rep.ali"}, {"full_name", "Ali Saleh"}}},
                         {"lead_name", "Dr. Noor"},
                         {"lead_facility", "Al-Noor Clinic"},
                         {"status", "completed"},
                         {"scheduled_date", "2026-03-05T14:30:00Z"},
                         {"notes", "Samples left."},
                         {"manager_feedback", ""},
                         {"is_gps_verified", true}};
    for (auto it = extra.begin(); it != extra.end(); ++it) activity[it.key()] = it.value();
    return activity;
}

// A page envelope with activities firstId.. (count of them).
inline FeedJson feedPage(qint64 firstId, int count, bool hasMore, FeedJson kpis = FeedJson::object()) {
    FeedJson activities = FeedJson::array();
    for (int i = 0; i < count; ++i) activities.push_back(feedActivity(firstId + i));
    return {{"status", "success"},
            {"data", {{"kpis", std::move(kpis)}, {"activities", std::move(activities)}, {"has_more", hasMore}}}};
}

// The screens and sheets under a router, signed in with a role, in the app's look.
class FeedUiTest : public FeedTest {
  protected:
    void SetUp() override {
        FeedTest::SetUp();
        useAppLookForTests();
        switchLanguageForTests(QStringLiteral("en"));
        resetAuthEntryForTesting();
        service->route("GET", QStringLiteral("notifications/"), FakeResponse::json(200, FeedJson::array()));
    }
    void TearDown() override {
        router.reset();
        for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
        resetNotificationsEntry();
        resetAuthEntryForTesting();
        switchLanguageForTests(QStringLiteral("en"));
        FeedTest::TearDown();
    }

    void signInAs(const QString& role) {
        async::waitFor(authEntry()->completeLogin(
            QStringLiteral("token-") + role, role,
            FeedJson{{"id", 5}, {"username", "lead.user"}, {"full_name", "Huda Qasem"}, {"role", role.toStdString()}}));
    }

    // A router whose first page is made by `first`; a lead opens as a plain label.
    AppRouter& openRouter(std::function<QWidget*()> first, QSize size = {1280, 900}) {
        RouteTable table;
        table.add(QStringLiteral("/start"), RouteFrame::window, [first](const RouteArgs&) { return first(); });
        table.add(QStringLiteral("/marketing/lead/:id"), RouteFrame::window,
                  [](const RouteArgs&) { return new QLabel(QStringLiteral("lead")); });
        router = std::make_unique<AppRouter>(table, QStringLiteral("/start"));
        router->view()->resize(size);
        router->view()->show();
        for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
        return *router;
    }

    std::unique_ptr<AppRouter> router;
};
