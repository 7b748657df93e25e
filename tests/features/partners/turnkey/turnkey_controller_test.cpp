/*
 * Drives the turnkey controller against a fake service and checks the state it publishes, the
 * requests it sends and the answers its callers get. Loads replace a part of the state on success
 * and keep the previous data on failure. Mutations post, publish a text and may then reload the
 * network or the open tenant, and a table of the four lets several tests put them through the same
 * steps. Tests set their routes before the calls that use them, and useTurnkey must come before a
 * controller is used. Other cases cover overlapping requests, pages that have closed and a
 * controller released while its request runs.
 */
#include "tests/features/partners/turnkey/turnkey_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/multipart_parts.h"
#include "tests/support/overlapping_loads.h"

#include <QTemporaryDir>
#include <QFile>

namespace {

// The first load fills the list; each of the three after it fails in another way, and none may
// empty or replace what is shown.
TEST_F(TurnkeyTest, NetworkLoadReplacesTheListAndABadReplyKeepsIt) {
    // Replies are used up in order, one per load: a good list of two, an object where a list
    // belongs, a row whose is_active is a text, and a 503. The first two failures come with HTTP
    // 200, so the status alone does not decide success.
    service->routeSequence("GET", "b2b/turnkey/network/",
                           {FakeResponse::json(200, turnkeySuccess(Json::array({{{"clinic_id", 7}, {"clinic_name", "X"}},
                                                                                  {{"id", "T/12?x"}}}))),
                            FakeResponse::json(200, turnkeySuccess({{"id", 1}})),
                            FakeResponse::json(200, turnkeySuccess(Json::array({{{"id", 1}, {"is_active", "no"}}}))),
                            FakeResponse::json(503, {{"detail", "down"}})});
    useTurnkey();
    run(turnkey->loadNetwork());
    ASSERT_EQ(turnkey->state().network.size(), 2);
    // The row carries clinic_id and no id, and the number 7 is held as the text "7".
    EXPECT_EQ(turnkey->state().network[0].id, "7");
    // At least the loading state and the final one must have been recorded; the check also guards
    // the front() below against an empty list.
    ASSERT_GE(states.size(), 2u);
    EXPECT_TRUE(states.front().isLoading);

    for (int i = 0; i < 3; ++i) {
        // A new capture for each round, so an error logged by an earlier load cannot satisfy this
        // one.
        LogCapture log;
        run(turnkey->loadNetwork());
        ASSERT_TRUE(turnkey->state().error) << i;
        EXPECT_FALSE(turnkey->state().isLoading);
        EXPECT_EQ(turnkey->state().network.size(), 2) << i;
        EXPECT_FALSE(log.eventsAt(LogLevel::error).empty()) << i;
    }
    // The last reply was the 503, so its error must have replaced those of the two malformed
    // replies.
    EXPECT_TRUE(turnkey->state().error->startsWith("[HTTP 503] "));
}

TEST_F(TurnkeyTest, ProxyDashboardReadsTheTenantAndAReplyWithoutClinicKeepsThePreviousOne) {
    Json noWards = turnkeyDashboard("7", "clinic");
    // A dashboard without wards is still complete enough to show: the missing list reads as empty.
    noWards["data"].erase("wards");
    // One good reply, then two that must fail: data without a clinic, and a total_patients sent as
    // a text.
    service->routeSequence("GET", "b2b/turnkey/proxy/7/dashboard/",
                           {FakeResponse::json(200, noWards),
                            FakeResponse::json(200, turnkeySuccess({{"staff", Json::array()}})),
                            FakeResponse::json(200, [] {
                                Json j = turnkeyDashboard("7", "clinic");
                                // Counts are read strictly here: the text "12" fails the load,
                                // even though it spells the very number already shown.
                                j["data"]["total_patients"] = "12";
                                return j;
                            }())});
    useTurnkey();
    run(turnkey->loadProxyDashboard(QStringLiteral("7")));
    const TurnkeyState& s = turnkey->state();
    ASSERT_TRUE(s.holdsTenant(QStringLiteral("7")));
    EXPECT_TRUE(s.wards.isEmpty());
    EXPECT_EQ(s.departments.size(), 1);
    EXPECT_EQ(s.totalPatients, 12);

    // Facility and staff are checked together, because a failed load must leave the earlier
    // dashboard whole and not half overwritten.
    for (int i = 0; i < 2; ++i) {
        run(turnkey->loadProxyDashboard(QStringLiteral("7")));
        EXPECT_TRUE(turnkey->state().error) << i;
        ASSERT_TRUE(turnkey->state().facility);
        EXPECT_EQ(turnkey->state().facility->name, "Tenant 7");
        EXPECT_EQ(turnkey->state().staff.size(), 1);
    }
}

// Tenant A is asked first but answers last, so its reply arrives when B is already on show and has
// to be dropped.
TEST_F(TurnkeyTest, ALateDashboardOfAnotherTenantIsNotShownUnderTheNewOne) {
    service->route("GET", "b2b/turnkey/proxy/A/dashboard/", FakeResponse::json(200, turnkeyDashboard("A", "clinic")).after(300));
    service->route("GET", "b2b/turnkey/proxy/B/dashboard/", FakeResponse::json(200, turnkeyDashboard("B", "hospital")));
    useTurnkey();
    // Not awaited yet: a QCoro task starts running when it is called, so A's request is under way
    // before B's is made.
    auto first = turnkey->loadProxyDashboard(QStringLiteral("A"));
    run(turnkey->loadProxyDashboard(QStringLiteral("B")));
    // Waits for A's late reply to come in; without this the checks below would run before the
    // overlap had happened.
    run(std::move(first));
    EXPECT_TRUE(turnkey->state().holdsTenant(QStringLiteral("B")));
    EXPECT_EQ(turnkey->state().facility->name, "Tenant B");
    EXPECT_FALSE(turnkey->state().isLoading);
}

// Network and proxy loads each show the reply to their newest request: an older reply, data or failure, lands
// nowhere (a late older network would drop a tenant just deployed).
TEST_F(TurnkeyTest, EachLoadShowsTheReplyToItsNewestRequestWhateverTheOrderOfArrival) {
    const FakeResponse failure = FakeResponse::json(503, {{"detail", "down"}});
    for (const OverlapCase& c : overlapCases()) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty start. A failed load keeps the old list, so the size of 0
        // expected when the newer request fails would not hold with rows left from the case
        // before.
        turnkey.reset();
        useTurnkey();
        // The older reply has one row and the newer one two, so the size tells which of them was
        // shown.
        overlapLoads(*service, "GET", "b2b/turnkey/network/", c,
                     FakeResponse::json(200, turnkeySuccess(Json::array({{{"id", "old"}}}))),
                     FakeResponse::json(200, turnkeySuccess(Json::array({{{"id", "old"}}, {{"id", "deployed"}}}))),
                     failure, [&] { return turnkey->loadNetwork(); },
                     [&] {
                         // When the older reply comes first it must change nothing: loading stays
                         // on and no error appears, since the newest request is still open.
                         if (!c.newerFirst) {
                             EXPECT_TRUE(turnkey->state().isLoading);
                             EXPECT_FALSE(turnkey->state().error);
                         }
                     });
        EXPECT_FALSE(turnkey->state().isLoading);
        // If the newer request fails the result is 0 rows, not 1: the older reply is no
        // substitute, even though it succeeded.
        EXPECT_EQ(turnkey->state().network.size(), c.newerFails ? 0 : 2);
        EXPECT_EQ(turnkey->state().error.has_value(), c.newerFails);

        // Same overlap for one tenant, so the tenant id cannot tell the replies apart; only the
        // request order can. The department count of 3 marks the newer reply.
        overlapLoads(*service, "GET", "b2b/turnkey/proxy/7/dashboard/", c,
                     FakeResponse::json(200, turnkeyDashboard("7", "clinic", 1)),
                     FakeResponse::json(200, turnkeyDashboard("7", "clinic", 3)), failure,
                     [&] { return turnkey->loadProxyDashboard(QStringLiteral("7")); }, [&] {
                         if (!c.newerFirst) {
                             EXPECT_FALSE(turnkey->state().holdsTenant(QStringLiteral("7")));
                         }
                     });
        EXPECT_FALSE(turnkey->state().isLoading);
        EXPECT_EQ(turnkey->state().holdsTenant(QStringLiteral("7")), !c.newerFails);
        EXPECT_EQ(turnkey->state().departments.size(), c.newerFails ? 0 : 3);
        EXPECT_EQ(turnkey->state().error.has_value(), c.newerFails);
    }
}

// The four mutations share one pattern: a success text then the reload, a refusal or transport failure in
// `error`, and nothing at all once the controller has retired.
struct TurnkeyMutation {
    const char* name;
    // Written without the /api/ prefix that recorded requests carry; tests add it when they
    // compare.
    QString path;
    // The GET expected after a success: the network for a deployment, the tenant's dashboard for
    // the other three.
    QString reloadPath;
    QString success;
    // Whether a success leaves a login in the state: true for deploy and hire, false for ward and
    // department.
    bool credentials;
    // Takes the controller as an argument, so one table serves tests that create a new controller
    // for each round.
    std::function<QCoro::Task<Outcome>(TurnkeyController&)> call;
};

// The id T/1 contains a slash, which has to appear as %2F in the paths; left as it is, it would
// split into two path segments. The lambdas copy body because they outlive this function.
std::vector<TurnkeyMutation> turnkeyMutations() {
    const Json body{{"name", "X"}};
    return {
        {"deploy", "b2b/turnkey/deploy/hospital/", "b2b/turnkey/network/", TurnkeyController::kFacilityDeployed, true,
         [](TurnkeyController& c) { return c.deployFacility(true, {{QStringLiteral("hospital_name"), QStringLiteral("H")}}, std::nullopt); }},
        {"ward", "b2b/turnkey/proxy/T%2F1/ward/add/", "b2b/turnkey/proxy/T%2F1/dashboard/",
         TurnkeyController::kWardGenerated, false,
         [body](TurnkeyController& c) { return c.addWard(QStringLiteral("T/1"), body); }},
        {"department", "b2b/turnkey/proxy/T%2F1/department/add/", "b2b/turnkey/proxy/T%2F1/dashboard/",
         TurnkeyController::kDepartmentAdded, false,
         [body](TurnkeyController& c) { return c.addDepartment(QStringLiteral("T/1"), body); }},
        {"hire", "b2b/turnkey/proxy/T%2F1/staff/hire/", "b2b/turnkey/proxy/T%2F1/dashboard/",
         TurnkeyController::kStaffHired, true,
         [body](TurnkeyController& c) { return c.hireStaff(QStringLiteral("T/1"), body); }},
    };
}

TEST_F(TurnkeyTest, MutationsPublishTheirTextThenReloadAndKeepTheCredentials) {
    service->route("GET", "b2b/turnkey/network/", FakeResponse::json(200, turnkeySuccess(Json::array({{{"id", 1}}}))));
    service->route("GET", "b2b/turnkey/proxy/T%2F1/dashboard/", FakeResponse::json(200, turnkeyDashboard("T/1", "hospital")));
    // The same login is sent to all four mutations, so a ward or department that ends without
    // credentials shows that they ignore it in the reply.
    const Json login = turnkeySuccess({{"credentials", {{"name", "Dr. Amal"}, {"username", "777"}, {"password", "pw"}}}});
    for (const TurnkeyMutation& m : turnkeyMutations()) {
        service->route("POST", m.path, FakeResponse::json(201, login));
    }
    useTurnkey();
    // A page of the tenant is open: its change reloads it.
    turnkey->proxyOpened(QStringLiteral("T/1"));
    for (const TurnkeyMutation& m : turnkeyMutations()) {
        // Emptied for each mutation, so that states.front() below is the first state this one
        // published.
        states.clear();
        service->clearRequests();
        const Outcome done = run(m.call(*turnkey));
        EXPECT_TRUE(done) << m.name;
        // The caller gets its own text even though the reload has dropped it from the state.
        EXPECT_EQ(done.message, m.success) << m.name;
        // A reload that runs on behind the answer is waited for here.
        if (done.followUp) turnkeyWaitUntil([&] { return done.followUp->isDone(); });
        // Exactly the POST and one reload, in that order; a second reload would fail here.
        ASSERT_EQ(service->requests().size(), 2u) << m.name;
        EXPECT_EQ(service->requests()[1].path, "/api/" + m.reloadPath) << m.name;
        // The text reached the listeners once, before the reload's start dropped it.
        int shown = 0;
        for (const TurnkeyState& s : states) shown += s.successMessage == m.success ? 1 : 0;
        EXPECT_GE(shown, 1) << m.name;
        // The first state must already be submitting and show no login from an earlier mutation.
        EXPECT_FALSE(states.front().newCredentials) << m.name;
        EXPECT_TRUE(states.front().isSubmitting) << m.name;
        const TurnkeyState& end = turnkey->state();
        EXPECT_FALSE(end.isSubmitting);
        // The reload has removed the text from the state by now, which is why callers rely on the
        // message in their Outcome.
        EXPECT_FALSE(end.successMessage);
        EXPECT_EQ(end.newCredentials.has_value(), m.credentials) << m.name;
        if (m.credentials) {
            EXPECT_EQ(end.newCredentials->password, "pw");
            // Credentials outlast the reload until they are cleared. Dropping them here keeps
            // deploy's login from showing up in the checks of the ward that follows.
            turnkey->clearCredentials();
        }
    }
}

// A change made on a proxy page that has closed since reloads that tenant for nobody: it reloads nothing, and
// still answers its own text.
TEST_F(TurnkeyTest, AChangeOfAProxyNoPageShowsAnyMoreReloadsNothing) {
    service->route("GET", "b2b/turnkey/network/", FakeResponse::json(200, turnkeySuccess(Json::array({{{"id", 1}}}))));
    service->route("GET", "b2b/turnkey/proxy/T%2F1/dashboard/", FakeResponse::json(200, turnkeyDashboard("T/1", "hospital")));
    for (const TurnkeyMutation& m : turnkeyMutations()) {
        service->route("POST", m.path, FakeResponse::json(201, turnkeySuccess(Json::object())));
    }
    useTurnkey();
    // Opened and closed again, so the controller has known the tenant's page but no longer has one
    // to refresh.
    turnkey->proxyOpened(QStringLiteral("T/1"));
    turnkey->proxyClosed(QStringLiteral("T/1"));
    for (const TurnkeyMutation& m : turnkeyMutations()) {
        // The name is a C string; the std::string makes this compare characters and not pointers.
        if (m.name == std::string("deploy")) continue;  // the network's reload, not a proxy's
        service->clearRequests();
        const Outcome done = run(m.call(*turnkey));
        EXPECT_EQ(done.message, m.success) << m.name;
        EXPECT_FALSE(done.followUp) << m.name;
        // Nothing signals that a reload did not start, so some time is allowed for a stray one to
        // appear before its absence is checked.
        turnkeySettle(30);
        EXPECT_TRUE(service->requestsTo("GET", "b2b/turnkey/proxy/T%2F1/dashboard/").empty()) << m.name;
        turnkey->clearCredentials();
    }
}

// The same text must reach both the caller's Outcome and the state's error, for each mutation and
// each kind of failure.
TEST_F(TurnkeyTest, FailedMutationsKeepTheirMessageAndAnswerFalse) {
    struct Failure {
        FakeResponse reply;
        QString error;
    };
    // A refusal can come with HTTP 200, where the status field decides and the service's message
    // follows a fixed prefix. Without a message a general text takes its place, and a real HTTP
    // error shows its code, as in "[HTTP 400] Subdomain taken".
    const std::vector<Failure> failures = {
        {FakeResponse::json(200, {{"status", "error"}, {"message", "Wallet empty"}}),
         "Unexpected Runtime Error: Exception: Wallet empty"},
        {FakeResponse::json(200, {{"status", "error"}}), "Unexpected Runtime Error: Exception: Platform Request Failed"},
        {FakeResponse::json(400, {{"message", "Subdomain taken"}}), "[HTTP 400] Subdomain taken"},
    };
    useTurnkey();
    for (const TurnkeyMutation& m : turnkeyMutations()) {
        for (const Failure& f : failures) {
            service->route("POST", m.path, f.reply);
            service->clearRequests();
            LogCapture log;
            const Outcome failed = run(m.call(*turnkey));
            EXPECT_FALSE(failed) << m.name;
            EXPECT_EQ(failed.message, f.error) << m.name;
            // Only the POST: a failed change has nothing new to show, so no reload follows.
            EXPECT_EQ(service->requests().size(), 1u) << m.name;
            EXPECT_EQ(turnkey->state().error, f.error) << m.name;
            EXPECT_FALSE(turnkey->state().isSubmitting);
            EXPECT_FALSE(turnkey->state().newCredentials);
            EXPECT_FALSE(log.eventsAt(LogLevel::error).empty()) << m.name;
        }
    }
}

TEST_F(TurnkeyTest, ARetiredControllerPublishesAndReportsNothingWhenItsRequestEnds) {
    for (const TurnkeyMutation& m : turnkeyMutations()) {
        // Both endings are tried, since success would otherwise publish and reload, and failure
        // would log an error.
        for (const int status : {201, 500}) {
            service->route("POST", m.path, FakeResponse::json(status, turnkeySuccess(Json::object())).after(100));
            // Needed in each round, because the round before has let its controller go.
            useTurnkey();
            std::weak_ptr<TurnkeyController> weak = turnkey;
            // Starts the request while the controller still has owners; the reply is delayed so
            // that they can be gone before it arrives.
            auto task = m.call(*turnkey);
            states.clear();
            // The last screen lets go while the request runs.
            std::shared_ptr<TurnkeyController> controller = currentTurnkeyController();
            controller.reset();
            // The recorder and the fixture's own pointer are released too; only then does
            // currentTurnkeyController() come back empty.
            recorder.reset();
            turnkey.reset();
            EXPECT_FALSE(currentTurnkeyController()) << m.name;
            LogCapture log;
            const bool result = run(std::move(task));
            // The waiting caller still learns the true outcome: true for 201 and false for 500,
            // although nothing is published.
            EXPECT_EQ(result, status == 201) << m.name;
            EXPECT_TRUE(log.eventsAt(LogLevel::error).empty()) << m.name;
            // The last request is still the mutation's own POST, so a success after retirement
            // starts no reload.
            EXPECT_EQ(service->requests().back().path, "/api/" + m.path) << m.name;
            service->clearRequests();
        }
    }
}

TEST_F(TurnkeyTest, DeploymentSendsTheFieldsInOrderWithTheLogoAndASuccessWithoutDataIsNoFailure) {
    QTemporaryDir dir;
    // The space in the name is deliberate: the file name must reach the upload unchanged.
    const QString logo = dir.filePath(QStringLiteral("brand logo.png"));
    QFile file(logo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("PNGDATA");
    // Closing writes out the buffered bytes, so the controller reads the full content when it
    // opens the file by path.
    file.close();
    // The false passed to deployFacility picks the solo-clinic path, where true picks the hospital
    // one. The reply has no data at all.
    service->route("POST", "b2b/turnkey/deploy/solo-clinic/", FakeResponse::json(201, {{"status", "success"}}));
    service->route("GET", "b2b/turnkey/network/", FakeResponse::json(200, turnkeySuccess(Json::array())));
    useTurnkey();
    const DeploymentFields fields = {{QStringLiteral("clinic_name"), QStringLiteral("Al-Noor")},
                                     {QStringLiteral("governorate_id"), std::nullopt},
                                     {QStringLiteral("phone_code"), QStringLiteral("+967")}};
    EXPECT_TRUE(run(turnkey->deployFacility(false, fields, logo)));
    const RecordedRequest post = service->requestsTo("POST", "b2b/turnkey/deploy/solo-clinic/").at(0);
    const auto parts = multipartParts(post.header("content-type"), post.body);
    // Three fields and the logo make four parts. The field without a value is sent as an empty
    // part and not skipped.
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0].name, "clinic_name");
    EXPECT_EQ(parts[1].name, "governorate_id");
    EXPECT_TRUE(parts[1].value.isEmpty());
    // The plus sign must arrive as it is; in a form-encoded body a bare one would be read as a
    // space.
    EXPECT_EQ(parts[2].value, "+967");
    EXPECT_EQ(parts[3].name, "logo");
    EXPECT_EQ(parts[3].fileName, "brand logo.png");
    EXPECT_EQ(parts[3].value, "PNGDATA");
    // A login object exists even though the reply brought none, with an empty password.
    ASSERT_TRUE(turnkey->state().newCredentials);
    EXPECT_TRUE(turnkey->state().newCredentials->password.isEmpty());
    EXPECT_FALSE(turnkey->state().error);
}

// Once the service has confirmed, the facility or the staff member exists, so data of an
// unexpected shape must not be reported as a failure; only the status refuses.
TEST_F(TurnkeyTest, AConfirmedDeploymentOrHireOfAnotherShapeIsASuccessWithoutALogin) {
    const Json hireBody = {{"first_name", "Nora"}, {"phone_number", "771"}};
    const struct {
        const char* name;
        bool deploy;
        FakeResponse reply;
        bool succeeds;
        // Compared only when a login exists, so the refused rows leave it empty.
        const char* password;
    } cases[] = {
        {"deploy: data is a text", true, FakeResponse::json(201, {{"status", "success"}, {"data", "billed"}}), true,
         ""},
        {"deploy: data is a list", true, FakeResponse::json(200, {{"status", "success"}, {"data", {1, 2}}}), true, ""},
        {"deploy: data with a login", true,
         FakeResponse::json(201, turnkeySuccess({{"credentials", {{"username", "a"}, {"password", "p w"}}}})), true,
         "p w"},
        {"deploy: refused", true, FakeResponse::json(200, {{"status", "error"}, {"message", "Card declined"}}), false,
         ""},
        {"hire: credentials is a text", false,
         FakeResponse::json(201, turnkeySuccess({{"credentials", "sent by SMS"}})), true, ""},
        {"hire: data is a number", false, FakeResponse::json(201, {{"status", "success"}, {"data", 7}}), true, ""},
        {"hire: refused", false, FakeResponse::json(200, {{"status", "failed"}, {"message", "Phone in use"}}), false,
         ""},
    };
    service->route("GET", "b2b/turnkey/network/", FakeResponse::json(200, turnkeySuccess(Json::array())));
    service->route("GET", "b2b/turnkey/proxy/7/dashboard/", FakeResponse::json(200, turnkeyDashboard("7", "hospital")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useTurnkey();
        // Set anew for each row, so the reply under test is the one its own POST receives.
        service->route("POST", c.deploy ? "b2b/turnkey/deploy/hospital/" : "b2b/turnkey/proxy/7/staff/hire/", c.reply);
        const bool done = c.deploy ? run(turnkey->deployFacility(
                                         true, {{QStringLiteral("hospital_name"), QStringLiteral("H")}}, std::nullopt))
                                   : run(turnkey->hireStaff(QStringLiteral("7"), hireBody));
        EXPECT_EQ(done, c.succeeds);
        EXPECT_EQ(turnkey->state().error.has_value(), !c.succeeds);
        // Follows success and not the presence of a login: for data "billed" the object is there
        // with an empty password, while a refusal leaves none.
        EXPECT_EQ(turnkey->state().newCredentials.has_value(), c.succeeds);
        if (turnkey->state().newCredentials) {
            EXPECT_EQ(turnkey->state().newCredentials->password, c.password);
        }
        // Gives a reload behind the answer time to end before the state is cleared for the next
        // row.
        turnkeySettle(20);
        turnkey->clearCredentials();
        turnkey->clearMessages();
    }
}

}  // namespace
