/*
 * Drives the partner dashboards below their screens: first the repositories alone, then the shared
 * controllers that the entry functions hand out. A repository turns a reply into a record or
 * throws an ApiFailure; a controller turns that outcome into a state with figures, an error and a
 * loading flag. The cases follow this state through refused replies, through loads that overlap,
 * and through the end of the last holder of an entry. Routes are set before an entry is taken,
 * because taking the first one starts a load.
 */
#include "tests/features/partners/dashboards/partner_dashboard_fixture.h"

#include "core/network/api_failure.h"
#include "tests/support/overlapping_loads.h"

#include <vector>

namespace {

// Fetches once and returns the failure's message, or "no failure" if nothing was thrown. The
// shared_ptr has a deleter that does nothing, because the client belongs to the caller and must
// outlive this call without being deleted by the repository.
template <class Record>
QString partnerFetchFailure(ApiClient& client) {
    PartnerDashboardRepository<Record> repository(std::shared_ptr<ApiClient>(&client, [](ApiClient*) {}));
    try {
        async::waitFor(repository.fetch());
    } catch (const ApiFailure& failure) {
        return failure.message();
    }
    return QStringLiteral("no failure");
}

using PartnerDashboardControllerTest = PartnerDashboardTest;

TEST_F(PartnerDashboardControllerTest, RefusalsReadTheServersMessageOrTheMembersOwnText) {
    struct Case {
        const char* type;
        std::function<QString(ApiClient&)> fetch;
        const char* fallback;
    };
    // The six instantiations differ in their record type but share one signature, so they fit in
    // one table.
    const std::vector<Case> cases{
        {"aggregator", partnerFetchFailure<AggregatorDashboard>, "Failed to load aggregator dashboard"},
        {"doctor", partnerFetchFailure<DoctorDashboard>, "Failed to load doctor CRM dashboard"},
        {"hospital", partnerFetchFailure<HospitalDashboard>, "Failed to load hospital marketing dashboard"},
        {"laboratory", partnerFetchFailure<LaboratoryDashboard>, "Failed to load laboratory marketing dashboard"},
        {"pharmacy", partnerFetchFailure<PharmacyDashboard>, "Failed to load pharmacy marketing dashboard"},
        {"radiology", partnerFetchFailure<RadiologyDashboard>, "Failed to load radiology marketing dashboard"},
    };
    for (const Case& c : cases) {
        const QString path = dashboardPath(c.type);
        // Refused without a message: the text comes from the dashboard's own fallback. The next
        // route adds a message, and then the server's words take the fallback's place.
        service->route("GET", path, FakeResponse::json(200, Json{{"status", "error"}}));
        EXPECT_EQ(c.fetch(*client), QStringLiteral("Unexpected Runtime Error: Exception: ") + QLatin1String(c.fallback))
            << c.type;
        service->route("GET", path,
                       FakeResponse::json(200, Json{{"status", "failed"}, {"message", "Tenant suspended"}}));
        EXPECT_EQ(c.fetch(*client), QStringLiteral("Unexpected Runtime Error: Exception: Tenant suspended")) << c.type;
        EXPECT_EQ(service->lastRequest().path, QStringLiteral("/api/") + path);
    }
    // A success without an object as its data is no success; an HTTP failure keeps its own text.
    service->route("GET", dashboardPath("hospital"),
                   FakeResponse::json(200, Json{{"status", "success"}, {"data", "x"}}));
    // Only the start of the text is compared, as the rest depends on how the wrongly typed data is
    // reported.
    EXPECT_TRUE(partnerFetchFailure<HospitalDashboard>(*client).startsWith("Unexpected Runtime Error: "));
    // A failed HTTP status is reported with its code and message and without the "Unexpected
    // Runtime Error" prefix of the cases above.
    service->route("GET", dashboardPath("hospital"), FakeResponse::json(500, Json{{"message", "down"}}));
    EXPECT_EQ(partnerFetchFailure<HospitalDashboard>(*client), QStringLiteral("[HTTP 500] down"));
}

TEST_F(PartnerDashboardControllerTest, LoadsKeepTheLastFiguresThroughFailuresAndNeverDropThem) {
    // The replies are used up in this order: the first by the load that the entry starts itself,
    // the other three by the calls to load() below. Adding or removing a load shifts the later
    // replies.
    service->routeSequence(
        "GET", dashboardPath("pharmacy"),
        {FakeResponse::json(503, Json{{"message", "busy"}}),
         FakeResponse::json(200, partnerSuccess({{"tenant_name", "Al-Shifa"}, {"won_leads_count", 2}})),
         FakeResponse::json(200, partnerSuccess({{"top_referring_doctors", "none"}})),
         FakeResponse::json(200, partnerSuccess(Json::object()))});
    auto pharmacy = pharmacyDashboardEntry();
    // The entry started the first load: the state is loading before anyone reads it.
    EXPECT_TRUE(pharmacy->state().isLoading);
    std::vector<PharmacyDashboardState> states;
    // Connected after the entry has begun to load, so the first recorded state comes from the end
    // of that load.
    QObject::connect(pharmacy.get(), &PharmacyDashboardController::stateChanged,
                     [&] { states.push_back(pharmacy->state()); });
    ASSERT_TRUE(waitUntil([&] { return !pharmacy->state().isLoading; }));
    EXPECT_FALSE(pharmacy->state().data);
    EXPECT_EQ(pharmacy->state().error, QStringLiteral("[HTTP 503] busy"));

    run(pharmacy->load());
    ASSERT_TRUE(pharmacy->state().data);
    EXPECT_EQ(pharmacy->state().data->tenantName, "Al-Shifa");
    EXPECT_FALSE(pharmacy->state().error);
    // The reload's start cleared the old error and kept nothing else from changing.
    ASSERT_GE(states.size(), 3u);
    // With the reload finished, the last state is its result and the one before it is its start.
    // Together with the end of the failed first load that makes at least three.
    EXPECT_TRUE(states[states.size() - 2].isLoading);
    EXPECT_FALSE(states[states.size() - 2].error);

    // The pointer is kept and compared, so the failed load has to leave the same figures object in
    // place, not an equal copy.
    const auto figures = pharmacy->state().data;
    run(pharmacy->load());
    EXPECT_EQ(pharmacy->state().data, figures);
    // The third reply is a success whose doctors are a text instead of a list. That fails the
    // read, but the older figures stay beside the error.
    EXPECT_TRUE(pharmacy->state().error->startsWith("Unexpected Runtime Error: "));
    EXPECT_FALSE(pharmacy->state().isLoading);

    // A success with every key absent still replaces the figures, with the defaults.
    run(pharmacy->load());
    EXPECT_EQ(pharmacy->state().data->tenantName, "Pharmacy Node");
    EXPECT_EQ(pharmacy->state().data->wonLeadsCount, 0);
}

// Two loads of one dashboard overlap, with the replies arriving in either order. The later load
// decides the result: its figures replace "Shown", and if it fails the state keeps "Shown" with an
// error. "Older" must not appear in either case, even if its reply arrives last.
TEST_F(PartnerDashboardControllerTest, TheReplyToTheLastLoadIsShownWhateverTheOrderOfArrival) {
    for (const OverlapCase& c : overlapCases()) {
        SCOPED_TRACE(c.name);
        service->route("GET", dashboardPath("doctor"), FakeResponse::json(200, partnerSuccess({{"doctor_name", "Shown"}})));
        // The entry is local to the loop, so each overlap case begins with a new one whose first
        // load gives the figures "Shown".
        auto doctor = doctorDashboardEntry();
        ASSERT_TRUE(waitUntil([&] { return doctor->state().data != nullptr && !doctor->state().isLoading; }));
        overlapLoads(
            *service, "GET", dashboardPath("doctor"), c,
            FakeResponse::json(200, partnerSuccess({{"doctor_name", "Older"}})),
            FakeResponse::json(200, partnerSuccess({{"doctor_name", "Newer"}})),
            FakeResponse::json(503, Json{{"message", "busy"}}), [&] { return doctor->load(); },
            [&] {
                // After the older reply alone nothing has moved: the newer load is still on its way.
                if (!c.newerFirst) {
                    // Taking the older reply here would end the loading state too early and show
                    // figures that are about to be replaced.
                    EXPECT_TRUE(doctor->state().isLoading);
                    EXPECT_EQ(doctor->state().data->doctorName, "Shown");
                    EXPECT_FALSE(doctor->state().error);
                }
            });
        EXPECT_FALSE(doctor->state().isLoading);
        EXPECT_EQ(doctor->state().data->doctorName, c.newerFails ? "Shown" : "Newer");
        EXPECT_EQ(doctor->state().error.has_value(), c.newerFails);
    }
}

// Every screen open at once shares one dashboard and one request; once the last has gone, the next screen asks
// the server again and shows what it answers now, nothing of the earlier reply.
TEST_F(PartnerDashboardControllerTest, AnEntryLivesWithItsScreensAndStartsAfreshAfterThem) {
    service->route("GET", dashboardPath("radiology"),
                   FakeResponse::json(200, partnerSuccess({{"crm_leads_count", 4}})));
    // The second call joins the first entry instead of starting a load of its own, which is why
    // figure 4 reaches both from one request.
    auto first = radiologyDashboardEntry();
    auto second = radiologyDashboardEntry();
    ASSERT_TRUE(waitUntil([&] { return first->state().data != nullptr; }));
    EXPECT_EQ(second->state().data->crmLeadsCount, 4);
    EXPECT_EQ(service->requestsTo("GET", dashboardPath("radiology")).size(), 1u) << "one request for both screens";
    // Both holders have to let go. With one left, the next call would get the old entry and its
    // figure 4.
    first.reset();
    second.reset();

    service->route("GET", dashboardPath("radiology"),
                   FakeResponse::json(200, partnerSuccess({{"crm_leads_count", 9}})));
    auto again = radiologyDashboardEntry();
    EXPECT_TRUE(again->state().isLoading);
    EXPECT_FALSE(again->state().data) << "the earlier reply shows on a new screen";
    ASSERT_TRUE(waitUntil([&] { return again->state().data != nullptr; }));
    EXPECT_EQ(again->state().data->crmLeadsCount, 9);
    // The total covers the whole test: one request for the two entries held together and one for
    // the entry taken afterwards.
    EXPECT_EQ(service->requestsTo("GET", dashboardPath("radiology")).size(), 2u);
}

}  // namespace
