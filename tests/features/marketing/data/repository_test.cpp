/*
 * Runs the marketing repository against a fake service and checks both sides of each call: the
 * request that goes out and what becomes of the reply. The first three tests are tables whose rows
 * hold a call as a function; a loop sets the route, runs the call and looks at the recorded
 * request or at the failure it ended in. The others walk through replies that are accepted despite
 * odd forms, and through calls that must stop before sending. Together they separate three
 * outcomes of a poor reply: an exception, an empty result and a plain false.
 */
#include "core/network/api_failure.h"
#include "tests/features/marketing/marketing_fixture.h"

#include <functional>

namespace {

// Turns a task of any result type into one without a result, so that calls with different results
// fit the single Call signature. The task is taken by value and lives in this coroutine until it
// is done. An exception from it passes through the co_await to the caller.
template <class T>
QCoro::Task<void> discard(QCoro::Task<T> task) {
    co_await std::move(task);
}

using Call = std::function<QCoro::Task<void>(MarketingRepository&)>;

class MarketingRepositoryTest : public MarketingTest {
  protected:
    // Runs the call and returns what it threw, mapped to an ApiFailure, so that tests can compare
    // kind and message. A call that succeeds is itself reported as a test failure.
    ApiFailure failureOf(const Call& call) {
        try {
            run(call(*repository));
            ADD_FAILURE() << "expected a failure";
        } catch (...) {
            return mapApiFailure(std::current_exception());
        }
        // Reached only when nothing was thrown. The unknown kind could satisfy a later check for
        // that kind, so it is the ADD_FAILURE above that makes the test fail.
        return ApiFailure(ErrorType::unknown, QString());
    }
};

// Default reply for the request table. It carries a success status, an object as data and a
// comment object, enough for the calls there that don't bring a reply of their own. The supplier
// call needs a list as data and so has its own.
const Json kGenericSuccess = {{"status", "success"}, {"data", Json::object()}, {"comment", {{"id", 1}}}};

}  // namespace

TEST_F(MarketingRepositoryTest, EveryRequestGoesToItsPathWithItsBodyOrQuery) {
    struct Case {
        const char* method;
        // As it reaches the service: ids percent-encoded as one segment.
        const char* path;
        Call call;
        // Null means that the request must have no body at all, not that it sends a JSON null.
        Json body = nullptr;
        // Compared in full and in this order. A row without a query expects that none is sent.
        std::vector<std::pair<const char*, const char*>> query = {};
        // Creating a lead needs 201 here, as other codes such as 202 are refused for it.
        int status = 200;
        Json reply = kGenericSuccess;
    };
    const Json campaignFields = {{"name", "Spring"}, {"budget_allocated", 1500.5}};
    const Json leadFields = {{"lead_type", "CLINIC"}, {"facility_name", "Al-Noor"}};
    // The null is meant to be sent. The body is compared with this very object, so dropping the
    // key would fail the row.
    const Json application = {{"full_name", "Sara"}, {"governorate_id", nullptr}};
    // Some rows capture the field objects above by reference, so those must be declared before the
    // table and outlive the loop. They serve both as argument and as expected body, which shows
    // that the fields are passed on unchanged.
    const std::vector<Case> cases = {
        {"GET", "marketing/campaigns/", [](auto& r) { return discard(r.fetchCampaigns()); }},
        {"POST", "marketing/campaigns/", [&](auto& r) { return discard(r.createCampaign(campaignFields)); },
         campaignFields},
        {"GET", "marketing/campaigns/5/analytics/", [](auto& r) { return discard(r.fetchCampaignAnalytics(5)); }},
        {"DELETE", "marketing/campaigns/5/", [](auto& r) { return discard(r.deleteCampaign(5)); }},
        {"GET",
         "marketing/campaigns/available_suppliers/",
         [](auto& r) { return discard(r.fetchAvailableSuppliers()); },
         nullptr,
         {},
         200,
         Json{{"status", "success"}, {"data", Json::array()}}},
        {"POST", "marketing/campaigns/5/intelligent_import/",
         [](auto& r) {
             // In a body the region stays the number 4. The same kind of value becomes text when
             // it goes into a query.
             return discard(r.importTargetsToCampaign(5, {{"lead_type", "CLINIC"}, {"region", 4}}));
         },
         Json{{"lead_type", "CLINIC"}, {"region", 4}}},
        {"GET",
         "marketing/leads/",
         [](auto& r) {
             // The number 2 must arrive as page=2, and class comes after page as in the argument.
             return discard(r.fetchLeads({{"page", 2}, {"class", "A"}}));
         },
         nullptr,
         {{"page", "2"}, {"class", "A"}}},
        {"POST", "marketing/leads/", [&](auto& r) { return discard(r.createLead(leadFields)); }, leadFields, {}, 201},
        {"GET",
         "marketing/leads/count-preview/",
         [](auto& r) {
             return discard(r.fetchLeadCountPreview({{"governorate", 3}}));
         },
         nullptr,
         {{"governorate", "3"}}},
        {"POST", "marketing/leads/a%2Fb%3Fc/update-stage/",
         [](auto& r) { return discard(r.updateLeadStage(QStringLiteral("a/b?c"), QStringLiteral("won"))); },
         Json{{"new_stage", "won"}}},
        {"DELETE", "marketing/leads/a%2Fb%3Fc/",
         [](auto& r) { return discard(r.deleteLead(QStringLiteral("a/b?c"))); }},
        {"POST", "marketing/leads/x%2F..%2Fadmin/convert_to_node/",
         [](auto& r) {
             // The slashes in the id are encoded, so it stays one path segment. Left as they are,
             // the two dots would be a segment of their own and lead to a different path.
             return discard(r.convertLeadToNode(QStringLiteral("x/../admin"), {{"subdomain", "noor"}}));
         },
         Json{{"subdomain", "noor"}}},
        {"DELETE", "marketing/activities/9/", [](auto& r) { return discard(r.deleteActivity(9)); }},
        {"GET", "marketing/dashboard/", [](auto& r) { return discard(r.fetchDashboard()); }},
        {"GET",
         "marketing/routing/optimize/",
         [](auto& r) {
             return discard(r.optimizeRoute({{"campaign", 2}}));
         },
         nullptr,
         {{"campaign", "2"}}},
        {"GET", "marketing/inventory/", [](auto& r) { return discard(r.fetchInventory()); }},
        {"GET", "marketing/sample-requests/", [](auto& r) { return discard(r.fetchSampleRequests()); }},
        {"GET",
         "marketing/audience/drilldown/",
         [](auto& r) { return discard(r.fetchAudienceDrilldown(QStringLiteral("clinics"), QString())); },
         nullptr,
         {{"type", "clinics"}}},
        {"GET",
         "marketing/audience/drilldown/",
         [](auto& r) { return discard(r.fetchAudienceDrilldown(QStringLiteral("doctors"), QStringLiteral("noor"))); },
         nullptr,
         {{"type", "doctors"}, {"q", "noor"}}},
        {"GET",
         "marketing/supervisor/intelligence/",
         [](auto& r) {
             return discard(r.fetchSupervisorIntelligence({{"region", 4}}));
         },
         nullptr,
         {{"region", "4"}}},
        {"GET", "marketing/directives/dispatch/", [](auto& r) { return discard(r.fetchDirectives()); }},
        {"POST", "marketing/directives/dispatch/",
         [](auto& r) {
             // The three texts are title, instructions and priority in that order. As they share a
             // type, a swap would compile, and only the body below would show it.
             return discard(
                 r.dispatchDirective(QStringLiteral("Visit"), QStringLiteral("Today"), QStringLiteral("HIGH")));
         },
         Json{{"title", "Visit"}, {"instructions", "Today"}, {"priority", "HIGH"}}},
        {"POST", "marketing/directives/3/acknowledge/", [](auto& r) { return discard(r.acknowledgeDirective(3)); }},
        {"GET", "marketing/activity/8/discussion/", [](auto& r) { return discard(r.fetchComments(8)); }},
        {"POST", "marketing/activity/8/discussion/",
         [](auto& r) { return discard(r.postComment(8, QStringLiteral("hi"), true)); },
         Json{{"message", "hi"}, {"is_directive", true}}},
        {"POST", "marketing/ambassador/apply/",
         [&](auto& r) { return discard(r.submitAmbassadorApplication(application)); }, application},
        {"GET", "marketing/ambassador/metrics/", [](auto& r) { return discard(r.fetchAmbassadorMetrics()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        // Routes and requests of the row before are dropped, so an old route can't answer for a
        // wrong path and the count below covers this call alone.
        service->clearRoutes();
        service->clearRequests();
        service->route(c.method, QString::fromLatin1(c.path), FakeResponse::json(c.status, c.reply));
        run(c.call(*repository));
        // Stops the test if nothing or too much was sent, since the checks below look at the last
        // request only.
        ASSERT_EQ(service->requests().size(), 1u);
        const RecordedRequest& sent = service->lastRequest();
        EXPECT_EQ(sent.method, QByteArray(c.method));
        // Routes are registered without the /api/ prefix, but the recorded path has it.
        EXPECT_EQ(sent.path, QStringLiteral("/api/") + QString::fromLatin1(c.path));
        // The method doesn't decide this: acknowledging a directive is a POST and still sends no
        // body.
        if (c.body.is_null()) {
            EXPECT_TRUE(sent.body.isEmpty()) << sent.body.toStdString();
        } else {
            EXPECT_EQ(sent.json(), c.body);
        }
        // Built as a list because the comparison covers order and number of items. For the
        // drilldown with an empty search it holds only the type, so sending an empty q would fail.
        QList<std::pair<QString, QString>> expectedQuery;
        for (const auto& [key, value] : c.query)
            expectedQuery.append({QString::fromUtf8(key), QString::fromUtf8(value)});
        EXPECT_EQ(sent.query.queryItems(), expectedQuery);
    }
}

// The replies here are refused by the repository itself, apart from the last row. Their text is
// the fixed prefix, then the server's message if there is one, or else the fallback of that call.
TEST_F(MarketingRepositoryTest, RefusalsCarryTheServersMessageOrTheFallback) {
    struct Case {
        const char* method;
        const char* path;
        Call call;
        FakeResponse reply;
        const char* message;
    };
    // Every reply but the last has a 2xx code, so the code alone doesn't make a success.
    // Converting a lead is refused at 202 even with status success, and a stage update with status
    // failed isn't rescued by the text "true" as its success value.
    const std::vector<Case> cases = {
        {"POST", "marketing/leads/",
         [](auto& r) {
             // A text under detail is not used as the message, so the fallback appears.
             return discard(r.createLead({{"phy_name", "X"}}));
         },
         FakeResponse::json(202, {{"detail", "queued"}}),
         "Unexpected Runtime Error: Exception: Failed to create lead target."},
        {"POST", "marketing/leads/",
         [](auto& r) {
             // The same code as in the row before, but now with a message, which wins over the
             // fallback.
             return discard(r.createLead({{"phy_name", "X"}}));
         },
         FakeResponse::json(202, {{"message", "Duplicate phone"}}),
         "Unexpected Runtime Error: Exception: Duplicate phone"},
        {"GET", "marketing/dashboard/", [](auto& r) { return discard(r.fetchDashboard()); },
         FakeResponse::json(200, {{"status", "error"}, {"message", "Quota exceeded"}}),
         "Unexpected Runtime Error: Exception: Quota exceeded"},
        {"GET", "marketing/dashboard/", [](auto& r) { return discard(r.fetchDashboard()); },
         FakeResponse::json(200, {{"status", "error"}}),
         "Unexpected Runtime Error: Exception: Failed to load dashboard metrics"},
        {"GET", "marketing/campaigns/4/analytics/", [](auto& r) { return discard(r.fetchCampaignAnalytics(4)); },
         FakeResponse::empty(200), "Unexpected Runtime Error: Exception: Failed to load campaign analytics"},
        {"POST", "marketing/campaigns/",
         [](auto& r) {
             // An answer of 204 doesn't count as a created campaign, though deleting a lead
             // accepts that code.
             return discard(r.createCampaign({{"name", "X"}}));
         },
         FakeResponse::json(204, Json::object()), "Unexpected Runtime Error: Exception: Failed to create campaign."},
        {"POST", "marketing/leads/7/update-stage/",
         [](auto& r) { return discard(r.updateLeadStage(QStringLiteral("7"), QStringLiteral("won"))); },
         FakeResponse::json(200, {{"status", "failed"}, {"success", "true"}}),
         "Unexpected Runtime Error: Exception: Failed to update pipeline stage"},
        {"POST", "marketing/leads/7/convert_to_node/",
         [](auto& r) { return discard(r.convertLeadToNode(QStringLiteral("7"), Json::object())); },
         FakeResponse::json(202, {{"status", "success"}}), "Unexpected Runtime Error: Exception: Provisioning failed."},
        {"POST", "marketing/activity/8/discussion/",
         [](auto& r) { return discard(r.postComment(8, QStringLiteral("hi"), false)); },
         FakeResponse::json(200, {{"status", "error"}}), "Unexpected Runtime Error: Exception: Failed to post comment"},
        {"GET", "marketing/supervisor/intelligence/",
         [](auto& r) { return discard(r.fetchSupervisorIntelligence(Json::object())); },
         FakeResponse::json(200, {{"status", "error"}}),
         "Unexpected Runtime Error: Exception: Failed to retrieve territory metrics"},
        {"POST", "marketing/ambassador/apply/",
         [](auto& r) { return discard(r.submitAmbassadorApplication(Json::object())); },
         FakeResponse::json(200, {{"status", "error"}, {"message", "Already applied"}}),
         "Unexpected Runtime Error: Exception: Already applied"},
        // Refused by the HTTP layer before any rule: its own text.
        {"GET", "marketing/campaigns/", [](auto& r) { return discard(r.fetchCampaigns()); },
         FakeResponse::json(500, {{"message", "boom"}}), "[HTTP 500] boom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path + " -> " + c.message);
        service->clearRoutes();
        service->route(c.method, QString::fromLatin1(c.path), c.reply);
        // The whole message is compared, prefix included, so a change of wording in the repository
        // or in the failure mapping shows up here.
        EXPECT_EQ(failureOf(c.call).message(), QString::fromUtf8(c.message));
    }
}

// All these replies come with code 200, and those with a status say success. What fails is the
// reading of their content, which must end in a failure and not in a partly filled result.
TEST_F(MarketingRepositoryTest, RepliesOfTheWrongShapeFailAsUnknown) {
    struct Case {
        const char* path;
        Call call;
        Json reply;
    };
    // Each row spoils one place: a number among the campaigns, a list or a number where data
    // should be a map, a bare text as supplier, an object in place of the waypoint list, a text as
    // flag. A single bad element fails the whole reply; it isn't skipped.
    const std::vector<Case> cases = {
        {"marketing/campaigns/", [](auto& r) { return discard(r.fetchCampaigns()); }, Json{{{"id", 1}}, 2}},
        {"marketing/campaigns/4/analytics/", [](auto& r) { return discard(r.fetchCampaignAnalytics(4)); },
         Json{{"status", "success"}, {"data", Json::array()}}},
        {"marketing/campaigns/available_suppliers/", [](auto& r) { return discard(r.fetchAvailableSuppliers()); },
         Json{{"status", "success"}, {"data", {"Acme"}}}},
        {"marketing/routing/optimize/", [](auto& r) { return discard(r.optimizeRoute(Json::object())); },
         Json{{"data", {{"optimized_waypoints", {{"id", 1}}}}}}},
        {"marketing/audience/drilldown/",
         [](auto& r) { return discard(r.fetchAudienceDrilldown(QStringLiteral("clinics"))); }, Json::array()},
        {"marketing/directives/dispatch/", [](auto& r) { return discard(r.fetchDirectives()); },
         Json{{"status", "success"}, {"directives", {{{"is_acknowledged", "yes"}}}}}},
        {"marketing/inventory/", [](auto& r) { return discard(r.fetchInventory()); },
         Json{{{"id", 1}, {"collateral_details", "Pens"}}}},
        {"marketing/ambassador/metrics/", [](auto& r) { return discard(r.fetchAmbassadorMetrics()); },
         Json{{"status", "success"}, {"data", 12}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        service->clearRoutes();
        service->route("GET", QString::fromLatin1(c.path), FakeResponse::json(200, c.reply));
        const ApiFailure failure = failureOf(c.call);
        EXPECT_EQ(failure.kind(), ErrorType::unknown);
        // Only the prefix is fixed. The text after it is left open and printed if the check fails.
        EXPECT_TRUE(failure.message().startsWith("Unexpected Runtime Error: ")) << failure.message().toStdString();
    }
}

TEST_F(MarketingRepositoryTest, LenientRulesAcceptWhatTheyShould) {
    // The list may sit under data.results as well as directly under data.
    service->route(
        "GET", "marketing/campaigns/",
        FakeResponse::json(200, {{"status", "success"}, {"data", {{"results", {{{"id", 3}, {"name", "A"}}}}}}}));
    const QList<Campaign> campaigns = run(repository->fetchCampaigns());
    ASSERT_EQ(campaigns.size(), 1);
    EXPECT_EQ(campaigns[0].name, "A");

    // The new route for the same path has to take over from the one above; the blocks below rely
    // on this as well. An error status gives an empty list here, while the dashboard call turns
    // the same body into an exception.
    service->route("GET", "marketing/campaigns/", FakeResponse::json(200, {{"status", "error"}}));
    EXPECT_TRUE(run(repository->fetchCampaigns()).isEmpty());

    // The lead comes bare, without status or data around it, and is read from the top level.
    service->route("POST", "marketing/leads/", FakeResponse::json(201, leadJson("L9")));
    EXPECT_EQ(run(repository->createLead(Json::object())).id, "L9");

    // A success value of true is enough without a status. It has to be the JSON value, as the
    // refusal table shows with the text "true".
    service->route("POST", "marketing/leads/7/update-stage/", FakeResponse::json(200, {{"success", true}}));
    EXPECT_NO_THROW(run(repository->updateLeadStage(QStringLiteral("7"), QStringLiteral("demo"))));

    // The import reports its outcome as a bool and doesn't throw for these replies. The text
    // "true" and a missing body both give false; only the JSON value true gives true.
    service->route("POST", "marketing/campaigns/2/intelligent_import/", FakeResponse::json(200, {{"success", "true"}}));
    EXPECT_FALSE(run(repository->importTargetsToCampaign(2, Json::object())));
    service->route("POST", "marketing/campaigns/2/intelligent_import/", FakeResponse::empty(200));
    EXPECT_FALSE(run(repository->importTargetsToCampaign(2, Json::object())));
    service->route("POST", "marketing/campaigns/2/intelligent_import/", FakeResponse::json(200, {{"success", true}}));
    EXPECT_TRUE(run(repository->importTargetsToCampaign(2, Json::object())));

    // A reply without a body becomes a preview with both counts at 0, so callers find the two keys
    // in this case too.
    service->route("GET", "marketing/leads/count-preview/", FakeResponse::empty(200));
    EXPECT_EQ(run(repository->fetchLeadCountPreview(Json::object())), (Json{{"count", 0}, {"hot_leads_count", 0}}));

    // Success without data is an empty list. In the next reply data does hold a row, but the error
    // status makes it count for nothing.
    service->route("GET", "marketing/campaigns/available_suppliers/", FakeResponse::json(200, {{"status", "success"}}));
    EXPECT_TRUE(run(repository->fetchAvailableSuppliers()).isEmpty());
    service->route("GET", "marketing/campaigns/available_suppliers/",
                   FakeResponse::json(200, {{"status", "error"}, {"data", {{{"id", 1}}}}}));
    EXPECT_TRUE(run(repository->fetchAvailableSuppliers()).isEmpty());

    // A deletion is done with an empty 204; no body is needed to confirm it.
    service->route("DELETE", "marketing/leads/7/", FakeResponse::empty(204));
    EXPECT_NO_THROW(run(repository->deleteLead(QStringLiteral("7"))));

    // The audience rows come from the top-level "results", not from "data".
    service->route(
        "GET", "marketing/audience/drilldown/",
        FakeResponse::json(200, {{"status", "success"}, {"data", {{{"name", "D"}}}}, {"results", {{{"name", "R"}}}}}));
    const QList<FacilitySummary> rows = run(repository->fetchAudienceDrilldown(QStringLiteral("clinics")));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].name, "R");

    // Directives and discussions give an empty list for a reply that is no success.
    service->route("GET", "marketing/directives/dispatch/", FakeResponse::json(200, {{"status", "error"}}));
    EXPECT_TRUE(run(repository->fetchDirectives()).isEmpty());
    // An empty body with code 200 doesn't confirm anything, so the answer is false, without an
    // exception.
    service->route("POST", "marketing/directives/3/acknowledge/", FakeResponse::empty(200));
    EXPECT_FALSE(run(repository->acknowledgeDirective(3)));
}

// The id is checked before a request is built, since an empty one would leave a path without its
// lead segment. The failure is of the validation kind, unlike the refusals of a server reply.
TEST_F(MarketingRepositoryTest, AnEmptyLeadIdSendsNothing) {
    EXPECT_EQ(failureOf([](auto& r) { return discard(r.deleteLead(QString())); }).kind(), ErrorType::validation);
    EXPECT_EQ(failureOf([](auto& r) { return discard(r.updateLeadStage(QString(), QStringLiteral("won"))); }).kind(),
              ErrorType::validation);
    // One check after both calls is enough, as the recorded requests would add up.
    EXPECT_TRUE(service->requests().empty());
}
