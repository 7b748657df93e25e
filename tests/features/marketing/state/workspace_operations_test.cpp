/*
 * Runs the marketing workspace controller's operations against a fake HTTP service and checks the
 * answer, the requests sent and the states published along the way. A case routes replies by
 * method and path, drives the returned coroutine to its end with run, then reads published for the
 * states in between and state() for the last one. Tables of cases cover the rules that loads and
 * actions have in common; the single tests cover refusals, overlapping or late replies, sign-out
 * and the lifetime of the shared controller. Routes and published outlast a step, so a test clears
 * or replaces them before checking the next one.
 */
#include "core/network/api_failure.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "shell/auth/auth_controller.h"
#include "tests/features/marketing/marketing_fixture.h"
#include "tests/support/log_capture.h"

#include <QCoro/QCoroTimer>

#include <chrono>
#include <functional>

namespace {

using Op = std::function<QCoro::Task<bool>(MarketingWorkspaceController&)>;

// Turns the different result types of the actions into one bool, so that a single table can hold
// them all as Op. A void task counts as true once it finishes, an Outcome gives its ok, and other
// results are cast to bool.
template <class T>
QCoro::Task<bool> answeredTrue(QCoro::Task<T> task) {
    // The choice has to be made at compile time: for a void task the cast in the last branch would
    // not compile, and only the chosen branch is instantiated.
    if constexpr (std::is_void_v<T>) {
        co_await std::move(task);
        co_return true;
    } else if constexpr (std::is_same_v<T, Outcome>) {
        // The outcome is kept in a local because its followUp is polled after the answer. Without
        // that wait a case could count requests or read the state while a reload was still under
        // way.
        const Outcome outcome = co_await std::move(task);
        // The reloads it started run on after its answer; the cases read what they leave.
        while (outcome.followUp && !outcome.followUp->isDone()) co_await QCoro::sleepFor(std::chrono::milliseconds(2));
        co_return outcome.ok;
    } else {
        co_return static_cast<bool>(co_await std::move(task));
    }
}

// A load whose answer the case does not read.
QCoro::Task<void> ended(QCoro::Task<Outcome> task) { co_await std::move(task); }

}  // namespace

// A clear flag wins over a value passed in the same call: the error goes from "old" past "new"
// straight to no value. This is how copyWith can tell "leave as it is" (field not given) from
// "remove".
TEST(MarketingWorkspaceState, CopyFlagsClearTheirValueEvenWhenOneIsGiven) {
    MarketingWorkspaceState state;
    state = state.copyWith({.errorMessage = QStringLiteral("old"),
                            .successMessage = QStringLiteral("done"),
                            .provisionedCredentials = Json{{"username", "u"}}});
    const MarketingWorkspaceState cleared =
        state.copyWith({.errorMessage = QStringLiteral("new"), .clearError = true, .clearCredentials = true});
    EXPECT_FALSE(cleared.errorMessage.has_value());
    EXPECT_FALSE(cleared.provisionedCredentials.has_value());
    // Neither given nor cleared, so the old text is carried over.
    EXPECT_EQ(cleared.successMessage, QStringLiteral("done"));
    EXPECT_EQ(state.copyWith({}), state);
}

// The state is equal before and after, yet one publish is expected: publishing is not filtered by
// equality. The call also returns the resulting state.
TEST_F(MarketingTest, ClearMessagesPublishesEvenWithNothingToClear) {
    const MarketingWorkspaceState after = controller->clearMessages();
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(after, MarketingWorkspaceState{});
}

// Each load runs twice on the same controller: first with good replies from a state holding an old
// error, then with HTTP 500 on the same paths. The second pass therefore starts with a filled
// value and shows whether a failure keeps it.
TEST_F(MarketingTest, EveryLoadFillsItsValueAndAFailureKeepsItReportedOrNotAsItsShapeSays) {
    using Filled = std::function<bool(const MarketingWorkspaceState&)>;
    // The cases fill these fields by position, so the order of the flags matters. For example,
    // loadAudienceDrilldown ends in true, true, true, true, false: it sets the flag, clears the
    // old error, empties its list first, shows the failure text and logs no error. A new flag
    // belongs at the end, with a default that suits the cases that omit it.
    struct Case {
        const char* name;
        // GET paths with their good bodies. The failure pass reuses only the paths, so a load with
        // two requests, such as loadInventory, has both of them fail.
        std::vector<std::pair<const char*, Json>> replies;
        std::function<QCoro::Task<void>(MarketingWorkspaceController&)> op;
        // Used in both directions: it must hold after the good pass, and after the failed one
        // exactly when the load does not empty its value first.
        Filled filled;
        bool setsLoading = true;
        bool clearsError = true;
        // The list is emptied when the load starts, so a failure leaves it empty.
        bool emptiesFirst = false;
        bool failureShowsText = true;
        // Whether a failed load leaves an event at error level in the log, which is independent of
        // showing a text: loadAvailableSuppliers logs without a text, loadComments shows a text
        // without logging.
        bool reports = true;
    };
    const Json success = {{"status", "success"}};
    const std::vector<Case> cases = {
        {"loadCampaigns",
         {{"marketing/campaigns/", Json{{{"id", 1}, {"name", "Spring"}}}}},
         [](auto& c) { return ended(c.loadCampaigns()); },
         [](const auto& s) { return s.campaigns.size() == 1; }},
        {"loadCampaignAnalytics",
         {{"marketing/campaigns/5/analytics/", {{"status", "success"}, {"data", {{"id", 5}, {"total_leads", 9}}}}}},
         [](auto& c) { return ended(c.loadCampaignAnalytics(5)); },
         [](const auto& s) { return s.campaignAnalytics.value("total_leads", 0) == 9; }},
        {"optimizeRoute",
         {{"marketing/routing/optimize/", {{"data", {{"optimized_waypoints", {leadJson("R1"), leadJson("R2")}}}}}}},
         [](auto& c) {
             return c.optimizeRoute({{"campaign", 2}});
         },
         [](const auto& s) {
             // The comparison is ordered, so the stops must stay in the sequence of the optimized
             // waypoints.
             return idsOf(s.routeStops) == QStringList{"R1", "R2"};
         }},
        {"loadInventory",
         {{"marketing/inventory/", Json{{{"id", 1}, {"quantity_on_hand", 5}}}},
          {"marketing/sample-requests/", {{"status", "success"}, {"data", {{{"id", 2}, {"status", "approved"}}}}}}},
         [](auto& c) { return ended(c.loadInventory()); },
         [](const auto& s) { return s.inventory.size() == 1 && s.sampleRequests.size() == 1; }},
        {"loadAudienceDrilldown",
         {{"marketing/audience/drilldown/", {{"status", "success"}, {"results", {{{"name", "Al-Noor"}}}}}}},
         [](auto& c) { return c.loadAudienceDrilldown(QStringLiteral("clinics")); },
         [](const auto& s) { return s.audienceFacilities.size() == 1; },
         true,
         true,
         true,
         true,
         false},
        {"loadComments",
         {{"marketing/activity/8/discussion/", {{"status", "success"}, {"comments", {{{"id", 1}}}}}}},
         [](auto& c) { return ended(c.loadComments(8)); },
         [](const auto& s) { return s.comments.size() == 1; },
         true,
         true,
         true,
         true,
         false},
        {"loadAmbassadorMetrics",
         {{"marketing/ambassador/metrics/", {{"status", "success"}, {"data", {{"clinics", 12}}}}}},
         [](auto& c) { return c.loadAmbassadorMetrics(); },
         [](const auto& s) { return s.ambassadorMetrics.value("clinics", 0) == 12; },
         true,
         false,
         false,
         false,
         false},
        {"loadDirectives",
         {{"marketing/directives/dispatch/", {{"status", "success"}, {"directives", {{{"id", 3}}}}}}},
         [](auto& c) { return c.loadDirectives(); },
         [](const auto& s) { return s.directives.size() == 1; },
         false,
         false,
         false,
         false,
         false},
        {"loadAvailableSuppliers",
         {{"marketing/campaigns/available_suppliers/",
           {{"status", "success"}, {"data", {{{"id", 1}, {"name", "A"}}}}}}},
         [](auto& c) { return c.loadAvailableSuppliers(); },
         [](const auto& s) { return s.availableSuppliers.size() == 1; },
         false,
         false,
         false,
         false,
         true},
    };
    // An error from before the load makes clearsError visible: without it the first published
    // state would have no error either way.
    MarketingWorkspaceState leftover;
    leftover.errorMessage = QStringLiteral("old failure");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service->clearRoutes();
        for (const auto& [path, reply] : c.replies)
            service->route("GET", QString::fromLatin1(path), FakeResponse::json(200, reply));
        useController(leftover);
        run(c.op(*controller));
        ASSERT_FALSE(published.empty());
        // The first published state shows what the load does at its start. A load that leaves the
        // flag alone must have it false even here.
        EXPECT_EQ(published.front().isLoading, c.setsLoading);
        EXPECT_EQ(published.front().errorMessage.has_value(), !c.clearsError);
        EXPECT_FALSE(state().isLoading);
        EXPECT_TRUE(c.filled(state()));

        service->clearRoutes();
        for (const auto& [path, reply] : c.replies)
            service->route("GET", QString::fromLatin1(path), FakeResponse::json(500, {{"message", "down"}}));
        // Loads that do not clear errors still carry the old failure at this point, which would
        // spoil the check that their own failure stays silent. Clearing publishes a state itself,
        // so published is emptied afterwards.
        controller->clearMessages();
        published.clear();
        // Created after the good pass and local to the iteration, so the events checked below
        // belong to this case's failure.
        LogCapture log;
        run(c.op(*controller));
        EXPECT_FALSE(state().isLoading);
        // The final state alone would miss a flag that went up and came down again, so every
        // published state is checked.
        if (!c.setsLoading) {
            for (const auto& each : published) EXPECT_FALSE(each.isLoading);
        }
        EXPECT_EQ(c.filled(state()), !c.emptiesFirst);
        if (c.failureShowsText) {
            // The text joins the HTTP status and the reply's message field: 500 and "down" give
            // "[HTTP 500] down".
            EXPECT_EQ(state().errorMessage, QStringLiteral("[HTTP 500] down"));
        } else {
            EXPECT_FALSE(state().errorMessage.has_value());
        }
        EXPECT_EQ(!log.eventsAt(LogLevel::error).empty(), c.reports);
    }
}

// Follows one load through success, failure and a new start, with the exact number of publishes.
TEST_F(MarketingTest, LoadsFillTheirValueAndAFailedLoadKeepsIt) {
    service->route("GET", "marketing/dashboard/",
                   FakeResponse::json(200, {{"status", "success"}, {"data", {{"kpis", {{"visits_done", 4}}}}}}));
    run(controller->loadDashboard());
    // One state when the load starts and one with its result.
    ASSERT_EQ(published.size(), 2u);
    EXPECT_TRUE(published[0].isLoading);
    // The dashboard keeps the whole reply, with its "data" wrapper, unlike campaignAnalytics
    // above, whose fields are read without one.
    EXPECT_EQ(state().dashboard["data"]["kpis"]["visits_done"], 4);
    EXPECT_FALSE(state().isLoading);

    service->route("GET", "marketing/dashboard/", FakeResponse::json(503, {{"message", "Maintenance"}}));
    run(controller->loadDashboard());
    EXPECT_EQ(state().errorMessage, QStringLiteral("[HTTP 503] Maintenance"));
    // The value from the first load survives the 503, so an outage does not blank the dashboard.
    EXPECT_EQ(state().dashboard["data"]["kpis"]["visits_done"], 4);
    EXPECT_FALSE(state().isLoading);

    // The next load starts by clearing the old text.
    published.clear();
    // The route still answers 503, so this load fails as well; only its first published state
    // matters here.
    run(controller->loadDashboard());
    EXPECT_FALSE(published[0].errorMessage.has_value());
}

// Each action must raise the flag, drop both old texts, publish its own success text and then send
// exactly the reload named in its case.
TEST_F(MarketingTest, ActionsPublishTheirTextAndReloadWhatChanged) {
    struct Case {
        const char* name;
        const char* method;
        const char* path;
        Op op;
        const char* text;
        // The request of the reload that follows; none for an action that reloads nothing.
        const char* reload;
        bool clearsSuccess;
    };
    const std::vector<Case> cases = {
        {"deleteCampaign", "DELETE", "marketing/campaigns/3/",
         [](auto& c) { return answeredTrue(c.deleteCampaign(3)); }, "Campaign deleted.", "marketing/campaigns/", true},
        {"createCampaign", "POST", "marketing/campaigns/",
         [](auto& c) {
             return answeredTrue(c.createCampaign({{"name", "Spring"}}));
         },
         "Campaign launched successfully!", "marketing/campaigns/", false},
        {"deleteLead", "DELETE", "marketing/leads/L1/",
         [](auto& c) { return answeredTrue(c.deleteLead(QStringLiteral("L1"))); }, "Target Lead deleted.",
         "marketing/leads/", true},
        {"deleteVisitRecord", "DELETE", "marketing/activities/12/",
         [](auto& c) { return answeredTrue(c.deleteVisitRecord(12)); }, "Visit record deleted.", "marketing/leads/",
         true},
        {"mapTargetsToCampaign", "POST", "marketing/campaigns/3/intelligent_import/",
         [](auto& c) {
             return answeredTrue(c.mapTargetsToCampaign(3, {{"lead_type", "CLINIC"}}));
         },
         "Targets mapped successfully!", "marketing/leads/", false},
        {"broadcastDirective", "POST", "marketing/directives/dispatch/",
         [](auto& c) {
             return answeredTrue(
                 c.broadcastDirective(QStringLiteral("T"), QStringLiteral("I"), QStringLiteral("URGENT")));
         },
         "Mission directive broadcasted!", "marketing/directives/dispatch/", false},
        {"submitAmbassadorApplication", "POST", "marketing/ambassador/apply/",
         [](auto& c) {
             return answeredTrue(c.submitAmbassadorApplication({{"full_name", "Sara"}}));
         },
         "Application submitted! Regional manager will review soon.", nullptr, false},
    };
    MarketingWorkspaceState leftover;
    // Both texts are set beforehand so that the first published state proves they were dropped.
    leftover.errorMessage = QStringLiteral("old failure");
    leftover.successMessage = QStringLiteral("old success");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Routes and recorded requests outlast a case. Left in place, they would add to the
        // request counts below or answer a request the case did not expect.
        service->clearRoutes();
        service->clearRequests();
        // One body serves every action: some confirm through "status", and mapTargetsToCampaign is
        // refused elsewhere in these tests when "success" is false.
        service->route(c.method, QString::fromLatin1(c.path),
                       FakeResponse::json(200, {{"status", "success"}, {"success", true}, {"data", Json::array()}}));
        // The reload needs its own GET route even where the path is the same, as for
        // broadcastDirective, which posts to and reloads from one path.
        if (c.reload && std::string(c.method) != "GET")
            service->route("GET", QString::fromLatin1(c.reload),
                           FakeResponse::json(200, {{"status", "success"}, {"data", Json::array()}}));
        useController(leftover);

        EXPECT_TRUE(run(c.op(*controller)));
        ASSERT_FALSE(published.empty());
        EXPECT_TRUE(published.front().isLoading);
        EXPECT_FALSE(published.front().errorMessage.has_value());
        // Every action drops the old success text first, so that a repeated one is a new text to the listeners.
        EXPECT_FALSE(published.front().successMessage.has_value());
        EXPECT_FALSE(state().isLoading);
        // A reload that failed and showed its text would be caught here, although the action
        // itself succeeded.
        EXPECT_FALSE(state().errorMessage.has_value());
        EXPECT_EQ(state().successMessage, QString::fromUtf8(c.text));
        if (c.reload) {
            // Exactly one: an action must neither skip its reload nor repeat it.
            EXPECT_EQ(service->requestsTo("GET", QString::fromLatin1(c.reload)).size(), 1u);
        } else {
            // With no reload, the action's own request is the only one recorded.
            EXPECT_EQ(service->requests().size(), 1u);
        }
    }
}

// Covers three refusals: an HTTP error status, a 200 reply whose body says "error" with a message,
// and the same without one. All answer false, but the texts are built differently.
TEST_F(MarketingTest, AFailedActionKeepsItsMessageAndAnswersFalse) {
    service->route("DELETE", "marketing/leads/L1/", FakeResponse::json(403, {{"message", "Not yours"}}));
    service->route("POST", "marketing/ambassador/apply/",
                   FakeResponse::json(200, {{"status", "error"}, {"message", "Already applied"}}));
    // No message in this body, so the directive falls back to its fixed text.
    service->route("POST", "marketing/directives/dispatch/", FakeResponse::json(200, {{"status", "error"}}));

    EXPECT_FALSE(run(controller->deleteLead(QStringLiteral("L1"))));
    EXPECT_EQ(state().errorMessage, QStringLiteral("[HTTP 403] Not yours"));
    EXPECT_FALSE(state().isLoading);
    EXPECT_TRUE(service->requestsTo("GET", "marketing/leads/").empty()) << "nothing is reloaded";

    // A refused application is no submission: its message, not the success text.
    EXPECT_FALSE(run(controller->submitAmbassadorApplication({{"full_name", "Sara"}})));
    // A refusal inside a 200 reply has no HTTP status to show; its message is wrapped as a runtime
    // error instead of getting the "[HTTP 403]" form.
    EXPECT_EQ(state().errorMessage, QStringLiteral("Unexpected Runtime Error: Exception: Already applied"));
    EXPECT_FALSE(state().successMessage.has_value());

    // A refused directive says so, in the reply's words or the fallback.
    controller->clearMessages();
    EXPECT_FALSE(run(controller->broadcastDirective(QStringLiteral("T"), QStringLiteral("I"), QStringLiteral("HIGH"))));
    EXPECT_FALSE(state().successMessage.has_value());
    EXPECT_EQ(state().errorMessage, QStringLiteral("Unexpected Runtime Error: Exception: Directive was not broadcast."));
    EXPECT_FALSE(state().isLoading);
}

// The campaign exists once the POST succeeds, so a failed reload does not turn the answer to
// false. Both texts stand side by side, which means that storing the success text must not clear
// the error set by the reload.
TEST_F(MarketingTest, CreateCampaignReloadsBeforeItsTextAndKeepsTheReloadsFailure) {
    service->route("POST", "marketing/campaigns/", FakeResponse::json(201, {{"id", 4}}));
    service->route("GET", "marketing/campaigns/", FakeResponse::json(500, {{"message", "down"}}));
    EXPECT_TRUE(run(controller->createCampaign({{"name", "Spring"}})));
    EXPECT_EQ(state().successMessage, QStringLiteral("Campaign launched successfully!"));
    EXPECT_EQ(state().errorMessage, QStringLiteral("[HTTP 500] down"));
    EXPECT_FALSE(state().isLoading);
}

// The HTTP call succeeds but the body says false. The answer follows the body, while the leads are
// fetched anyway.
TEST_F(MarketingTest, UnconfirmedTargetMappingStoresNoTextButStillReloads) {
    service->route("POST", "marketing/campaigns/3/intelligent_import/", FakeResponse::json(200, {{"success", false}}));
    service->route("GET", "marketing/leads/", FakeResponse::json(200, leadsPage({"L1"})));
    EXPECT_FALSE(run(controller->mapTargetsToCampaign(3, {{"region", 2}})));
    EXPECT_FALSE(state().successMessage.has_value());
    EXPECT_FALSE(state().isLoading);
    EXPECT_EQ(idsOf(state().leads), QStringList{"L1"});
}

TEST_F(MarketingTest, QuietOperationsTouchNeitherTheFlagNorTheTexts) {
    // A stage move refused by the server sets the text only.
    MarketingWorkspaceState loading;
    // Starting with the flag up shows that the stage move leaves it alone; from a false flag, an
    // operation that lowered it at the end would go unnoticed.
    loading.isLoading = true;
    useController(loading);
    service->route("POST", "marketing/leads/L1/update-stage/", FakeResponse::json(200, {{"status", "error"}}));
    run(controller->updateLeadStage(QStringLiteral("L1"), QStringLiteral("won")));
    // A single publish, carrying the error text: nothing is published at the start of the
    // operation.
    ASSERT_EQ(published.size(), 1u);
    EXPECT_TRUE(state().isLoading);
    EXPECT_EQ(state().errorMessage,
              QStringLiteral("Unexpected Runtime Error: Exception: Failed to update pipeline stage"));

    // The count preview gives zeros for any failure and publishes nothing.
    published.clear();
    // Destroys the fake service, so the preview fails without getting any HTTP reply. The service
    // cannot be used again in this test.
    service.reset();
    EXPECT_EQ(run(controller->previewMatchCount({{"lead_type", "CLINIC"}})),
              (Json{{"count", 0}, {"hot_leads_count", 0}}));
    EXPECT_TRUE(published.empty());
}

TEST_F(MarketingTest, DirectivesLoadQuietlyAndAcknowledgeThroughTheReloadedList) {
    service->route("GET", "marketing/directives/dispatch/",
                   FakeResponse::json(200, {{"status", "success"}, {"directives", {{{"id", 3}, {"title", "Visit"}}}}}));
    run(controller->loadDirectives());
    ASSERT_EQ(state().directives.size(), 1);
    // The reply had no "is_acknowledged" key; a missing one reads as false.
    EXPECT_FALSE(state().directives[0].isAcknowledged);

    // A failed load keeps the list and says nothing.
    service->route("GET", "marketing/directives/dispatch/", FakeResponse::json(500, Json::object()));
    run(controller->loadDirectives());
    EXPECT_EQ(state().directives.size(), 1);
    EXPECT_FALSE(state().errorMessage.has_value());
    EXPECT_FALSE(state().isLoading);

    // The POST reply does not carry the directive. The acknowledged mark can only come from the
    // list fetched afterwards, which is why the GET route is replaced before the call.
    service->route("POST", "marketing/directives/3/acknowledge/", FakeResponse::json(200, {{"status", "success"}}));
    service->route(
        "GET", "marketing/directives/dispatch/",
        FakeResponse::json(200, {{"status", "success"}, {"directives", {{{"id", 3}, {"is_acknowledged", true}}}}}));
    EXPECT_TRUE(run(controller->acknowledgeDirective(3)));
    // Read right after the answer, so the reload has to be finished before acknowledgeDirective
    // returns true.
    EXPECT_TRUE(state().directives[0].isAcknowledged);

    // An acknowledgement that fails is told to the caller by its answer alone, with no text in the
    // state.
    service->route("POST", "marketing/directives/4/acknowledge/", FakeResponse::json(404, Json::object()));
    EXPECT_FALSE(run(controller->acknowledgeDirective(4)));
    EXPECT_FALSE(state().errorMessage.has_value());
}

// A posted comment is added from the POST reply to the open thread, and only if that thread
// belongs to the activity it was posted to.
TEST_F(MarketingTest, ADiscussionLoadsEmptyFirstAndAPostJoinsOnlyItsOwnThread) {
    service->route("GET", "marketing/activity/8/discussion/",
                   FakeResponse::json(200, {{"status", "success"}, {"comments", {{{"id", 1}, {"message", "a"}}}}}));
    service->route("POST", "marketing/activity/8/discussion/",
                   FakeResponse::json(200, {{"status", "success"}, {"comment", {{"id", 2}, {"message", "b"}}}}));
    run(controller->loadComments(8));
    EXPECT_TRUE(published.front().comments.isEmpty());
    EXPECT_TRUE(run(controller->postComment(8, QStringLiteral("b"), false)));
    // The loaded comment "a" plus the posted "b", which goes to the end of the list.
    ASSERT_EQ(state().comments.size(), 2);
    EXPECT_EQ(state().comments[1].message, "b");

    // Another activity's thread is open now: the late post is stored but not shown under it.
    service->route("GET", "marketing/activity/9/discussion/", FakeResponse::json(200, {{"status", "success"}}));
    // The reply has no "comments" key, which gives an empty thread and makes activity 9 the open
    // one.
    run(controller->loadComments(9));
    // The answer is still true because the server accepted the post; what is shown does not decide
    // the result.
    EXPECT_TRUE(run(controller->postComment(8, QStringLiteral("b"), false)));
    EXPECT_TRUE(state().comments.isEmpty());

    // A 200 reply with status "denied" and no message is a refusal, with the fallback text.
    service->route("POST", "marketing/activity/9/discussion/", FakeResponse::json(200, {{"status", "denied"}}));
    EXPECT_FALSE(run(controller->postComment(9, QStringLiteral("c"), true)));
    EXPECT_EQ(state().errorMessage, QStringLiteral("Unexpected Runtime Error: Exception: Failed to post comment"));
}

// Two loads run at once, the dashboard delayed by 300 ms so that the campaigns finish first.
TEST_F(MarketingTest, OverlappingOperationsShareOneLoadingFlagAndKeepBothResults) {
    service->route("GET", "marketing/dashboard/",
                   FakeResponse::json(200, {{"status", "success"}, {"data", {{"kpis", Json::object()}}}}).after(300));
    service->route("GET", "marketing/campaigns/", FakeResponse::json(200, Json{{{"id", 1}, {"name", "Spring"}}}));
    // QCoro tasks start running when they are called, so both loads are under way before the first
    // run.
    auto dashboard = controller->loadDashboard();
    auto campaigns = controller->loadCampaigns();
    run(std::move(campaigns));
    // The first to finish clears the one flag while the other still runs.
    EXPECT_FALSE(state().isLoading);
    EXPECT_EQ(state().campaigns.size(), 1);
    run(std::move(dashboard));
    EXPECT_FALSE(state().isLoading);
    EXPECT_TRUE(state().dashboard.contains("data"));
    // The dashboard result must be merged into the state as it is on arrival. Built on a copy
    // taken when that load began, it would wipe out the campaigns that came in meanwhile.
    EXPECT_EQ(state().campaigns.size(), 1);
}

// Replies arrive in the opposite order of the searches: "no" is sent first and answered after 300
// ms, "noor" is sent second and answered without delay. The latest search wins, not the latest
// reply.
TEST_F(MarketingTest, AnOlderAudienceSearchArrivingLateIsNotShown) {
    service->route("GET", "marketing/audience/drilldown/", [](const RecordedRequest& request) {
        const bool older = request.query.queryItemValue("q") == "no";
        Json rows = Json::array();
        rows.push_back({{"name", older ? "Old" : "Noor"}});
        return FakeResponse::json(200, {{"status", "success"}, {"results", rows}}).after(older ? 300 : 0);
    });
    auto older = controller->loadAudienceDrilldown(QStringLiteral("clinics"), QStringLiteral("no"));
    auto newer = controller->loadAudienceDrilldown(QStringLiteral("clinics"), QStringLiteral("noor"));
    run(std::move(newer));
    // Emptied once the newer search is done, so anything found below was published by the older
    // one.
    published.clear();
    run(std::move(older));
    ASSERT_EQ(state().audienceFacilities.size(), 1);
    EXPECT_EQ(state().audienceFacilities[0].name, "Noor");
    EXPECT_TRUE(published.empty()) << "the superseded reply publishes nothing, not even its flag";
    EXPECT_FALSE(state().isLoading);
}

// A load begun before the reset must not bring the former account's data back when its reply
// arrives.
TEST_F(MarketingTest, SignOutForgetsTheAccountAndLateRepliesLandNowhere) {
    // Gives the reset something to forget; on an untouched controller the comparison with an
    // initial state would prove nothing.
    service->route("GET", "marketing/campaigns/", FakeResponse::json(200, Json{{{"id", 1}, {"name", "Mine"}}}));
    run(controller->loadCampaigns());
    service->route(
        "GET", "marketing/dashboard/",
        FakeResponse::json(200, {{"status", "success"}, {"data", {{"kpis", {{"visits_done", 9}}}}}}).after(200));
    // Started before the reset and left waiting for its reply, which takes 200 ms.
    auto late = controller->loadDashboard();

    controller->resetForSignOut();
    EXPECT_EQ(state(), MarketingWorkspaceState{});
    published.clear();
    // The task still runs to its end after the reset, but it may neither publish nor change the
    // state.
    run(std::move(late));
    EXPECT_TRUE(published.empty());
    EXPECT_EQ(state(), MarketingWorkspaceState{});
}

// The credentials come in the conversion reply and stay in the state until they are cleared
// explicitly; the reload of the leads that follows must not remove them.
TEST_F(MarketingTest, ConversionKeepsTheOneTimeCredentialsUntilCleared) {
    const Json credentials = {{"username", "noor_admin"}, {"password", "s3cret"}};
    service->route("POST", "marketing/leads/L1/convert_to_node/",
                   FakeResponse::json(201, {{"message", "Workspace ready"}, {"credentials", credentials}}));
    service->route("GET", "marketing/leads/", FakeResponse::json(200, leadsPage({"L1"})));
    EXPECT_TRUE(run(controller->convertLeadToTenant(QStringLiteral("L1"), {{"subdomain", "noor"}})));
    // Here the success text is the server's own message, not a fixed one.
    EXPECT_EQ(state().successMessage, QStringLiteral("Workspace ready"));
    EXPECT_EQ(state().provisionedCredentials, credentials);
    EXPECT_FALSE(service->requestsTo("GET", "marketing/leads/").empty());

    // Removes the credentials alone and leaves the success text standing.
    controller->clearProvisionedCredentials();
    EXPECT_FALSE(state().provisionedCredentials.has_value());
    EXPECT_EQ(state().successMessage, QStringLiteral("Workspace ready"));

    service->route("POST", "marketing/leads/L1/convert_to_node/", FakeResponse::json(400, {{"message", "Taken"}}));
    EXPECT_FALSE(run(controller->convertLeadToTenant(QStringLiteral("L1"), {{"subdomain", "noor"}})));
    EXPECT_EQ(state().errorMessage, QStringLiteral("[HTTP 400] Taken"));
    // The failed second conversion has dropped the success text of the first, so an old success is
    // not shown beside a new error.
    EXPECT_FALSE(state().successMessage.has_value());
}

// Uses the app-wide controller instead of the fixture's own. Nothing here resets the workspace
// directly, so logging out has to reach it through the link between the two entries.
TEST_F(MarketingTest, SigningOutReturnsTheAppWideWorkspaceToItsInitialState) {
    // Both entries outlive a single test. They are reset first so that this test gets new ones,
    // and again at the end so that the next test does not inherit them.
    resetAuthEntryForTesting();
    resetMarketingWorkspaceEntryForTesting();
    auto workspace = marketingWorkspaceEntry();
    service->route("GET", "marketing/campaigns/", FakeResponse::json(200, Json{{{"id", 1}, {"name", "Mine"}}}));
    service->route("GET", "marketing/leads/", FakeResponse::json(200, leadsPage({"L1"})));
    run(workspace->loadCampaigns());
    run(workspace->applyLeadFilters({{"class", "A"}}));
    // Confirms that there is data to lose before signing out.
    ASSERT_FALSE(workspace->state().campaigns.isEmpty());
    ASSERT_FALSE(workspace->state().leads.isEmpty());

    run(authEntry()->logout());
    EXPECT_EQ(workspace->state(), MarketingWorkspaceState{});
    resetMarketingWorkspaceEntryForTesting();
    resetAuthEntryForTesting();
}

// Repeated calls give the same controller, and a running load keeps that controller alive after
// every other owner has let go.
TEST_F(MarketingTest, TheEntryServesOneControllerThatOutlivesItsLastHolder) {
    resetMarketingWorkspaceEntryForTesting();
    auto first = marketingWorkspaceEntry();
    EXPECT_EQ(first, marketingWorkspaceEntry());

    service->route("GET", "marketing/campaigns/", FakeResponse::json(200, Json{{{"id", 1}}}).after(100));
    // A weak pointer observes the controller without adding an owner, so its expiry shows when the
    // last owner is gone.
    std::weak_ptr<MarketingWorkspaceController> watched = first;
    auto running = first->loadCampaigns();
    // The test's pointer and the entry's are both dropped while the reply is still 100 ms away,
    // leaving the load as the remaining owner.
    first.reset();
    resetMarketingWorkspaceEntryForTesting();
    EXPECT_FALSE(watched.expired()) << "the running load holds its controller";
    run(std::move(running));
    // Once the load is finished its hold ends too, so it does not leak the controller.
    EXPECT_TRUE(watched.expired());
}
