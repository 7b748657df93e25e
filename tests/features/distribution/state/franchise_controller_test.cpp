/*
 * Drives the franchise and distributor controllers against a fake REST service and checks the
 * state they publish, the requests they send and the order of both. A test lays its routes first,
 * then opens the controller, because opening it starts loads that need a reply. The table tests
 * run their cases through one controller, so the state one case leaves is where the next begins
 * and the order of the rows matters. Actions answer before their reloads end, so tests wait for
 * the followUp before counting requests. The last test overlaps two loads of one path and checks
 * which reply is shown.
 */
#include "tests/features/distribution/distribution_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/overlapping_loads.h"

namespace {

// A reply whose tree is one chain of agents, levels deep.
FakeResponse chainReply(int levels) {
    // Both loops run levels - 1 times, so openings and closings match. For levels = 3 the data is
    // {"id": 1, "children": [{"id": 1, "children": [{"id": 1}]}]}, and levels = 1 gives the lone
    // leaf. The last brace closes the envelope around data.
    QByteArray body = R"({"status": "success", "data": )";
    for (int i = 1; i < levels; ++i) body += R"({"id": 1, "children": [)";
    body += R"({"id": 1})";
    for (int i = 1; i < levels; ++i) body += "]}";
    body += "}";
    return FakeResponse::raw(200, body);
}

// Routes a matrix and a tree before the test body runs, as opening the franchise controller
// requests both. A test that needs another reply routes the same path again.
class FranchiseTest : public DistributionTest {
protected:
    void SetUp() override {
        DistributionTest::SetUp();
        service->route("GET", "partners/supervisor/matrix/",
                       FakeResponse::json(200, successWith({{"kpis", {{"saas_commission_percent", 35}}}})));
        // The root has id 1 and two children, which is the count the first test reads back.
        service->route("GET", "partners/franchise/endless-tree/", FakeResponse::json(200, treeReply(1, {2, 3})));
    }
};

TEST_F(FranchiseTest, TheEntryStartsTheMatrixThenTheTree) {
    useFranchise();
    // The guard stops the test before the two indexed reads below when fewer requests were sent.
    ASSERT_GE(service->requests().size(), 2u);
    EXPECT_EQ(service->requests()[0].path, "/api/partners/supervisor/matrix/");
    EXPECT_EQ(service->requests()[1].path, "/api/partners/franchise/endless-tree/");
    ASSERT_TRUE(franchise->state().tree);
    EXPECT_EQ(franchise->state().tree->children.size(), 2u);
    ASSERT_TRUE(franchise->state().matrix);
    EXPECT_FALSE(franchise->state().isLoading);
}

// The cases build on each other. The root goes 0, 0, 0 through the first three, becomes 9 when the
// matrix brings its own tree, stays 9 through the four failures after that, and ends at 1 with the
// last chain. Moving a row changes the rootAfter its neighbours must expect.
TEST_F(FranchiseTest, TreeAndMatrixReplies) {
    useFranchise();
    struct Case {
        const char* name;
        const char* path;
        FakeResponse reply;
        std::function<QCoro::Task<void>(FranchiseController&)> op;
        // Three meanings: nullopt expects no error, an empty string expects some error without
        // comparing its text, and other text must match exactly.
        std::optional<QString> error;
        // The id of the shown root once the case has run. For a failed load it is the id from the
        // case before, since a failure keeps the tree; 0 is the id of the default node.
        qint64 rootAfter;
    };
    // The chains of kMaxDepth and kMaxDepth + 1 levels hold the limit from both sides: the first
    // is read, the second fails. The chain of 100,000 adds about 25 bytes a level, some 2.5 MB of
    // text, and must end as an ordinary error rather than exhaust the stack.
    const std::vector<Case> cases = {
        {"tree without data is one default node", "partners/franchise/endless-tree/",
         FakeResponse::json(200, {{"status", "success"}}), [](auto& c) { return c.loadTree(); }, std::nullopt, 0},
        {"refused tree is a failure", "partners/franchise/endless-tree/",
         FakeResponse::json(200, {{"status", "error"}}), [](auto& c) { return c.loadTree(); },
         "Unexpected Runtime Error: Exception: Failed to load franchise tree", 0},
        {"matrix without a tree keeps the tree", "partners/supervisor/matrix/",
         FakeResponse::json(200, successWith({{"kpis", Json::object()}})), [](auto& c) { return c.loadMatrix(); },
         std::nullopt, 0},
        {"matrix with endless_tree replaces it", "partners/supervisor/matrix/",
         FakeResponse::json(200, successWith({{"endless_tree", {{"id", 9}}}})), [](auto& c) { return c.loadMatrix(); },
         std::nullopt, 9},
        {"refused matrix keeps both", "partners/supervisor/matrix/", FakeResponse::json(200, {{"status", "fail"}}),
         [](auto& c) { return c.loadMatrix(); }, "Unexpected Runtime Error: Exception: Failed to load supervisor matrix",
         9},
        {"one bad node fails the tree", "partners/franchise/endless-tree/",
         FakeResponse::json(200, successWith({{"id", 5}, {"children", Json::array({{{"is_active", "yes"}}})}})),
         [](auto& c) { return c.loadTree(); }, QString(), 9},
        {"a tree past the reader's depth fails", "partners/franchise/endless-tree/",
         chainReply(FranchiseAgentNode::kMaxDepth + 1), [](auto& c) { return c.loadTree(); }, QString(), 9},
        {"a 100,000-deep tree fails and ends nothing", "partners/franchise/endless-tree/", chainReply(100000),
         [](auto& c) { return c.loadTree(); }, QString(), 9},
        {"a tree of the reader's full depth is read", "partners/franchise/endless-tree/",
         chainReply(FranchiseAgentNode::kMaxDepth), [](auto& c) { return c.loadTree(); }, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        // The reply has to be in place before the operation is made, as the request goes out while
        // run drives it.
        service->route("GET", c.path, c.reply);
        run(c.op(*franchise));
        const FranchiseState& s = franchise->state();
        EXPECT_FALSE(s.isLoading) << c.name;
        EXPECT_EQ(s.error.has_value(), c.error.has_value()) << c.name;
        if (c.error && !c.error->isEmpty()) {
            EXPECT_EQ(*s.error, *c.error) << c.name;
        }
        // A tree is expected after failures too, and the assertion guards the reads through the
        // pointer below.
        ASSERT_TRUE(s.tree) << c.name;
        EXPECT_EQ(s.tree->id, c.rootAfter) << c.name;
        // A reply without data still yields a root, so the name tells the default node from a tree
        // that merely lacks an id.
        if (c.rootAfter == 0) {
            EXPECT_EQ(s.tree->name, "Unknown Agent") << c.name;
        }
        // Drops this case's error, so that the next case cannot read it as its own.
        franchise->clearMessages();
    }
}

TEST_F(FranchiseTest, ManageSendsItsBodyAndRefusalsNeverReadAsSuccess) {
    useFranchise();
    struct Case {
        const char* name;
        // Chooses the action as well as the value: 12.5 sends update_cut with commission_cut,
        // while nullopt sends a toggle whose body has no such key.
        std::optional<double> cut;
        FakeResponse reply;
        // Compared with dump(), which writes no spaces, so this text must be compact and its keys
        // in the same order as the dump.
        const char* sent;
        std::optional<QString> success;
        std::optional<QString> error;
        // Stands for the whole success path: the outcome is ok and two reloads follow the POST. A
        // refusal leaves the POST as the sole request.
        bool reloads;
    };
    // A reply is refused when it states a status other than success. One without a status, or with
    // no body at all as for 204, counts as done. The server's message replaces the default text in
    // both directions, and a 500 takes its text from detail with the HTTP code in front.
    const std::vector<Case> cases = {
        {"toggle", std::nullopt, FakeResponse::json(200, {{"status", "success"}}), R"({"action":"toggle"})",
         "Agent status updated successfully.", std::nullopt, true},
        {"cut with a message", 12.5, FakeResponse::json(200, {{"status", "success"}, {"message", "Cut set"}}),
         R"({"action":"update_cut","commission_cut":12.5})", "Cut set", std::nullopt, true},
        {"no status at all", std::nullopt, FakeResponse::json(200, {{"message", "Done"}}), R"({"action":"toggle"})",
         "Done", std::nullopt, true},
        {"empty body", std::nullopt, FakeResponse::empty(204), R"({"action":"toggle"})",
         "Agent status updated successfully.", std::nullopt, true},
        {"refused", std::nullopt, FakeResponse::json(200, {{"status", "error"}, {"message", "Not yours"}}),
         R"({"action":"toggle"})", std::nullopt, "Unexpected Runtime Error: Exception: Not yours", false},
        {"refused without a message", std::nullopt, FakeResponse::json(200, {{"status", "error"}}),
         R"({"action":"toggle"})", std::nullopt, "Unexpected Runtime Error: Exception: Agent update failed.", false},
        {"server error", std::nullopt, FakeResponse::json(500, {{"detail", "down"}}), R"({"action":"toggle"})",
         std::nullopt, "[HTTP 500] down", false},
    };
    for (const Case& c : cases) {
        service->route("POST", "partners/franchise/endless-manage/2/", c.reply);
        // Requests and states are emptied for each case, so index 0 is this case's POST and the
        // texts gathered below come from this case alone.
        service->clearRequests();
        franchiseStates.clear();
        const Outcome managed = run(franchise->manageAgent(2, c.cut ? AgentAction::updateCut : AgentAction::toggle, c.cut));
        // The reloads run on behind the answer.
        if (managed.followUp) waitUntil([&] { return managed.followUp->isDone(); });
        // The counts below hold only once the followUp is done; read earlier, a success could show
        // fewer than three requests.
        EXPECT_EQ(managed.ok, c.reloads) << c.name;
        ASSERT_GE(service->requests().size(), 1u) << c.name;
        EXPECT_EQ(service->requests()[0].json().dump(), c.sent) << c.name;
        // The texts are gathered from the published states and not from the current one, since a
        // reload that follows can replace what was shown. A state without a text leaves the last
        // one found in place.
        std::optional<QString> shownSuccess;
        std::optional<QString> shownError;
        for (const auto& s : franchiseStates) {
            if (s.successMessage) shownSuccess = s.successMessage;
            if (s.error) shownError = s.error;
        }
        EXPECT_EQ(shownSuccess, c.success) << c.name;
        EXPECT_EQ(shownError, c.error) << c.name;
        // Three is the POST, the tree and the matrix, in that order. A hire reloads the same two
        // the other way round.
        EXPECT_EQ(service->requests().size(), c.reloads ? 3u : 1u) << c.name;
        if (c.reloads) {
            EXPECT_EQ(service->requests()[1].path, "/api/partners/franchise/endless-tree/") << c.name;
            EXPECT_EQ(service->requests()[2].path, "/api/partners/supervisor/matrix/") << c.name;
        }
        EXPECT_FALSE(franchise->state().isLoading) << c.name;
        franchise->clearMessages();
    }
}

TEST_F(FranchiseTest, AHireHoldsItsCredentialsUntilClearedAndNeverLogsThePassword) {
    useFranchise();
    // Successive hires take these replies in turn: full credentials, a success without data, and a
    // refusal.
    service->routeSequence(
        "POST", "partners/franchise/endless-hire/",
        {FakeResponse::json(200, successWith({{"credentials", {{"username", "777123456"}, {"password", "S3cr3t!x"}}},
                                               {"name", "Salem"}})),
         FakeResponse::json(200, {{"status", "success"}}),
         FakeResponse::json(200, {{"status", "error"}, {"message", "Phone taken"}})});
    // The capture starts before the first hire, so it covers the request, the reply and the
    // reloads.
    LogCapture log;
    const Json body{{"name", "Salem"}, {"phone", "777123456"}};
    const Outcome hired = run(franchise->hireAgent(body));
    EXPECT_TRUE(hired);
    ASSERT_TRUE(franchise->state().newCredentials) << "published before the answer";
    // The reloads run on behind the answer.
    ASSERT_TRUE(hired.followUp);
    waitUntil([&] { return hired.followUp->isDone(); });
    // Checked again after the reloads: they publish new states and must carry the credentials
    // along until they are cleared.
    ASSERT_TRUE(franchise->state().newCredentials);
    EXPECT_EQ(franchise->state().newCredentials->password, "S3cr3t!x");
    EXPECT_EQ(franchise->state().newCredentials->name, "Salem");
    EXPECT_FALSE(log.contains(QStringLiteral("S3cr3t!x")));
    // The matrix, then the tree.
    const auto& requests = service->requests();
    EXPECT_EQ(requests[requests.size() - 2].path, "/api/partners/supervisor/matrix/");
    EXPECT_EQ(requests.back().path, "/api/partners/franchise/endless-tree/");

    // Holding the first pointer keeps its object alive, so the next hire cannot get the same
    // address and the comparison of pointers below means a new object.
    const auto first = franchise->state().newCredentials;
    franchise->clearCredentials();
    EXPECT_FALSE(franchise->state().newCredentials);

    EXPECT_TRUE(run(franchise->hireAgent(body)));
    ASSERT_TRUE(franchise->state().newCredentials);
    EXPECT_NE(franchise->state().newCredentials, first);
    // A success without data still issues credentials, with its fields at their defaults, so a
    // listener sees that a hire went through.
    EXPECT_EQ(*franchise->state().newCredentials, IssuedCredentials{});

    EXPECT_FALSE(run(franchise->hireAgent(body)));
    // The second hire's credentials were not cleared by hand, so this shows that a refused hire
    // drops the earlier ones as well.
    EXPECT_FALSE(franchise->state().newCredentials);
    EXPECT_EQ(franchise->state().error, "Unexpected Runtime Error: Exception: Phone taken");
    EXPECT_FALSE(franchise->state().isSubmitting);
}

TEST(FranchiseState, ClearFlagsWinOverValuesGivenBesideThem) {
    FranchiseState s;
    // Fills all three fields, so that the clearing below has something to remove.
    s = s.copyWith({.newCredentials = std::make_shared<IssuedCredentials>(), .error = QStringLiteral("e"),
                    .successMessage = QStringLiteral("ok")});
    const FranchiseState cleared = s.copyWith({.newCredentials = std::make_shared<IssuedCredentials>(),
                                               .error = QStringLiteral("new"),
                                               .clearMessages = true,
                                               .clearCredentials = true});
    EXPECT_FALSE(cleared.error);
    EXPECT_FALSE(cleared.successMessage);
    EXPECT_FALSE(cleared.newCredentials);

    DistributorDashboardState d;
    d = d.copyWith({.error = QStringLiteral("e"), .successMessage = QStringLiteral("ok")});
    // clearError touches the error alone: the message given beside it still replaces "ok" with
    // "x".
    const DistributorDashboardState onlyError = d.copyWith({.successMessage = QStringLiteral("x"), .clearError = true});
    EXPECT_FALSE(onlyError.error);
    EXPECT_EQ(onlyError.successMessage, "x");
}

}  // namespace

namespace {

// A toggle's or a cut's reload may overlap the load before it: whichever reply arrives first, the dashboard,
// the tree and the matrix show the reply to the newest request, and an older one publishes nothing.
TEST_F(FranchiseTest, EachLoadShowsTheReplyToItsNewestRequestWhateverTheOrderOfArrival) {
    const FakeResponse failure = FakeResponse::json(503, {{"detail", "down"}});
    service->route("GET", "partners/franchise/endless-tree/", FakeResponse::json(200, treeReply(1)));
    for (const OverlapCase& c : overlapCases()) {
        SCOPED_TRACE(c.name);
        // Controllers, flags and recorded states start over for each case. The values expected
        // after a failure (100, no children, 35) are then the ones loaded in this round.
        distributor.reset();
        franchise.reset();
        m_watchingDistributor = m_watchingFranchise = false;
        distributorStates.clear();
        franchiseStates.clear();
        useDistributor();
        service->route("GET", "partners/distributor/dashboard/", FakeResponse::json(200, dashboardReply(100)));
        run(distributor->load());
        // The older request would bring 200 and the newer 300. If the newer one fails the balance
        // stays at 100: the older success does not step in for it.
        overlapLoads(*service, "GET", "partners/distributor/dashboard/", c, FakeResponse::json(200, dashboardReply(200)),
                     FakeResponse::json(200, dashboardReply(300)), failure, [&] { return distributor->load(); },
                     [&] {
                         // With the older reply in first, the newer request is still out, so the
                         // loading flag must not drop yet.
                         if (!c.newerFirst) {
                             EXPECT_TRUE(distributor->state().isLoading);
                         }
                     });
        EXPECT_FALSE(distributor->state().isLoading);
        EXPECT_DOUBLE_EQ(distributor->state().availableBalance, c.newerFails ? 100 : 300);
        EXPECT_EQ(distributor->state().error.has_value(), c.newerFails);

        // The tree without children is the starting value for this round, and it must be routed
        // before the controller opens and loads it.
        service->route("GET", "partners/franchise/endless-tree/", FakeResponse::json(200, treeReply(1)));
        service->route("GET", "partners/supervisor/matrix/",
                       FakeResponse::json(200, successWith({{"kpis", {{"saas_commission_percent", 35}}}})));
        useFranchise();
        overlapLoads(*service, "GET", "partners/franchise/endless-tree/", c, FakeResponse::json(200, treeReply(1, {2})),
                     FakeResponse::json(200, treeReply(1, {2, 3})), failure, [&] { return franchise->loadTree(); },
                     [&] {
                         if (!c.newerFirst) {
                             EXPECT_TRUE(franchise->state().isLoading);
                         }
                     });
        EXPECT_FALSE(franchise->state().isLoading);
        ASSERT_TRUE(franchise->state().tree);
        // The older reply has one child, so a size of 1 would mean that it had been published.
        EXPECT_EQ(franchise->state().tree->children.size(), c.newerFails ? 0u : 2u);
        EXPECT_EQ(franchise->state().error.has_value(), c.newerFails);

        const auto matrix = [](int percent) {
            return FakeResponse::json(200, successWith({{"kpis", {{"saas_commission_percent", percent}}}}));
        };
        overlapLoads(*service, "GET", "partners/supervisor/matrix/", c, matrix(10), matrix(20), failure,
                     [&] { return franchise->loadMatrix(); }, [&] {
                         if (!c.newerFirst) {
                             EXPECT_TRUE(franchise->state().isLoading);
                         }
                     });
        EXPECT_FALSE(franchise->state().isLoading);
        ASSERT_TRUE(franchise->state().matrix);
        // 35 comes from the load at opening, 20 from the newer request; 10 would be the older
        // reply.
        EXPECT_EQ(franchise->state().matrix->kpis.value("saas_commission_percent", 0), c.newerFails ? 35 : 20);
        EXPECT_EQ(franchise->state().error.has_value(), c.newerFails);
    }
}

}  // namespace
