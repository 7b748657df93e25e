/*
 * Runs the distributor controller against a fake HTTP service and checks the function that caps a
 * commission cut. A case scripts replies by method and path, calls useDistributor(), runs an
 * operation and compares the controller's state, the recorded requests and the published states in
 * distributorStates. A load reads the dashboard first and the tree second: a bad dashboard sets
 * the error, a failed tree is merely logged. Accepted actions trigger such a load, so its routes
 * must be scripted too. Recorded states and requests are cleared between steps where a count has
 * to cover a single action.
 */
#include "tests/features/distribution/distribution_fixture.h"
#include "tests/support/log_capture.h"

#include "features/distribution/state/commission_cut_cap.h"

namespace {

TEST_F(DistributionTest, LoadReadsTheDashboardThenTheTreeAndATreeFailureKeepsThePreviousTree) {
    service->route("GET", "partners/distributor/dashboard/", FakeResponse::json(200, dashboardReply(500)));
    // The replies are used up in order: the first load gets the tree with one child, the second
    // gets the HTTP 500.
    service->routeSequence("GET", "partners/franchise/endless-tree/",
                           {FakeResponse::json(200, treeReply(1, {2})), FakeResponse::json(500, {{"detail", "boom"}})});
    useDistributor();

    run(distributor->load());
    ASSERT_TRUE(distributor->state().tree);
    EXPECT_EQ(distributor->state().tree->children.size(), 1u);
    EXPECT_DOUBLE_EQ(distributor->state().availableBalance, 500);
    EXPECT_DOUBLE_EQ(distributor->state().saasComm, 1200.5);

    service->route("GET", "partners/distributor/dashboard/", FakeResponse::json(200, dashboardReply(900)));
    // Created after the first load, so the warning found at the end belongs to the load whose tree
    // failed.
    LogCapture log;
    run(distributor->load());
    EXPECT_DOUBLE_EQ(distributor->state().availableBalance, 900);
    ASSERT_TRUE(distributor->state().tree);
    // Id 1 comes from the first reply, as the second load delivered no tree, while the balance has
    // already moved on to 900.
    EXPECT_EQ(distributor->state().tree->id, 1);
    EXPECT_FALSE(distributor->state().error);
    EXPECT_FALSE(distributor->state().isLoading);
    EXPECT_FALSE(log.eventsAt(LogLevel::warning).empty());
}

// All replies go to the same controller one after another, so the figures from the first good load
// must survive each bad one. HTTP 200 is not enough for success: the status field and the shape of
// the data count as well.
TEST_F(DistributionTest, ARefusedOrUnreadableDashboardSetsTheErrorAndKeepsTheFigures) {
    service->route("GET", "partners/distributor/dashboard/", FakeResponse::json(200, dashboardReply(500)));
    service->route("GET", "partners/franchise/endless-tree/", FakeResponse::json(200, treeReply(1)));
    useDistributor();
    run(distributor->load());

    struct Case {
        Json reply;
        QString error;
    };
    // The first row passes the server's message on, the second has none and gets the fallback
    // text. The third claims success but gives my_partners as a string; its empty error means that
    // some error must be set, whatever its wording.
    const std::vector<Case> cases = {
        {{{"status", "error"}, {"message", "Account frozen"}},
         "Unexpected Runtime Error: Exception: Account frozen"},
        {{{"status", "error"}}, "Unexpected Runtime Error: Exception: Platform Request Failed"},
        {successWith({{"my_partners", "none"}}), {}},
    };
    for (const Case& c : cases) {
        service->route("GET", "partners/distributor/dashboard/", FakeResponse::json(200, c.reply));
        run(distributor->load());
        ASSERT_TRUE(distributor->state().error) << c.reply.dump();
        if (!c.error.isEmpty()) {
            EXPECT_EQ(*distributor->state().error, c.error);
        }
        EXPECT_DOUBLE_EQ(distributor->state().availableBalance, 500);
        EXPECT_EQ(distributor->state().clinics.size(), 1);
        EXPECT_FALSE(distributor->state().isLoading);
    }

    // A bare success is readable and replaces the old figures instead of merging with them: the
    // balance falls from 500 to 0, the clinics go, and the agreement counts as active by default.
    service->route("GET", "partners/distributor/dashboard/", FakeResponse::json(200, {{"status", "success"}}));
    run(distributor->load());
    EXPECT_FALSE(distributor->state().error);
    ASSERT_TRUE(distributor->state().agreement);
    EXPECT_TRUE(distributor->state().agreement->isActive);
    EXPECT_TRUE(distributor->state().clinics.isEmpty());
    EXPECT_DOUBLE_EQ(distributor->state().availableBalance, 0);
}

TEST_F(DistributionTest, TogglesGoAsOneSegmentAndReloadOnlyWhenAccepted) {
    service->route("GET", "partners/distributor/dashboard/", FakeResponse::json(200, dashboardReply()));
    service->route("GET", "partners/franchise/endless-tree/", FakeResponse::json(200, treeReply(1)));
    service->routePrefix("POST", "partners/distributor/ajax/toggle-clinic/",
                         [](const RecordedRequest&) { return FakeResponse::json(200, {{"status", "success"}}); });
    service->route("POST", "partners/distributor/ajax/toggle-supplier/3/",
                   FakeResponse::json(200, {{"status", "error"}, {"message", "Locked"}}));
    useDistributor();

    // The id holds a slash and a question mark, which would split the path or start a query if
    // sent raw. Encoded as %2F and %3F they stay inside one segment.
    const Outcome toggled = run(distributor->toggleClinic(QStringLiteral("a/b?c")));
    // The reload runs on behind the answer.
    ASSERT_TRUE(toggled.followUp);
    // The toggle's answer arrives before its reload ends, so counting requests without this wait
    // could miss the later ones.
    waitUntil([&] { return toggled.followUp->isDone(); });
    // The POST itself, then the dashboard and the tree of the reload.
    ASSERT_EQ(service->requests().size(), 3u);
    EXPECT_EQ(service->requests()[0].path, "/api/partners/distributor/ajax/toggle-clinic/a%2Fb%3Fc/");
    EXPECT_TRUE(service->requests()[0].body.isEmpty());

    // A clinic without an id is refused with a message, never sent as "toggle-clinic//".
    distributorStates.clear();
    service->clearRequests();
    run(distributor->toggleClinic(QString()));
    EXPECT_TRUE(service->requests().empty());
    ASSERT_FALSE(distributorStates.empty());
    EXPECT_EQ(distributorStates.back().error, "This record has no id, so nothing was sent.");

    distributorStates.clear();
    service->clearRequests();
    run(distributor->toggleSupplier(3));
    // The refusal comes with HTTP 200 and status "error", so the POST stays the sole request and
    // no reload follows.
    EXPECT_EQ(service->requests().size(), 1u);
    // A refusal publishes one state, which carries the error and is not loading.
    ASSERT_EQ(distributorStates.size(), 1u);
    EXPECT_EQ(distributorStates[0].error, "Unexpected Runtime Error: Exception: Locked");
    EXPECT_FALSE(distributorStates[0].isLoading);
}

TEST_F(DistributionTest, AnAcceptedPayoutShowsItsTextOnceBeforeTheReloadClearsIt) {
    service->route("GET", "partners/distributor/dashboard/", FakeResponse::json(200, dashboardReply()));
    service->route("GET", "partners/franchise/endless-tree/", FakeResponse::json(200, treeReply(1)));
    // The first payout is accepted and the second refused with HTTP 400.
    service->routeSequence("POST", "partners/distributor/ajax/request-payout/",
                           {FakeResponse::json(200, {{"status", "success"}}),
                            FakeResponse::json(400, {{"message", "Balance too low"}})});
    useDistributor();

    EXPECT_TRUE(run(distributor->requestPayout(QStringLiteral("Bank 12"), 250.5)));
    const auto posted = service->requestsTo("POST", "partners/distributor/ajax/request-payout/");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].json().dump(), R"({"amount":250.5,"justification":"Bank 12"})");
    int shown = 0;
    // Each comparison adds 0 or 1, so this counts the published states that carry the text. The
    // final state cannot show it, because the reload has already cleared it.
    for (const auto& s : distributorStates) shown += s.successMessage == DistributorController::kPayoutSubmitted;
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(distributor->state().successMessage);
    // The first state published must already mark the submission as running, before any reply is
    // in.
    EXPECT_TRUE(distributorStates.front().isSubmitting);

    distributorStates.clear();
    EXPECT_FALSE(run(distributor->requestPayout(QString(), 1)));
    EXPECT_EQ(distributor->state().error, "[HTTP 400] Balance too low");
    EXPECT_FALSE(distributor->state().isSubmitting);
    // Still the single dashboard read from the accepted payout; the refused one must not reload.
    EXPECT_EQ(service->requestsTo("GET", "partners/distributor/dashboard/").size(), 1u);
}

TEST_F(DistributionTest, ARetiredControllerPublishesNothingFromARequestStillRunning) {
    // The delayed reply keeps the load unfinished while the case lets go of the controller.
    service->route("GET", "partners/distributor/dashboard/", FakeResponse::json(200, dashboardReply()).after(80));
    useDistributor();
    auto task = distributor->load();
    // Kept for its address alone and never dereferenced.
    const auto* held = distributor.get();
    std::shared_ptr<DistributorController> keep = distributor;  // the operation's own keep-alive stands in
    distributor.reset();
    // With both of the case's references gone, the controller is no longer kept alive from here,
    // although its load is still running.
    keep.reset();
    // The entry let go: the next read is a fresh controller in the initial state.
    auto fresh = distributorEntry();
    EXPECT_NE(fresh.get(), held);
    // Taken after the fresh controller exists, so anything published while it was created is not
    // blamed on the old one.
    const std::size_t before = distributorStates.size();
    // Runs the old load to its end; its late reply must neither publish a state nor reach the
    // fresh controller.
    async::waitFor(std::move(task));
    EXPECT_EQ(distributorStates.size(), before);
    EXPECT_FALSE(fresh->state().isLoading);
    EXPECT_FALSE(fresh->state().agreement);
}

// The presence of the key in the matrix decides, not whether its value is usable. A null there
// gives 40 even though the agreement says 30; the agreement is asked when the key is absent.
TEST(CommissionCutCap, MatrixFirstThenAgreementThenForty) {
    const auto withKpis = [](const char* kpis) {
        FranchiseState f;
        auto m = std::make_shared<SupervisorMatrix>();
        m->kpis = Json::parse(kpis);
        f.matrix = m;
        return f;
    };
    DistributorDashboardState withAgreement;
    withAgreement.agreement = DistributorAgreement{.saasCommissionPercent = 30};
    DistributorDashboardState noPercent;
    // An agreement without a percentage counts as 0, unlike having no agreement at all, which
    // gives 40.
    noPercent.agreement = DistributorAgreement{};

    // The number arrives as the string "35" and is still parsed, and it wins over the agreement's
    // 30.
    EXPECT_DOUBLE_EQ(commissionCutCap(withKpis(R"({"saas_commission_percent": "35"})"), withAgreement), 35.0);
    EXPECT_DOUBLE_EQ(commissionCutCap(withKpis(R"({"saas_commission_percent": null})"), withAgreement), 40.0);
    EXPECT_DOUBLE_EQ(commissionCutCap(withKpis(R"({"saas_commission_percent": "abc"})"), {}), 40.0);
    EXPECT_DOUBLE_EQ(commissionCutCap(withKpis(R"({})"), withAgreement), 30.0);
    EXPECT_DOUBLE_EQ(commissionCutCap(withKpis(R"({})"), noPercent), 0.0);
    EXPECT_DOUBLE_EQ(commissionCutCap({}, {}), 40.0);
}

}  // namespace
