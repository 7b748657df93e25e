// A page of 10,000 leads: loaded through the marketing workspace into its published state, against a plain GET
// of the same reply through the ApiClient.
#include "core/async/async_helpers.h"
#include "core/network/api_client.h"
#include "core/storage/secure_storage.h"
#include "features/marketing/data/marketing_repository.h"
#include "features/marketing/state/marketing_workspace_controller.h"
#include "tests/support/fake_rest_service.h"
#include "tests/support/in_memory_secure_storage.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Two benchmarks share one lazily built fixture: a fake REST service holding the reply, an
// ApiClient aimed at it, and a workspace controller whose repository uses that same client. The
// first waits for the controller to load and checks its published leads; the second asks the
// client for the same path and builds no leads. With transport common to both, the gap between
// them is the work done above the client.
constexpr int kLeadsPerPage = 10000;

using Json = nlohmann::ordered_json;

// A lead as the leads list sends it, with a nested campaign, representative and visit.
Json leadJson(int i) {
    const std::string n = std::to_string(i);
    // Lead 12345 gets id "12345" as text, campaign 25 as a number and lead_score "45" as text. The
    // extra brace level around the visit makes activities an array holding one object; without it
    // the visit would be a bare object.
    return {
        {"id", n},
        {"campaign", i % 40},
        {"campaign_details", {{"id", i % 40}, {"name", "Cardio Push Q1"}, {"status", "active"}, {"is_active", true}}},
        {"lead_type", "CLINIC"},
        {"facility_name", "Al-Amal Clinic " + n},
        {"phy_name", "Dr. Amal Saleh"},
        {"address", "Hadda Street, Sana'a"},
        {"specialty_category", "cardiology"},
        {"classification", "A"},
        {"phone_number", "+96777" + n},
        {"pipeline_stage", "negotiating"},
        {"lead_score", std::to_string(i % 100)},
        {"assigned_rep_details", {{"id", 7}, {"username", "rep7"}, {"full_name", "Rania Saleh"}}},
        {"governorate", 2},
        {"region", 3},
        {"target_jan", 1},
        {"target_total", 12},
        {"is_converted", false},
        {"gps_coordinates", "15.35,44.20"},
        {"activities",
         {{{"id", i},
           {"lead", n},
           {"visit_type", "physical"},
           {"status", "completed"},
           {"scheduled_date", "2024-02-01"},
           {"notes", "Discussed the new product line"},
           {"is_gps_verified", true},
           {"created_at", "2024-02-01T08:00:00Z"}}}},
        {"created_at", "2023-12-01T00:00:00Z"}};
}

struct Fixture {
    Fixture() {
        // Installed before the client and controller are made, so neither is built ahead of the
        // in-memory store.
        SecureStorage::install(std::make_shared<InMemorySecureStorage>());
        Json leads = Json::array();
        for (int i = 0; i < kLeadsPerPage; ++i) leads.push_back(leadJson(i));
        service.route("GET", "marketing/leads/", FakeResponse::json(200, {{"status", "success"}, {"data", leads}}));
        ApiClientOptions options;
        options.serverOrigin = service.origin();
        options.signingSecret = QStringLiteral("bench-secret");
        client = std::make_shared<ApiClient>(options);
        controller = std::make_shared<MarketingWorkspaceController>(std::make_shared<MarketingRepository>(client));
    }

    FakeRestService service;
    std::shared_ptr<ApiClient> client;
    std::shared_ptr<MarketingWorkspaceController> controller;
};

Fixture& fixture() {
    // Built on first call, ahead of the timed loop, and reused when the library calls a benchmark
    // again. The pointer is never deleted, so no destructor runs for it at exit.
    static Fixture* made = new Fixture;
    return *made;
}

void BM_LoadLeadsPage(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        async::waitFor(f.controller->loadLeads());
        // A wrong count marks the run as failed instead of passing it off as a timing.
        if (f.controller->state().leads.size() != kLeadsPerPage) state.SkipWithError("the page did not load");
    }
}

void BM_PlainGetLeadsPage(benchmark::State& state) {
    Fixture& f = fixture();
    Json query = Json::object();
    query["page"] = 1;
    for (auto _ : state) {
        const ApiReply reply = async::waitFor(f.client->get(QStringLiteral("marketing/leads/"), apiQuery(query)));
        // Only the size is read, so no lead records are built on this side.
        benchmark::DoNotOptimize(reply.body.size());
    }
}

// Wall-clock time, since the CPU time of this thread would leave out any wait for the reply.
BENCHMARK(BM_LoadLeadsPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainGetLeadsPage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
