#pragma once

// The outreach and dossier holders against a fresh fake REST service: the ServiceLocator's ApiClient points at
// it, the keyring is in memory, URL launches are recorded, and the workspace starts anew per case.

#include "features/marketing/state/marketing_workspace_entry.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_backend_test.h"
#include "tests/support/qstring_printer.h"
#include "tests/support/recording_url_launcher.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

class OutreachTest : public FakeBackendTest {
  protected:
    void SetUp() override {
        startFakeBackend(QStringLiteral("outreach-test-secret"));
        UrlLauncher::install(launcher);
        resetMarketingWorkspaceEntryForTesting();
    }

    void TearDown() override {
        // Lets retired holders' last replies land before the service goes.
        QCoreApplication::processEvents();
        resetMarketingWorkspaceEntryForTesting();
        stopFakeBackend();
        UrlLauncher::install(nullptr);
    }

    // Runs the event loop until the condition holds; the limit only ends a test that would wait for ever, so it is
    // generous enough for a busy machine.
    bool settle(const std::function<bool()>& done) { return runEventsUntil(done, 15000); }

    // Runs the event loop for a while, for requests that must not be sent.
    void spin(int milliseconds = 150) { runEventsFor(milliseconds, 10); }

    size_t count(const char* method, const QString& path) const { return service->requestsTo(method, path).size(); }

    std::shared_ptr<RecordingUrlLauncher> launcher = std::make_shared<RecordingUrlLauncher>();
};

inline const QString kFollowUpPath = QStringLiteral("marketing/users/follow-up/");

inline Json followUpUserJson(qint64 id, const char* name, const char* role = "SURGEON") {
    return {{"id", id},       {"full_name", name},  {"phone_code", "+967"}, {"phone_number", "77 123-4567"},
            {"role", role},   {"role_display", role}, {"is_active", true},  {"date_joined", "2026-03-05"}};
}

inline Json followUpPage(Json users, bool hasMore = false, Json kpis = Json::object()) {
    return {{"status", "success"}, {"data", {{"users", std::move(users)}, {"kpis", std::move(kpis)}, {"has_more", hasMore}}}};
}

inline Json followUpUsers(qint64 first, int count) {
    Json users = Json::array();
    for (int i = 0; i < count; ++i) users.push_back(followUpUserJson(first + i, "User"));
    return users;
}
