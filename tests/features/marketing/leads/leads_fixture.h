#pragma once

// The marketing fixture with the app's look, a role, a URL launcher that records what it opens, and helpers to
// let the event loop run.

#include "core/platform/url_launcher.h"
#include "shell/auth/auth_controller.h"
#include "tests/features/marketing/marketing_fixture.h"
#include "tests/support/ui/ui_test_env.h"

#include <QApplication>
#include <QTest>

#include <functional>

class RecordingLauncher : public UrlLauncher {
  public:
    QCoro::Task<bool> launchExternal(QUrl url) override {
        opened << url.toString(QUrl::FullyEncoded);
        co_return true;
    }
    QStringList opened;
};

inline Json richLead(const std::string& id, const std::string& stage, Json extra = Json::object()) {
    Json lead = leadJson(id, stage);
    for (auto& [key, value] : extra.items()) lead[key] = value;
    return lead;
}

inline Json pageOf(const std::vector<Json>& leads) {
    return {{"status", "success"}, {"data", Json(leads)}};
}

class LeadsTest : public MarketingTest {
  protected:
    void SetUp() override {
        MarketingTest::SetUp();
        useAppLookForTests();
        resetAuthEntryForTesting();
        UrlLauncher::install(launcher);
        service->route("GET", "marketing/campaigns/", FakeResponse::json(200, Json{{{"id", 7}, {"name", "Spring"}}}));
    }
    void TearDown() override {
        UrlLauncher::install(nullptr);
        settle();
        MarketingTest::TearDown();
        resetAuthEntryForTesting();
    }

    void signInAs(const QString& role) { async::waitFor(authEntry()->completeLogin(QStringLiteral("token"), role)); }

    static void settle(int rounds = 10) {
        for (int i = 0; i < rounds; ++i) QApplication::processEvents();
    }
    static bool waitFor(const std::function<bool()>& done, int milliseconds = 5000) {
        return QTest::qWaitFor(done, milliseconds);
    }

    // Loads page 1 of the given leads into the workspace.
    // Loads page 1 of the given leads into the workspace; later pages are empty.
    void holdLeads(const std::vector<Json>& leads) {
        servePage(leads);
        run(controller->loadLeads());
    }
    void servePage(const std::vector<Json>& leads) {
        service->route("GET", "marketing/leads/", [leads](const RecordedRequest& request) {
            const bool first = request.query.queryItemValue(QStringLiteral("page")) == QLatin1String("1");
            return FakeResponse::json(200, pageOf(first ? leads : std::vector<Json>{}));
        });
    }
    // The requests for page 1 of the leads.
    std::vector<RecordedRequest> firstPageRequests() const {
        std::vector<RecordedRequest> found;
        for (const RecordedRequest& request : service->requestsTo("GET", "marketing/leads/"))
            if (request.query.queryItemValue(QStringLiteral("page")) == QLatin1String("1")) found.push_back(request);
        return found;
    }

    std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
};
