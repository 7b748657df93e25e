// Reading a page of leads: parsing the JSON text alone against parsing it and reading every lead into a record.
#include "core/models/lead.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Both benchmarks parse the same cached text of 10,000 leads, and the second also turns each
// parsed element into a Lead. The text is assembled once, before either timed loop, so only
// parsing, record building and the release of their results are measured. Subtracting the first
// time from the second gives the cost of the records alone: 10 ms more means about 1 microsecond
// per lead.
constexpr int kLeadsPerPage = 10000;

// One lead as the lead list sends it: every key, a nested campaign and representative, one visit and one
// history entry, and some numbers sent as text.
// clang-format off
std::string leadJson(int i) {
    const std::string n = std::to_string(i);
    // Each raw literal ends at its first parenthesis followed by a quote, so the JSON quote that
    // opens a spliced value sits just inside that end. Lead 1250 gets id "1250" and lead_score
    // "50" as text but campaign 10 as a number, and its visit carries 1250 as a number in id and
    // as text in lead. Line breaks and indentation inside the literals stay in the text and count
    // towards its bytes.
    return R"({"id": ")" + n + R"(", "campaign": )" + std::to_string(i % 40) +
           R"(, "campaign_details": {"id": )" + std::to_string(i % 40) +
           R"(, "name": "Cardio Push Q1", "campaign_type": "field_push", "status": "active",
             "description": "Heart clinics of the capital", "budget_allocated": "12000.50", "actual_spent": 3400.0,
             "expected_revenue": 56000, "tenant_organization": null, "tenant_supplier": 3, "tenant_clinic": null,
             "start_date": "2024-01-01", "end_date": "2024-03-31", "total_leads": 120, "converted_leads": 17,
             "is_active": true, "created_at": "2023-12-20T08:00:00Z"},
           "lead_type": "CLINIC", "facility_name": "Al-Amal Clinic )" + n + R"(", "phy_name": "Dr. Amal Saleh",
           "address": "Hadda Street, Sana'a", "specialty_raw": "Cardiology", "specialty_category": "cardio",
           "classification": "A", "phone_number": "+96777)" + n + R"(", "email": "clinic)" + n + R"(@example.org",
           "pipeline_stage": "negotiation", "lead_score": ")" + std::to_string(i % 100) + R"(",
           "next_follow_up_date": "2024-02-10", "assigned_rep_details": {"id": 7, "username": "rep7",
           "full_name": "Rania Saleh"}, "tenant_organization": "3", "tenant_clinic": null, "country": 1,
           "governorate": 2, "governorate_name": "Amanat Al Asimah", "region": 3, "region_name": "Old City",
           "sub_region": 4, "target_jan": 1, "target_feb": 2, "target_mar": 3, "target_apr": 4, "target_may": 5,
           "target_jun": 6, "target_jul": 7, "target_aug": 8, "target_sep": 9, "target_oct": 10, "target_nov": 11,
           "target_dec": 12, "target_total": 78, "is_converted": false,
           "google_maps_url": "https://maps.example.org/?q=15.35,44.20", "gps_coordinates": "15.35,44.20",
           "activities": [{"id": )" + n + R"(, "lead": ")" + n + R"(", "rep_details": {"id": 7, "username": "rep7",
           "full_name": "Rania Saleh"}, "lead_name": "Dr. Amal Saleh", "lead_facility": "Al-Amal Clinic",
           "lead_address": "Hadda Street", "lead_gps": "15.35,44.20", "visit_type": "physical",
           "status": "completed", "scheduled_date": "2024-02-01", "check_in_time": "2024-02-01T09:00:00Z",
           "check_out_time": "2024-02-01T09:40:00Z", "notes": "Discussed the new product line",
           "manager_feedback": "", "doctor_signature": null, "gps_location": "15.35,44.20",
           "is_gps_verified": true, "photo_proof": "/media/visits/)" + n + R"(.jpg", "tenant_organization": "3",
           "tenant_clinic": null, "created_at": "2024-02-01T08:00:00Z"}],
           "campaign_history": [{"id": 1, "campaign_name": "Winter Push", "rep_name": "Rania Saleh",
           "joined_at": "2023-11-01T00:00:00Z"}], "created_at": "2023-12-01T00:00:00Z",
           "updated_at": "2024-02-01T10:00:00Z"})";
}
// clang-format on

const std::string& leadPage() {
    // The lambda runs once, on the first call; later calls return the same string, so both
    // benchmarks read identical bytes.
    static const std::string page = [] {
        std::string text = "[";
        for (int i = 0; i < kLeadsPerPage; ++i) {
            // The comma goes before every lead but the first, because JSON allows none after the
            // last element.
            if (i) text += ',';
            text += leadJson(i);
        }
        return text + "]";
    }();
    return page;
}

void BM_ParseLeadPageJsonOnly(benchmark::State& state) {
    // Fetched outside the loop so that building the text is not timed.
    const std::string& page = leadPage();
    for (auto _ : state) {
        // Declared inside the loop, so freeing the parsed tree is part of each iteration's time.
        jsonio::Json json = jsonio::Json::parse(page);
        benchmark::DoNotOptimize(json);
    }
    // Lets the library print throughput. The casts keep the product in 64 bits, as many passes
    // over a page of several megabytes can exceed 32.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}

void BM_ReadLeadPage(benchmark::State& state) {
    const std::string& page = leadPage();
    for (auto _ : state) {
        const jsonio::Json json = jsonio::Json::parse(page);
        std::vector<Lead> leads;
        // The array's size is known, so the vector allocates once and no growth is timed.
        leads.reserve(json.size());
        for (const jsonio::Json& element : json) leads.push_back(Lead::fromJson(element));
        benchmark::DoNotOptimize(leads);
    }
    // Counts the input text, as the parse-only benchmark does, so the two throughputs compare
    // directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}

}  // namespace

BENCHMARK(BM_ParseLeadPageJsonOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLeadPage)->Unit(benchmark::kMillisecond);
