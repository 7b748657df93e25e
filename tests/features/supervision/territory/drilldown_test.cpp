/*
 * Checks how drilldown rows are read from JSON and how the one controller behind the geography,
 * specialty and agent sheets loads them from a fake REST service. The parsing test calls fromJson
 * directly; the others route a canned reply, start a load, wait for it and read the controller's
 * state. The three loads share one dimension, key, loading flag and error text but fill separate
 * result fields, so much of the checking is about what one load does to the leftovers of another.
 * A reply has to be routed before the load that is meant to receive it.
 */
#include "features/supervision/state/supervisor_drilldown_controller.h"
#include "features/supervision/state/supervisor_drilldown_entry.h"
#include "shell/auth/auth_controller.h"
#include "tests/features/supervision/territory/supervision_fixture.h"

namespace {

// Builds the success envelope the controller expects. Passing nullptr keeps the "data" key with a
// JSON null in it, which the agent load below relies on.
Json drilldownBody(Json data) { return {{"status", "success"}, {"data", std::move(data)}}; }

}  // namespace

TEST(DrilldownRecords, ReadLenientlyButKeepFlagsAndListsStrict) {
    const DoctorPortfolioRow defaults = DoctorPortfolioRow::fromJson(Json::object());
    EXPECT_EQ(defaults.doctorName, "Doctor");
    EXPECT_EQ(defaults.facilityName, "Clinic");
    EXPECT_EQ(defaults.classification, "C");
    // A JSON null counts like an absent key and gives the default, while an empty string is a
    // value of its own.
    EXPECT_EQ(DoctorPortfolioRow::fromJson({{"doctor_name", nullptr}}).doctorName, "Doctor");
    EXPECT_EQ(DoctorPortfolioRow::fromJson({{"doctor_name", ""}}).doctorName, "") << "an empty text stays empty";

    struct Count {
        Json value;
        qint64 read;
    };
    // Integers and strings of digits are read as counts. 12.0 is stored by the JSON library as a
    // floating-point number, so it reads as 0, just as "12.5" and null do; none of these throws.
    for (const Count& c : {Count{12, 12}, Count{"12", 12}, Count{12.0, 0}, Count{"12.5", 0}, Count{nullptr, 0}}) {
        EXPECT_EQ(DoctorPortfolioRow::fromJson({{"total_patients", c.value}}).totalPatients, c.read) << c.value.dump();
    }

    // The camelCase key wins when it holds a flag, even a false one. A null there falls through to
    // the snake_case key, and with neither key present the flag is false.
    EXPECT_FALSE(TenantFacilityRow::fromJson({{"isActiveTenant", false}, {"is_active_tenant", true}}).isActiveTenant);
    EXPECT_TRUE(TenantFacilityRow::fromJson({{"isActiveTenant", nullptr}, {"is_active_tenant", true}}).isActiveTenant);
    EXPECT_FALSE(TenantFacilityRow::fromJson(Json::object()).isActiveTenant);
    // Ids are kept as text, so a numeric id from the server is converted instead of refused.
    EXPECT_EQ(TenantFacilityRow::fromJson({{"lead_id", 77}}).leadId, "77");

    const AgentPortfolio agent = AgentPortfolio::fromJson(Json::object());
    EXPECT_EQ(agent.agentName, "Agent");
    EXPECT_TRUE(agent.recentActivities.empty());
    const AgentVisitRow visit = AgentVisitRow::fromJson(Json::object());
    EXPECT_EQ(visit.leadName, "Target Facility");
    EXPECT_EQ(visit.status, "completed");

    // Flags and lists are not coerced the way counts are: the text "true" and the number 1 both
    // throw, because guessing here would show a wrong state instead of an error.
    EXPECT_THROW(DoctorPortfolioRow::fromJson({{"is_onboarded", "true"}}), jsonio::JsonShapeError);
    EXPECT_THROW(TenantFacilityRow::fromJson({{"isActiveTenant", 1}}), jsonio::JsonShapeError);
    EXPECT_THROW(AgentPortfolio::fromJson({{"recent_activities", Json::object()}}), jsonio::JsonShapeError);
    // Brace initialisation makes this a one-element array, so the list itself has the right shape
    // and the text row inside it is what throws.
    EXPECT_THROW(AgentPortfolio::fromJson({{"recent_activities", Json{"visit"}}}), jsonio::JsonShapeError);
}

class DrilldownTest : public SupervisionTest {
  protected:
    // The base set-up resets the app-wide holder, so the entry is fetched after it. The other way
    // round, this fixture would keep the holder from before the reset.
    void SetUp() override {
        SupervisionTest::SetUp();
        drilldown = supervisorDrilldownEntry();
    }
    // A second call replaces the earlier reply for the same path, which lets a test change the
    // answer between two loads.
    void answer(FakeResponse reply) { service->route("GET", path, std::move(reply)); }
    const SupervisorDrilldownState& state() const { return drilldown->state(); }

    const QString path = QStringLiteral("marketing/supervisor/drilldown/");
    std::shared_ptr<SupervisorDrilldownController> drilldown;
};

TEST_F(DrilldownTest, EachLoadSendsItsDimensionAndKeyAndSetsOnlyItsOwnField) {
    EXPECT_EQ(supervisorDrilldownEntry(), drilldown) << "one holder for all three sheets";
    answer(FakeResponse::json(200, drilldownBody(Json::array({{{"facility_name", "Al-Noor"}}}))));
    // The key contains a space, &, = and +, which have a meaning of their own in a query string,
    // and Arabic letters. Unencoded, the & would cut the key short and start a further item.
    async::waitFor(drilldown->loadGeography(QStringLiteral("Sana'a & Aden=1+2 صنعاء")));
    const RecordedRequest geography = service->lastRequest();
    EXPECT_EQ(geography.query.queryItemValue("dimension"), "geography");
    // Full decoding is asked for because Qt's default form may leave some characters
    // percent-encoded, and the comparison would then fail on a correct request.
    EXPECT_EQ(geography.query.queryItemValue("key", QUrl::FullyDecoded), "Sana'a & Aden=1+2 صنعاء")
        << "the key stays one query value";
    EXPECT_EQ(geography.query.queryItems().size(), 2);
    ASSERT_EQ(state().facilities->size(), 1u);

    answer(FakeResponse::json(200, drilldownBody(Json::array({{{"doctor_name", "Dr. Huda"}}}))));
    async::waitFor(drilldown->loadSpecialty(QString()));
    EXPECT_TRUE(service->lastRequest().query.hasQueryItem("key")) << "an empty key is still sent";
    EXPECT_EQ(state().dimension, "specialty");
    ASSERT_EQ(state().doctors->size(), 1u);
    EXPECT_EQ(state().facilities->size(), 1u) << "the geography rows stay";

    answer(FakeResponse::json(200, drilldownBody(nullptr)));
    async::waitFor(drilldown->loadAgent(101));
    EXPECT_EQ(service->lastRequest().query.queryItemValue("key"), "101");
    EXPECT_EQ(state().key, "101");
    ASSERT_TRUE(state().agentPortfolio);
    EXPECT_EQ(state().agentPortfolio->agentName, "Agent") << "success without data is a portfolio of defaults";
    // The doctor row comes from the specialty load before this one: an agent load replaces the
    // shared dimension and key but leaves the other sheets' rows alone.
    EXPECT_EQ(state().doctors->size(), 1u);
    EXPECT_FALSE(state().isLoading);
}

TEST_F(DrilldownTest, RefusalsEmptyTheResultQuietlyAndFailuresAlsoLeaveTheirText) {
    // The failure flag says whether an error text is expected. Both kinds of reply remove the
    // portfolio; a refusal does so without a text, while a server error or a body of the wrong
    // shape leaves one.
    struct Case {
        const char* name;
        FakeResponse reply;
        bool failure;
    };
    const Case cases[] = {
        {"status error", FakeResponse::json(200, {{"status", "error"}, {"message", "No agent"}}), false},
        {"no body", FakeResponse::empty(200), false},
        {"server error", FakeResponse::json(500, {{"detail", "boom"}}), true},
        {"body is a list", FakeResponse::json(200, Json::array()), true},
        {"flag as text",
         FakeResponse::json(200, drilldownBody({{"recent_activities", Json::array({{{"is_gps_verified", "yes"}}})}})),
         true},
        {"visits not a list", FakeResponse::json(200, drilldownBody({{"recent_activities", 3}})), true},
        {"data a list", FakeResponse::json(200, drilldownBody(Json::array())), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first loads a real portfolio, since the check that it is gone would otherwise
        // pass without proving anything.
        answer(FakeResponse::json(200, drilldownBody({{"agent_name", "Sara"}})));
        async::waitFor(drilldown->loadAgent(102));
        ASSERT_TRUE(state().agentPortfolio);
        answer(c.reply);
        async::waitFor(drilldown->loadAgent(102));
        EXPECT_FALSE(state().isLoading);
        EXPECT_FALSE(state().agentPortfolio) << "the earlier portfolio is gone";
        EXPECT_EQ(state().errorMessage.has_value(), c.failure);
    }

    answer(FakeResponse::json(200, drilldownBody(Json::array({1}))));
    async::waitFor(drilldown->loadSpecialty(QStringLiteral("cardiology")));
    EXPECT_TRUE(state().errorMessage) << "a row that is no object fails the load";
    // The result is dereferenced, so after a failed load the list is present and empty, not
    // absent.
    EXPECT_TRUE(state().doctors->empty());
    answer(FakeResponse::json(200, drilldownBody(Json::array())));
    async::waitFor(drilldown->loadSpecialty(QStringLiteral("cardiology")));
    EXPECT_FALSE(state().errorMessage) << "the next load starts clean";
}

TEST_F(DrilldownTest, ALoadSupersededByAnotherSheetsLoadPublishesNothing) {
    // One handler serves both loads and tells them apart by dimension. The specialty reply is held
    // back so that it lands after the geography one, and the row carries both names so that it is
    // valid for either kind.
    service->route("GET", path, [](const RecordedRequest& request) {
        const bool specialty = request.query.queryItemValue("dimension") == "specialty";
        Json rows = Json::array({{{"doctor_name", "Dr. Late"}, {"facility_name", "Late Clinic"}}});
        FakeResponse reply = FakeResponse::json(200, drilldownBody(rows));
        return specialty ? reply.after(250) : reply;
    });
    // Started but not waited for, so it is still running when the geography load takes over the
    // shared state.
    auto closedSheet = drilldown->loadSpecialty(QStringLiteral("cardiology"));
    async::waitFor(drilldown->loadGeography(QStringLiteral("Aden")));
    ASSERT_EQ(state().facilities->size(), 1u);
    std::vector<SupervisorDrilldownState> published;
    // Connected only once the geography load has ended, so anything recorded from here on would
    // have to come from the late specialty reply.
    QObject::connect(drilldown.get(), &SupervisorDrilldownController::stateChanged, drilldown.get(),
                     [&](const auto&, const auto& now) { published.push_back(now); });
    async::waitFor(std::move(closedSheet));
    EXPECT_TRUE(published.empty());
    EXPECT_EQ(state().dimension, "geography");
    EXPECT_EQ(state().key, "Aden");
    EXPECT_TRUE(state().doctors->empty());
}

TEST_F(DrilldownTest, SigningOutLeavesNothingForTheNextAccount) {
    // Only agent 103 answers late, which keeps its load running across the sign-out, while agent
    // 101 answers at once and gives the state something to lose.
    service->route("GET", path, [](const RecordedRequest& request) {
        FakeResponse reply = FakeResponse::json(200, drilldownBody({{"agent_name", "Old Agent"}}));
        return request.query.queryItemValue("key") == "103" ? reply.after(250) : reply;
    });
    async::waitFor(drilldown->loadAgent(101));
    ASSERT_TRUE(state().agentPortfolio);
    auto running = drilldown->loadAgent(103);
    async::waitFor(authEntry()->logout());
    // Signing out returns the state to its initial values straight away, without waiting for the
    // running load.
    EXPECT_EQ(state().dimension, "");
    EXPECT_FALSE(state().agentPortfolio);
    EXPECT_FALSE(state().isLoading);
    // The old load is waited for to its end, because the portfolio could only reappear once its
    // delayed reply has arrived.
    async::waitFor(std::move(running));
    EXPECT_FALSE(state().agentPortfolio) << "the old account's load publishes nothing";
}
