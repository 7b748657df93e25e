/*
 * Answers the marketing endpoints from seeded records held in memory. registerMarketingRoutes
 * seeds one data set, publishes it for the other route areas and lets its handlers capture it by
 * shared pointer, so a change made by one request shows in the next. Leads are generated from an
 * index by fixed arithmetic, with visits dated back from the current day; a new lead starts from
 * the same generator and takes the client's fields on top. The lead list, the count, the import,
 * the territory figures and the route share one filter, matches.
 */
#include "tools/dev-backend/marketing_routes.h"

#include "tools/dev-backend/marketing_data.h"

#include "tools/dev-backend/dev_backend.h"
#include "tools/dev-backend/dev_territory.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <vector>

using nlohmann::ordered_json;

namespace {

// Also the index of the first edge lead, which continues the numbering of makeLead.
constexpr int kLeadCount = MarketingData::kSeededLeads;
constexpr int kMarketingPageSize = 20;

using Area = DevGovernorate;
// analyticsOf and intelligenceOf read this list by id - 1, so the governorates must stay in id
// order, starting at 1 and without gaps.
const std::vector<Area>& kGovernorates = devGovernorates();
const auto& kRegionNames = kDevRegionNames;
const auto& kRegionNamesAr = kDevRegionNamesAr;

// Serves both as the set of stages that update-stage accepts and as the order of the stage list in
// analyticsOf. Comparisons with these words are case-sensitive. makeLead counts the six entries by
// a literal, so a new stage needs that number changed as well.
const char* const kStages[] = {"new", "contacted", "demo", "negotiating", "won", "lost"};
// Runs in parallel with kTypeNouns: makeLead uses one index for both, so index 1 gives PHARMACY
// and a facility name with "Pharmacy" in it.
const char* const kTypes[] = {"CLINIC", "PHARMACY", "HOSPITAL", "LABORATORY", "RADIOLOGY"};
const char* const kTypeNouns[] = {"Clinic", "Pharmacy", "Hospital", "Lab", "Radiology Center"};
// makeLead takes these modulo a literal 14, and the three name tables below modulo 12, 12 and 8.
// An added entry stays unreached until its number is raised, and a removed one lets the index run
// past the end.
const char* const kSpecialties[] = {
    "family_medicine", "internal_medicine", "pediatrics", "cardiology", "dermatology", "gastroenterology",
    "neurology", "orthopedics", "obgyn", "ophthalmology", "ent_otolaryngology", "urology",
    "dentistry_orthodontics", "other"};
const char* const kFacilityNames[] = {"Al-Noor", "Al-Amal", "Al-Shifa", "Ibn Sina", "Al-Razi", "Al-Hayat",
                                      "Al-Salam", "Al-Kawthar", "Dar Al-Hekma", "Al-Rahma", "Al-Mustaqbal",
                                      "Al-Yaman Al-Saeed"};
const char* const kFirstNames[] = {"Ahmed", "Fatima", "Mohammed", "Amal", "Khaled", "Huda", "Salem", "Nora",
                                   "Yahya", "Mariam", "Abdullah", "Samira"};
const char* const kLastNames[] = {"Al-Hamdani", "Saleh", "Al-Aghbari", "Qasem", "Al-Sharabi", "Ba-Wazir",
                                  "Al-Eryani", "Noman"};

// Holds bare pointers and owns no text, which suits string literals. Names of a signed-in account
// are put into the JSON afterwards instead, as checkIn does.
struct Rep {
    qint64 id;
    const char* username;
    const char* fullName;
};
const std::vector<Rep> kReps = {{101, "rep.ali", "Ali Saleh"}, {102, "rep.sara", "Sara Al-Hakimi"},
                                {103, "rep.omar", "Omar Bin Taleb"}, {104, "rep.layla", "Layla Murshed"}};
// clang-format on

std::string text(const QString& value) { return value.toStdString(); }

// Times go out in UTC with a trailing Z, to whole seconds, whatever the time zone of the machine.
QString iso(const QDateTime& time) { return time.toUTC().toString(Qt::ISODate); }

ordered_json repJson(const Rep& rep) {
    return {{"id", rep.id}, {"username", rep.username}, {"full_name", rep.fullName}};
}

// A path parameter may arrive percent-encoded; decoding it here lets the handlers compare it with
// stored ids.
QString param(const DevRequest& request, const char* name) {
    return QUrl::fromPercentEncoding(request.param(QString::fromLatin1(name)).toUtf8());
}

// Reads a key as text without throwing: a missing key and a null give an empty string, the number
// 31 gives "31" and true gives "true". A value that is not an object has no keys to find, so
// handlers can pass in a request body they have not checked.
std::string member(const ordered_json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}


// Builds a visit from the lead as it stands now; later edits of the lead do not reach the copied
// fields. The flag done moves four fields together, namely status, check-in time, position and GPS
// verification, so a planned visit has null where a completed one has a time and a position. The
// lead must already hold the keys read here, because operator[] on a const object does not create
// a missing one.
ordered_json visitJson(qint64 id, const ordered_json& lead, const Rep& rep, const QDateTime& when, bool done,
                       const char* notes, const char* feedback) {
    return {{"id", id},
            {"lead", lead["id"]},
            {"rep_details", repJson(rep)},
            {"lead_name", lead["phy_name"]},
            {"lead_facility", lead["facility_name"]},
            {"lead_address", lead["address"]},
            {"lead_gps", lead["gps_coordinates"]},
            {"visit_type", "physical"},
            {"status", done ? "completed" : "planned"},
            {"scheduled_date", text(when.date().toString(Qt::ISODate))},
            {"check_in_time", done ? ordered_json(text(iso(when))) : ordered_json(nullptr)},
            {"notes", notes},
            {"manager_feedback", feedback},
            {"gps_location", done ? lead["gps_coordinates"] : ordered_json(nullptr)},
            {"is_gps_verified", done},
            {"created_at", text(iso(when))}};
}

// Must run before makeLead, which picks a campaign modulo the size of this list. The lead totals
// start at zero here and are counted by seedLeads once the leads exist.
void seedCampaigns(MarketingData& data) {
    const char* const names[] = {"Spring Cardiology Push", "Pediatric Vaccine Drive", "Pharmacy Shelf Expansion",
                                 "Hospital EMR Rollout",   "Lab Network Onboarding",  "Radiology PACS Upgrade",
                                 "Ramadan Outreach",       "Aden Coastal Clinics"};
    const char* const types[] = {"field_push", "awareness", "b2b", "field_push"};
    // Campaigns start nine days apart and run for 90 days: the third one, i = 2, starts 18 days
    // after this day and ends 108 days after it.
    const QDate start(2024, 3, 1);
    for (int i = 0; i < 8; ++i) {
        data.campaigns.push_back({{"id", i + 1},
                                  {"name", names[i]},
                                  {"campaign_type", types[i % 4]},
                                  {"status", i == 6 ? "completed" : "active"},
                                  {"description", std::string("Field campaign: ") + names[i]},
                                  {"budget_allocated", 250000.0 + i * 50000},
                                  {"actual_spent", 90000.0 + i * 21500.5},
                                  {"expected_revenue", 900000.0 + i * 120000},
                                  {"start_date", text(start.addDays(i * 9).toString(Qt::ISODate))},
                                  {"end_date", text(start.addDays(i * 9 + 90).toString(Qt::ISODate))},
                                  {"total_leads", 0},
                                  {"converted_leads", 0},
                                  {"is_active", i != 6},
                                  {"created_at", text(iso(QDateTime(start.addDays(i * 9), QTime(9, 0))))}});
    }
}

// Turns an index into a complete lead, the same one for the same index apart from the campaign it
// copies. The multipliers differ from field to field, so the fields do not repeat in step. For i =
// 25 the facility takes name 25 % 12 = 1, type (25 / 2) % 5 = 2 and number 25 / 12 + 1 = 3, which
// gives "Al-Amal Hospital 3".
ordered_json makeLead(int i, const MarketingData& data) {
    const Area& gov = kGovernorates[(i * 5) % kGovernorates.size()];
    const int regionIndex = i % 3;
    // Follows the numbering of the geography lists: governorate 4 with index 1 gives region 42,
    // and the sub-region further down adds one more digit, 421 or 422. The territory filters
    // compare these ids, so the two sides must agree.
    const int region = gov.id * 10 + regionIndex + 1;
    const int typeIndex = (i / 2) % 5;
    // Since 7 % 6 is 1, i * 7 alone would step through the stages in line with i and tie them to
    // the region cycle of i % 3. The i / 11 term shifts the cycle by one after 11 leads: i = 10
    // gives 70 % 6 = 4, won, and i = 11 gives 78 % 6 = 0, new.
    const char* stage = kStages[(i * 7 + i / 11) % 6];
    // One lead in seven has no position. Its coordinates become an empty string, and routeOf
    // leaves it out.
    const bool hasGps = i % 7 != 3;
    // Scatters the leads around the governorate's own point by -50 to 49 parts in 1500 of a
    // degree, so by 0.033 degrees or so at the most.
    const double lat = gov.lat + ((i * 37) % 100 - 50) / 1500.0;
    const double lng = gov.lng + ((i * 53) % 100 - 50) / 1500.0;
    const QString gps =
        hasGps ? QString::number(lat, 'f', 5) + QLatin1Char(',') + QString::number(lng, 'f', 5) : QString();
    const QString facility = QString::fromUtf8(kFacilityNames[i % 12]) + QLatin1Char(' ') +
                             QString::fromUtf8(kTypeNouns[typeIndex]) +
                             (i >= 12 ? QStringLiteral(" %1").arg(i / 12 + 1) : QString());
    const QString physician = QStringLiteral("Dr. ") + QString::fromUtf8(kFirstNames[(i * 5) % 12]) + QLatin1Char(' ') +
                              QString::fromUtf8(kLastNames[(i * 3) % 8]);
    // Indexes 9, 19, 29 and so on belong to no campaign and carry JSON null, which equals no
    // campaign id in the later comparisons. The pointer reaches into the campaigns vector and is
    // needed just until the copies below are made.
    const ordered_json* campaign = i % 10 == 9 ? nullptr : &data.campaigns[i % data.campaigns.size()];
    const Rep& rep = kReps[i % kReps.size()];
    // Hours stay between 8 and 16 and minutes below 60, so the time is a valid one. The days start
    // over after 150 leads.
    const QDateTime created = QDateTime(QDate(2024, 1, 5).addDays(i % 150), QTime(8 + i % 9, (i * 13) % 60));
    // The phone number keeps its length because a remainder is added to 1000000: i = 1 gives
    // 1007919 after the prefix, and the sum cannot pass 9999998. The % applies to i * 7919 before
    // the addition. The id here is a string, unlike the numeric ids of campaigns and visits.
    ordered_json lead = {
        {"id", std::to_string(1001 + i)},
        {"campaign", campaign ? (*campaign)["id"] : ordered_json(nullptr)},
        {"campaign_details", campaign ? *campaign : ordered_json(nullptr)},
        {"lead_type", kTypes[typeIndex]},
        {"facility_name", text(facility)},
        {"phy_name", text(physician)},
        {"address", text(QStringLiteral("%1 Street, %2, %3").arg(10 + i % 90).arg(kRegionNames[regionIndex], gov.en))},
        {"specialty_raw", kSpecialties[(i * 3) % 14]},
        {"specialty_category", kSpecialties[(i * 3) % 14]},
        {"classification", std::string(1, "ABC"[(i * 7) % 3])},
        {"phone_number", text(QStringLiteral("+96777%1").arg(1000000 + i * 7919 % 8999999))},
        {"email", text(QStringLiteral("contact%1@example.ye").arg(1001 + i))},
        {"pipeline_stage", stage},
        {"lead_score", (i * 37) % 100},
        {"next_follow_up_date",
         i % 4 == 0 ? ordered_json(text(created.date().addDays(30).toString(Qt::ISODate))) : ordered_json(nullptr)},
        {"assigned_rep_details", repJson(rep)},
        {"country", 1},
        {"governorate", gov.id},
        {"governorate_name", gov.en},
        {"region", region},
        {"region_name", kRegionNames[regionIndex]},
        {"sub_region", region * 10 + 1 + (i / 3) % 2},
    };
    // Monthly targets run from 2 to 6, and the total is summed from them so that the two agree; i
    // = 0 gives 45.
    qint64 total = 0;
    const char* const months[] = {"target_jan", "target_feb", "target_mar", "target_apr", "target_may", "target_jun",
                                  "target_jul", "target_aug", "target_sep", "target_oct", "target_nov", "target_dec"};
    for (int m = 0; m < 12; ++m) {
        const qint64 target = 2 + (i + m) % 5;
        lead[months[m]] = target;
        total += target;
    }
    lead["target_total"] = total;
    // A won lead with an odd index stays unconverted, so won and converted are separate counts. i
    // = 10 is won and even, hence converted.
    lead["is_converted"] = std::string(stage) == "won" && i % 2 == 0;
    // Coordinates do not imply a map link: i = 0 has the first and not the second. The has_maps
    // filter tests this field and not the coordinates.
    lead["google_maps_url"] = hasGps && i % 3 != 0 ? text(QStringLiteral("https://maps.google.com/?q=") + gps) : "";
    lead["gps_coordinates"] = text(gps);
    lead["activities"] = ordered_json::array();
    lead["campaign_history"] = ordered_json::array();
    if (campaign) {
        lead["campaign_history"].push_back({{"id", 9000 + i},
                                            {"campaign_name", (*campaign)["name"]},
                                            {"rep_name", rep.fullName},
                                            {"joined_at", text(created.date().toString(Qt::ISODate))}});
    }
    lead["created_at"] = text(iso(created));
    lead["updated_at"] = text(iso(created.addDays(3)));
    return lead;
}

// A lead whose index divides by 3 gets visits, one when the index is even and two when it is odd.
// The first is completed and the second planned, with ids counting up from 7001. The dates hang on
// the current time, so the seeded visits stay recent whenever the program starts.
void seedLeads(MarketingData& data) {
    const char* const notes[] = {"Discussed the new cardiology line; samples left.",
                                 "Doctor asked for a demo next week.", "Pharmacist wants better shelf terms.",
                                 "Met the procurement head; follow-up call booked."};
    const char* const feedback[] = {"", "Good visit. Push the demo date.", "", "Bring the price sheet next time."};
    const QDateTime now = QDateTime::currentDateTime();
    qint64 visitId = 7001;
    for (int i = 0; i < kLeadCount; ++i) {
        ordered_json lead = makeLead(i, data);
        // A physician seen in private practice: the lead has no facility of its own.
        if (i == 6) lead["facility_name"] = "";
        // The facility must have its final value by now, because visitJson copies it into the
        // visit.
        if (i % 3 == 0) {
            const int visits = 1 + i % 2;
            for (int v = 0; v < visits; ++v) {
                // An hour or two before now on its day, but never pushed into the day before: just after midnight a
                // visit of today would otherwise become yesterday's.
                const QDateTime day = now.addDays(-(i % 20) - v * 3);
                const QDateTime earlier = day.addSecs(-3600 * (v + 1));
                // At 00:30 an hour back falls on the previous date, so the visit is set to 00:00
                // of its own day instead.
                const QDateTime when = earlier.date() == day.date() ? earlier : QDateTime(day.date(), QTime(0, 0));
                // One planned visit of the first page carries no notes yet.
                const char* note = i == 3 && v == 1 ? "" : notes[(i + v) % 4];
                // v == 0 marks the completed visit. The rep follows i + v, so a second visit falls
                // to another rep than the first.
                lead["activities"].push_back(visitJson(visitId++, lead, kReps[(i + v) % kReps.size()], when, v == 0,
                                                       note, feedback[(i + v) % 4]));
            }
        }
        data.leads.push_back(std::move(lead));
    }
    // Runs after the loop because it needs the finished leads. A lead with a null campaign is
    // counted nowhere. The copies in campaign_details were taken earlier and keep their zeros.
    for (auto& campaign : data.campaigns) {
        qint64 total = 0;
        qint64 converted = 0;
        for (const auto& lead : data.leads) {
            if (lead["campaign"] != campaign["id"]) continue;
            ++total;
            if (lead["pipeline_stage"] == "won") ++converted;
        }
        campaign["total_leads"] = total;
        campaign["converted_leads"] = converted;
    }
}

// The author's id, the name and the time are taken as JSON values, so a caller can hand them over
// straight from a visit record. manager and directive are separate flags: a manager's comment need
// not be a directive.
ordered_json commentJson(qint64 id, ordered_json authorId, ordered_json author, const std::string& role, bool manager,
                         bool directive, const std::string& message, ordered_json createdAt, bool mine) {
    return {{"id", id},
            {"author_id", std::move(authorId)},
            {"author_name", std::move(author)},
            {"author_role", role},
            {"is_manager", manager},
            {"is_manager_directive", directive},
            {"message", message},
            {"created_at", std::move(createdAt)},
            {"is_me", mine}};
}

// Needs the leads with their visits in place, as the threads at the end hang on visit ids. Items,
// stock and sample requests are tied together by collateral ids from 301 on; stock and requests
// also hold a copy of their item, so a reader needs no second lookup.
void seedStockAndSupervision(MarketingData& data) {
    const char* const items[][3] = {
        {"Cardio-Plus sample pack", "SAMPLE", "CP-100"}, {"Pediatric syrup 100 ml", "SAMPLE", "PS-210"},
        {"Branded pen set", "GIFT", "GF-001"},           {"Clinic wall poster", "PRINT", "PR-045"},
        {"Dermacare trial tube", "SAMPLE", "DC-330"},    {"Product brochure (AR/EN)", "PRINT", "PR-050"}};
    // Includes one item with none left and one with a single piece, beside better stocked ones.
    const int quantities[] = {24, 0, 150, 12, 1, 60};
    for (int i = 0; i < 6; ++i) {
        ordered_json item = {{"id", 301 + i},
                             {"name", items[i][0]},
                             {"item_type", items[i][1]},
                             {"sku_code", items[i][2]},
                             {"cost_per_unit", 350.0 + i * 125.5},
                             {"is_active", true}};
        data.collateral.push_back(item);
        data.inventory.push_back({{"id", 401 + i},
                                  {"collateral", 301 + i},
                                  {"collateral_details", item},
                                  {"quantity_on_hand", quantities[i]},
                                  {"last_restocked", text(iso(QDateTime::currentDateTime().addDays(-3 * i)))}});
    }
    const char* const statuses[] = {"pending", "approved", "rejected", "approved"};
    for (int i = 0; i < 4; ++i) {
        // Reads data.collateral[i], so the loop above must have run first. The note goes with the
        // rejected request, i = 2.
        data.sampleRequests.push_back({{"id", 601 + i},
                                       {"collateral", 301 + i},
                                       {"collateral_details", data.collateral[i]},
                                       {"requested_qty", 10 + i * 5},
                                       {"status", statuses[i]},
                                       {"manager_notes", i == 2 ? "Budget exhausted this month." : ""},
                                       {"created_at", text(iso(QDateTime::currentDateTime().addDays(-i * 4)))}});
    }
    const char* const directives[][4] = {
        {"Cover all Class A clinics in Sanaa", "Visit every Class A clinic before Thursday and log GPS check-ins.",
         "URGENT", "Urgent / Mandatory"},
        {"Push the Cardio-Plus samples", "Leave two sample packs with each cardiologist you visit.", "HIGH",
         "High Priority Push"},
        {"Update pipeline stages", "Move every lead you contacted this week to its right stage.", "NORMAL", "Normal"},
        {"Ramadan visiting hours", "Plan visits after 8 pm during Ramadan.", "NORMAL", "Normal"}};
    // Just the last directive is seeded as acknowledged, so the list holds both states.
    for (int i = 0; i < 4; ++i) {
        data.directives.push_back({{"id", 801 + i},
                                   {"title", directives[i][0]},
                                   {"instructions", directives[i][1]},
                                   {"priority", directives[i][2]},
                                   {"priority_display", directives[i][3]},
                                   {"sender_name", "Regional Supervisor"},
                                   {"target_rep_name", i == 1 ? "Ali Saleh" : "Broadcast"},
                                   {"is_acknowledged", i == 3},
                                   {"created_at", text(iso(QDateTime::currentDateTime().addDays(-i)))}});
    }
    // A short thread under the first visits.
    for (const auto& lead : data.leads) {
        // Visits 7001 to 7006 belong to the indexes 0, 3, 6 and 9, which have one, two, one and
        // two visits. The edge leads in front have none and pass through. The break leaves the
        // inner loop alone, but later leads hold higher ids and stop at their first visit.
        for (const auto& visit : lead["activities"]) {
            const qint64 id = visit["id"].get<qint64>();
            if (id > 7006) break;
            // Takes two comment ids per visit from nextId, so the counter stands at 5012 after the
            // six threads. A braced list is evaluated from left to right, which gives the
            // supervisor's message the lower id.
            data.discussions[id] = {
                commentJson(data.nextId++, 90, "Regional Supervisor", "SUPERVISOR_DISTRIBUTOR", true, true,
                            "Please confirm the demo date with the doctor.", visit["created_at"], false),
                commentJson(data.nextId++, visit["rep_details"]["id"], visit["rep_details"]["full_name"], "MED_REP",
                            false, false, "Confirmed for Sunday morning.", visit["created_at"], false)};
        }
    }
}

// Leads that test the screens' edges: names in Arabic, a name far longer than a card, a stage in capitals
// and one without a stage. They come first, so the first page shows them.
void seedEdgeLeads(MarketingData& data) {
    struct Edge {
        const char* facility;
        const char* physician;
        const char* stage;
    };
    // The phrase is 67 characters long, so five copies make 335, which are cut to 300.
    const QString longName = QStringLiteral("Al-Mustashfa Al-Jamii Al-Takhassusi lil-Amrad Al-Batiniya wal-Qalb ")
                                 .repeated(5)
                                 .left(300);
    // edges keeps a pointer into this string, so it must live until the loop below is done.
    const std::string longText = text(longName);
    // The stage in capitals does not count as won, since the counts compare with "won" exactly,
    // and the empty stage equals none of kStages.
    const Edge edges[] = {
        {"مستشفى الأمل التخصصي", "د. عبدالله الحمادي", "contacted"},
        {"صيدلية النور", "د. فاطمة صالح", "negotiating"},
        {longText.c_str(), "Dr. Long Name", "demo"},
        {"Al-Shifa Clinic Aden", "Dr. Huda Noman", "WON"},
        {"Ibn Sina Polyclinic", "Dr. Salem Qasem", ""},
    };
    // Collected first and then inserted as a block, which keeps the order of edges; single inserts
    // at the front would reverse it. The ids run from 1321 to 1325, right after the seeded 1001 to
    // 1320.
    std::vector<ordered_json> made;
    for (int i = 0; i < 5; ++i) {
        ordered_json lead = makeLead(kLeadCount + i, data);
        lead["id"] = std::to_string(data.nextLeadId++);
        lead["facility_name"] = edges[i].facility;
        lead["phy_name"] = edges[i].physician;
        lead["pipeline_stage"] = edges[i].stage;
        // makeLead worked this out from the stage that has just been replaced, so it is set anew.
        lead["is_converted"] = false;
        made.push_back(std::move(lead));
    }
    data.leads.insert(data.leads.begin(), made.begin(), made.end());
}

// makeLead chooses among the campaigns present at the time, so the empty campaign is appended
// after the seeded and the edge leads; added earlier, it would be given some of them. Stock and
// supervision come last because the discussions look up visits.
std::shared_ptr<MarketingData> seedMarketingData() {
    auto data = std::make_shared<MarketingData>();
    seedCampaigns(*data);
    seedLeads(*data);
    seedEdgeLeads(*data);
    // One campaign without leads, the only kind that may be deleted.
    ordered_json empty = data->campaigns.back();
    // Eight campaigns are present at this point, so this one gets id 9. Keys not set here, such as
    // the dates and the spending, stay as copied from the last campaign.
    empty["id"] = static_cast<qint64>(data->campaigns.size()) + 1;
    empty["name"] = "Taiz Pilot (no targets yet)";
    empty["status"] = "draft";
    empty["description"] = "";
    empty["total_leads"] = 0;
    empty["converted_leads"] = 0;
    data->campaigns.push_back(std::move(empty));
    seedStockAndSupervision(*data);
    return data;
}

// Whether a lead passes the filters of a leads, route or count request.
bool matches(const ordered_json& lead, const QUrlQuery& query) {
    // FullyDecoded turns percent escapes back into characters, so Arabic text or a space in a
    // filter compares with the stored text.
    auto wanted = [&](const char* key) { return query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded); };
    // An absent or empty filter lets the lead pass. Otherwise both sides are compared as text, so
    // region=31 matches the stored number 31, and letters must agree in case.
    auto equal = [&](const char* key, const char* field) {
        const QString value = wanted(key);
        return value.isEmpty() || QString::fromStdString(member(lead, field)) == value;
    };
    // A lead has to pass all of these at once. class and classification are two spellings of one
    // filter. A key that is not read in this function, such as page, has no effect.
    if (!equal("lead_type", "lead_type") || !equal("stage", "pipeline_stage") || !equal("class", "classification") ||
        !equal("classification", "classification") || !equal("specialty_category", "specialty_category") ||
        !equal("campaign", "campaign") || !equal("governorate", "governorate") || !equal("region", "region") ||
        !equal("sub_region", "sub_region"))
        return false;
    const QString maps = wanted("has_maps");
    // The word yes asks for a link, and another non-empty value asks for none. With yes and an
    // empty link both sides are true, so the lead is rejected; with no and a link present both are
    // false, which rejects it too.
    if (!maps.isEmpty() && (maps == QLatin1String("yes")) == member(lead, "google_maps_url").empty()) return false;
    const QString converted = wanted("is_converted");
    // get<bool>() throws on another type, so is_converted has to stay a JSON boolean in a lead.
    if (!converted.isEmpty() && (converted == QLatin1String("yes")) != lead["is_converted"].get<bool>()) return false;
    const QString search = wanted("search").trimmed();
    if (!search.isEmpty()) {
        // The three fields are joined with spaces, so a search may be found inside one of them or
        // across a join, as with the end of a facility name followed by "Dr.".
        const QString haystack = QString::fromStdString(member(lead, "facility_name") + " " + member(lead, "phy_name") +
                                                        " " + member(lead, "phone_number"));
        if (!haystack.contains(search, Qt::CaseInsensitive)) return false;
    }
    return true;
}

// Class A is enough by itself: i = 0 is hot with a score of 0, while i = 2 is class C and hot
// through its score of 74.
bool isHot(const ordered_json& lead) { return lead["classification"] == "A" || lead["lead_score"].get<int>() >= 70; }

// Recounts from the leads on each call and ignores the totals stored in the campaign, so a lead
// that was moved or imported shows at once. One pass fills the counters, and the lists are then
// built from them.
ordered_json analyticsOf(const ordered_json& campaign, const std::vector<ordered_json>& leads) {
    std::map<std::string, int> stages, types, reps;
    std::map<std::string, int> repConverted;
    std::map<int, int> governorates;
    int total = 0, won = 0;
    for (const auto& lead : leads) {
        if (lead["campaign"] != campaign["id"]) continue;
        ++total;
        const bool isWon = lead["pipeline_stage"] == "won";
        won += isWon;
        ++stages[member(lead, "pipeline_stage")];
        ++types[member(lead, "lead_type")];
        const std::string rep = member(lead["assigned_rep_details"], "username");
        ++reps[rep];
        repConverted[rep] += isWon;
        ++governorates[lead["governorate"].get<int>()];
    }
    ordered_json stageList = ordered_json::array(), typeList = ordered_json::array(), board = ordered_json::array(),
                 geo = ordered_json::array();
    // Written from kStages, so a stage without leads still appears with 0. A stage outside that
    // list, such as an empty one, counts in the total but gets no entry here.
    for (const char* stage : kStages) stageList.push_back({{"pipeline_stage", stage}, {"count", stages[stage]}});
    for (const auto& [type, count] : types) typeList.push_back({{"lead_type", type}, {"count", count}});
    // Keeps the order of kReps and leaves out a rep who has no lead in this campaign. A lead whose
    // rep is not in kReps adds to the total but gets no row on the board.
    for (const Rep& rep : kReps) {
        if (!reps.count(rep.username)) continue;
        board.push_back({{"assigned_rep__first_name", QString::fromUtf8(rep.fullName).section(' ', 0, 0).toStdString()},
                         {"assigned_rep__username", rep.username},
                         {"total", reps[rep.username]},
                         {"converted", repConverted[rep.username]}});
    }
    // The map is ordered by governorate id, and id - 1 finds the entry with the names.
    for (const auto& [id, count] : governorates) {
        const Area& gov = kGovernorates[id - 1];
        geo.push_back({{"governorate__name_en", gov.en}, {"governorate__name_ar", gov.ar}, {"count", count}});
    }
    // The rate is a percentage with one decimal: 2 won of 7 gives round(285.7) / 10 = 28.6, and a
    // campaign without leads gives 0 instead of a division by zero. Prescriptions follow from the
    // same two counts by formula, here 2 * 14 + 7 * 2 = 42.
    return {{"id", campaign["id"]},
            {"name", campaign["name"]},
            {"status", campaign["status"]},
            {"campaign_type", campaign["campaign_type"]},
            {"total_leads", total},
            {"conversion_rate", total ? std::round(won * 1000.0 / total) / 10.0 : 0.0},
            {"actual_spent", campaign["actual_spent"]},
            {"actual_prescriptions", won * 14 + total * 2},
            {"stage_distribution", stageList},
            {"rep_leaderboard", board},
            {"audience_breakdown", typeList},
            {"geo_coverage", geo}};
}

// Turns leads into directory rows for one sector. An empty type in the table stands for doctors:
// no lead_type is filtered and the physician's name takes the place of the facility's. Wholesalers
// are drawn from the laboratory leads. Names and places come from the lead, while the figures are
// computed from the row number.
ordered_json facilitiesOf(const QString& sector, const QString& search, const std::vector<ordered_json>& leads) {
    const std::map<QString, QString> typeOf = {{"clinics", "CLINIC"},
                                               {"hospitals", "HOSPITAL"},
                                               {"pharmacies", "PHARMACY"},
                                               {"wholesalers", "LABORATORY"},
                                               {"doctors", ""}};
    const auto type = typeOf.find(sector);
    ordered_json rows = ordered_json::array();
    int n = 0;
    for (const auto& lead : leads) {
        // An unknown sector ends the loop at the first lead and so gives an empty list.
        if (type == typeOf.end()) break;
        if (!type->second.isEmpty() && QString::fromStdString(member(lead, "lead_type")) != type->second) continue;
        const bool doctors = type->second.isEmpty();
        const QString name = QString::fromStdString(member(lead, doctors ? "phy_name" : "facility_name"));
        // The lead seeded without a facility is left out of the facility sectors but can still
        // appear among the doctors.
        if (name.isEmpty()) continue;
        if (!search.isEmpty() && !name.contains(search, Qt::CaseInsensitive)) continue;
        // n counts the rows that passed the filters, so the list ends at 40. It also drives the
        // figures: the first row gets 120 + 17 = 137 patients, and the same facility can show
        // other numbers under another search.
        if (++n > 40) break;
        rows.push_back({{"id", lead["id"]},
                        {"name", text(name)},
                        {"contact_person", lead["phy_name"]},
                        {"phone", lead["phone_number"]},
                        {"governorate", lead["governorate_name"]},
                        {"region", lead["region_name"]},
                        {"specialty", lead["specialty_category"]},
                        {"clinic_name", lead["facility_name"]},
                        {"patients_count", 120 + n * 17},
                        {"doctors_count", 2 + n % 9},
                        {"staff_count", 5 + n % 23},
                        {"prescriptions_count", 300 + n * 41},
                        {"catalog_count", 80 + n * 6},
                        {"live_stock_qty", 1500 + n * 75},
                        {"total_sales_yer", 450000.0 + n * 33250.5},
                        {"total_purchases_yer", 310000.0 + n * 21000.0},
                        {"sku_count", 200 + n * 12},
                        {"stock_qty", 9000 + n * 310},
                        {"b2b_sales_yer", 2100000.0 + n * 145000.0},
                        {"mfg_purchases_yer", 1800000.0 + n * 99000.0},
                        {"partner_type_display", type->second.isEmpty() ? "Doctor" : text(type->second)},
                        {"onboarded_by", member(lead["assigned_rep_details"], "full_name")},
                        {"rep_name", member(lead["assigned_rep_details"], "full_name")}});
    }
    return rows;
}

// Groups the leads that pass the filter by region. The map keeps the rows in the order of region
// ids, and a region without a matching lead gets no row.
ordered_json intelligenceOf(const QUrlQuery& query, const std::vector<ordered_json>& leads) {
    std::map<int, ordered_json> regions;
    int hot = 0;
    for (const auto& lead : leads) {
        if (!matches(lead, query)) continue;
        const int region = lead["region"].get<int>();
        // operator[] creates a null for a region met for the first time, which is the sign to fill
        // in names and zeros. Region 32 splits into governorate entry 3 - 1 = 2 and name index 2 -
        // 1 = 1.
        ordered_json& row = regions[region];
        if (row.is_null()) {
            const Area& gov = kGovernorates[region / 10 - 1];
            const int index = region % 10 - 1;
            row = {{"region__name_en", std::string(gov.en) + " " + kRegionNames[index]},
                   {"region__name_ar", std::string(gov.ar) + " - " + kRegionNamesAr[index]},
                   {"total_leads", 0},
                   {"hot_leads", 0},
                   {"conversions", 0}};
        }
        row["total_leads"] = row["total_leads"].get<int>() + 1;
        if (isHot(lead)) {
            row["hot_leads"] = row["hot_leads"].get<int>() + 1;
            ++hot;
        }
        if (lead["pipeline_stage"] == "won") row["conversions"] = row["conversions"].get<int>() + 1;
    }
    ordered_json territories = ordered_json::array();
    for (auto& [id, row] : regions) territories.push_back(std::move(row));
    ordered_json reps = ordered_json::array();
    // Leaves out the last rep and gives the others 3, 5 and 7 visits. These figures depend neither
    // on the query nor on the visits in the data set.
    for (std::size_t i = 0; i < kReps.size() - 1; ++i) {
        // The first word becomes the first name and the rest the last name, so a name of three
        // words keeps two of them in the last name.
        const QString full = QString::fromUtf8(kReps[i].fullName);
        reps.push_back({{"rep__username", kReps[i].username},
                        {"rep__first_name", text(full.section(' ', 0, 0))},
                        {"rep__last_name", text(full.section(' ', 1))},
                        {"visits_today", 3 + static_cast<int>(i) * 2}});
    }
    return {{"territories", territories},
            {"active_reps_today", reps},
            {"total_hot_leads", hot},
            {"total_field_deployments_today", 11}};
}

// Nearest neighbour from the first stop: good enough for a development route.
ordered_json routeOf(const QUrlQuery& query, const std::vector<ordered_json>& leads) {
    // Holds pointers into leads, which stay valid because nothing changes that vector while the
    // route is worked out.
    std::vector<const ordered_json*> stops;
    for (const auto& lead : leads)
        if (matches(lead, query) && !member(lead, "gps_coordinates").empty()) stops.push_back(&lead);
    // The cut comes before the ordering, so the route joins the first 14 matches in list order,
    // not the 14 that lie closest together.
    if (stops.size() > 14) stops.resize(14);
    // Coordinates are stored as text, latitude before longitude. value() gives an empty string for
    // a missing part, which reads as 0 and does not fail.
    auto point = [](const ordered_json* lead) {
        const QStringList parts = QString::fromStdString(member(*lead, "gps_coordinates")).split(QLatin1Char(','));
        return std::pair<double, double>(parts.value(0).toDouble(), parts.value(1).toDouble());
    };
    ordered_json ordered = ordered_json::array();
    double distance = 0;
    while (!stops.empty()) {
        std::size_t next = 0;
        // The first round skips the search, so the route starts at the first match and adds no
        // distance for it.
        if (!ordered.empty()) {
            const QStringList last = QString::fromStdString(member(ordered.back(), "gps_coordinates")).split(',');
            const double la = last.value(0).toDouble(), ln = last.value(1).toDouble();
            double best = 1e18;
            for (std::size_t i = 0; i < stops.size(); ++i) {
                const auto [lat, lng] = point(stops[i]);
                const double d = std::hypot(lat - la, lng - ln);
                // The strict comparison keeps the stop that comes earlier in the list when two are
                // equally near.
                if (d < best) best = d, next = i;
            }
            // Turns degrees into kilometres at 111 to the degree, in both directions alike: a step
            // of 0.02 degrees adds 2.22 km.
            distance += best * 111.0;
        }
        ordered.push_back(*stops[next]);
        // Each round takes one stop out of the list, which is what ends the outer loop.
        stops.erase(stops.begin() + static_cast<std::ptrdiff_t>(next));
    }
    return {{"optimized_waypoints", ordered}, {"total_distance_km", std::round(distance * 10) / 10}};
}

QString oneTimePassword() {
    // Leaves out I, O, l, 0 and 1, which are easily mistaken for one another when a password is
    // copied by hand.
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString password;
    // sizeof counts the closing zero byte of the literal, hence the - 1. bounded() returns less
    // than its argument, so the index stays within the 57 characters.
    for (int i = 0; i < 14; ++i)
        password.append(QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof(alphabet) - 1))]));
    return password;
}

}  // namespace

// Lets another route area add a lead to the marketing data. Returns the new lead's id, or an empty
// string when no data set is registered for this backend.
QString addDevPipelineLead(const DevBackend& backend, const ordered_json& fields) {
    const std::shared_ptr<MarketingData> data = sharedMarketingData(backend);
    if (!data) return {};
    ordered_json lead = makeLead(static_cast<int>(data->leads.size()), *data);
    // The given fields go over the generated ones. The id, the empty visit list and the times are
    // set afterwards, so a caller cannot override them.
    for (const auto& [key, value] : fields.items()) lead[key] = value;
    // The id comes from the counter and not from the size of the list, which can repeat a number
    // after a lead has been deleted.
    lead["id"] = std::to_string(data->nextLeadId++);
    lead["activities"] = ordered_json::array();
    lead["created_at"] = lead["updated_at"] = text(iso(QDateTime::currentDateTime()));
    data->leads.insert(data->leads.begin(), lead);
    return QString::fromStdString(member(lead, "id"));
}

// Looks through the visits of the leads in list order and returns copies of the visit and its
// lead. The copies stay usable when the lists change later, but a change made to them does not
// reach the data set.
std::optional<std::pair<ordered_json, ordered_json>> findDevVisit(const DevBackend& backend, qint64 visitId) {
    const std::shared_ptr<MarketingData> data = sharedMarketingData(backend);
    if (!data) return std::nullopt;
    for (const auto& lead : data->leads) {
        const auto activities = lead.find("activities");
        // A lead whose activities are missing or not a list is passed over, so the loop below can
        // rely on an array.
        if (activities == lead.end() || !activities->is_array()) continue;
        for (const auto& visit : *activities)
            if (visit.contains("id") && visit["id"] == visitId) return std::make_pair(visit, lead);
    }
    return std::nullopt;
}

void registerMarketingRoutes(DevBackend& backend) {
    // The handlers below capture this shared pointer, so the records live as long as a handler or
    // the shared map holds them.
    auto data = seedMarketingData();
    shareMarketingData(backend, data);
    // The handlers keep this raw pointer, so the backend must outlive them.
    DevBackend* b = &backend;
    // Every endpoint answers the signed-in accounts only.
    auto guarded = [b](DevBackend::Handler handler) {
        // The inner handlers rely on this check: several use the account from requireAccount
        // without testing it for null, so they must not be registered without the wrapper.
        return [b, handler = std::move(handler)](const DevRequest& request) {
            if (!b->requireAccount(request)) return DevBackend::unauthorized();
            return handler(request);
        };
    };
    // Some routes report a refused form through this as well, with status 200 and "error" in the
    // body, while others answer with failure and a 4xx code. A client has to look at both.
    auto ok = [](ordered_json body) { return DevReply::json(200, body); };

    backend.route("GET", "marketing/dashboard/", guarded([b, data, ok](const DevRequest& request) {
                      // Visits, won and converted leads are counted again for each request, so a
                      // check-in or a conversion moves a manager's figures at once. The
                      // comparisons yield booleans, which add as 0 or 1.
                      int visits = 0, won = 0, converted = 0;
                      for (const auto& lead : data->leads) {
                          for (const auto& visit : lead["activities"]) visits += visit["status"] == "completed";
                          won += lead["pipeline_stage"] == "won";
                          converted += lead["is_converted"].get<bool>();
                      }
                      // Managers see the team's totals; a representative sees a quota of their own, past half of
                      // its visits and short of its onboardings, so one achievement shows unlocked and one locked.
                      const QString role = b->requireAccount(request)->role.toUpper();
                      // The role was put in capitals above, so the spelling of the stored role
                      // does not matter for this test.
                      const bool manager = role == "DISTRIBUTOR" || role == "SUPERVISOR_DISTRIBUTOR" ||
                                           role == "SUPPLIER" || role == "SUPERUSER";
                      const ordered_json kpis =
                          manager ? ordered_json{{"total_global_leads", data->leads.size()},
                                                 {"converted_global_leads", converted},
                                                 {"global_monthly_target", 400},
                                                 {"outreaches_count", 57},
                                                 {"visits_done", visits},
                                                 {"target_visits", 400},
                                                 {"conversions", won},
                                                 {"target_conversions", 60}}
                                  : ordered_json{{"visits_done", 62},
                                                 {"target_visits", 100},
                                                 {"conversions", 3},
                                                 {"target_conversions", 5}};
                      return ok(DevBackend::envelope({{"kpis", kpis}}));
                  }));

    // A fixed sample list; no campaign or lead seeded here refers to these ids.
    backend.route(
        "GET", "marketing/campaigns/available_suppliers/", guarded([ok](const DevRequest&) {
            return ok(DevBackend::envelope(ordered_json::array({{{"id", 501}, {"name", "Yemen Pharma Supply"}},
                                                                {{"id", 502}, {"name", "Aden Medical Distributors"}},
                                                                {{"id", 503}, {"name", "Shifa Wholesale Co."}}})));
        }));
    backend.route("GET", "marketing/campaigns/", guarded([data, ok](const DevRequest&) {
                      return ok(DevBackend::envelope(ordered_json(data->campaigns)));
                  }));
    backend.route("POST", "marketing/campaigns/", guarded([data](const DevRequest& request) {
                      ordered_json fields = request.json();
                      if (!fields.is_object() || member(fields, "name").empty())
                          return DevBackend::failure(400, QStringLiteral("A campaign needs a name."));
                      // The first campaign serves as a template, so the new one has the keys that
                      // analyticsOf reads even when the client sends a name alone.
                      ordered_json campaign = data->campaigns.front();
                      for (auto& [key, value] : fields.items()) campaign[key] = value;
                      // Set after the client's fields, so an id sent by the client is overwritten.
                      // The first campaign made after seeding gets 9 + 100 + 5012 % 1000 = 121,
                      // clear of the seeded 1 to 9.
                      campaign["id"] = static_cast<qint64>(data->campaigns.size()) + 100 + data->nextId++ % 1000;
                      campaign["total_leads"] = 0;
                      campaign["converted_leads"] = 0;
                      campaign["created_at"] = text(iso(QDateTime::currentDateTime()));
                      data->campaigns.push_back(campaign);
                      return DevReply::json(201, campaign);
                  }));
    backend.route("GET", "marketing/campaigns/:id/analytics/", guarded([data, ok](const DevRequest& request) {
                      // An id that is not a number becomes 0, which no seeded campaign has, and so
                      // ends in the 404.
                      const ordered_json* campaign = data->campaign(param(request, "id").toLongLong());
                      if (!campaign) return DevBackend::failure(404, QStringLiteral("Campaign not found."));
                      return ok(DevBackend::envelope(analyticsOf(*campaign, data->leads)));
                  }));
    backend.route("DELETE", "marketing/campaigns/:id/", guarded([data](const DevRequest& request) {
                      const qint64 id = param(request, "id").toLongLong();
                      // One lead is enough to refuse the deletion. An unknown id passes this loop,
                      // erases nothing and is answered with 204 as well, so a repeated delete gets
                      // the same answer.
                      for (const auto& lead : data->leads)
                          if (lead["campaign"] == id)
                              return DevBackend::failure(400, QStringLiteral("Only empty campaigns can be deleted."));
                      std::erase_if(data->campaigns, [id](const ordered_json& c) { return c["id"] == id; });
                      return DevReply{204, "application/json", {}};
                  }));
    backend.route("POST", "marketing/campaigns/:id/intelligent_import/", guarded([data, ok](const DevRequest& request) {
                      const qint64 id = param(request, "id").toLongLong();
                      const ordered_json* campaign = data->campaign(id);
                      if (!campaign) return DevBackend::failure(404, QStringLiteral("Campaign not found."));
                      // The body carries the filters under the names used in a query. Recast as a
                      // query they go through the same matches as the count preview, so both
                      // select leads by the same rules.
                      QUrlQuery filters;
                      const ordered_json body = request.json();
                      // items() refers to the object it walks, so the body is held in a named
                      // variable and not taken from a temporary.
                      if (body.is_object())
                          for (const auto& [key, value] : body.items())
                              filters.addQueryItem(QString::fromStdString(key),
                                                   QString::fromStdString(member(body, key.c_str())));
                      int imported = 0;
                      for (auto& lead : data->leads) {
                          // An empty body filters nothing, and the import then maps every lead to
                          // this campaign.
                          if (!matches(lead, filters)) continue;
                          // These two keys change together: filters and counts read campaign,
                          // while campaign_details is the copy that goes out with the lead.
                          lead["campaign"] = id;
                          lead["campaign_details"] = *campaign;
                          ++imported;
                      }
                      return ok({{"success", true}, {"imported", imported}, {"message", "Targets mapped."}});
                  }));

    backend.route("GET", "marketing/leads/count-preview/", guarded([data, ok](const DevRequest& request) {
                      // Applies the filter of the lead list without its paging, so the count
                      // equals the one that the list reports for the same query.
                      int count = 0, hot = 0;
                      for (const auto& lead : data->leads) {
                          if (!matches(lead, request.query)) continue;
                          ++count;
                          hot += isHot(lead);
                      }
                      return ok({{"count", count}, {"hot_leads_count", hot}});
                  }));
    backend.route(
        "GET", "marketing/leads/", guarded([data, ok](const DevRequest& request) {
            // A missing, zero, negative or unreadable page number becomes page 1.
            const int page = std::max(1, request.query.queryItemValue(QStringLiteral("page")).toInt());
            // Gathers the matches as pointers, because the count needs the full number while just
            // one page of leads is copied.
            std::vector<const ordered_json*> matching;
            for (const auto& lead : data->leads)
                if (matches(lead, request.query)) matching.push_back(&lead);
            ordered_json results = ordered_json::array();
            // Page 3 starts at 2 * 20 = 40 and ends before 60. A page past the end skips the loop
            // and gives no results but still the full count.
            for (std::size_t i = static_cast<std::size_t>(page - 1) * kMarketingPageSize;
                 i < matching.size() && results.size() < kMarketingPageSize; ++i)
                results.push_back(*matching[i]);
            return ok(DevBackend::envelope({{"count", matching.size()}, {"page", page}, {"results", results}}));
        }));
    // Shared by two addresses and by the offline batch. The batch judges the outcome by the
    // status, so a refusal here has to keep its 4xx code.
    auto createLead = [data](const DevRequest& request) {
        const ordered_json fields = request.json();
        if (!fields.is_object() || (member(fields, "facility_name").empty() && member(fields, "phy_name").empty()))
            return DevBackend::failure(400, QStringLiteral("A lead needs a facility or a physician name."));
        // The generator supplies the keys the client leaves out, so that matches, isHot and the
        // analytics find what they read in a lead made from a name alone.
        ordered_json lead = makeLead(static_cast<int>(data->leads.size()), *data);
        // The client's fields go over the generated ones, and the id, the visits and the times are
        // set after this loop, so a client cannot choose them.
        for (auto& [key, value] : fields.items()) lead[key] = value;
        lead["id"] = std::to_string(data->nextLeadId++);
        lead["activities"] = ordered_json::array();
        lead["created_at"] = lead["updated_at"] = text(iso(QDateTime::currentDateTime()));
        // The newest lead stands first and so appears on page 1. The insert moves the other leads,
        // which makes earlier pointers to them invalid.
        data->leads.insert(data->leads.begin(), lead);
        return DevReply::json(201, lead);
    };
    backend.route("POST", "marketing/leads/", guarded(createLead));
    backend.route("POST", "leads/", guarded(createLead));
    backend.route("POST", "marketing/leads/:id/update-stage/", guarded([data, ok](const DevRequest& request) {
                      ordered_json* lead = data->lead(param(request, "id"));
                      // A body that is not an object yields an empty stage, which is refused below
                      // like an unknown word.
                      const std::string stage = member(request.json(), "new_stage");
                      if (!lead) return DevBackend::failure(404, QStringLiteral("Lead not found."));
                      // The word must match kStages exactly, so "WON" is refused. The refusal is a
                      // 200 with an error status, unlike the 404 for a missing lead.
                      if (std::find(std::begin(kStages), std::end(kStages), stage) == std::end(kStages))
                          return ok({{"status", "error"}, {"message", "Unknown pipeline stage."}});
                      (*lead)["pipeline_stage"] = stage;
                      (*lead)["updated_at"] = text(iso(QDateTime::currentDateTime()));
                      return ok({{"status", "success"}, {"message", "Stage updated."}});
                  }));
    backend.route("DELETE", "marketing/leads/:id/", guarded([data](const DevRequest& request) {
                      const std::string id = text(param(request, "id"));
                      // The visits are stored inside the lead and go with it. An unknown id erases
                      // nothing and is answered with 204 too.
                      std::erase_if(data->leads, [&id](const ordered_json& l) { return member(l, "id") == id; });
                      return DevReply{204, "application/json", {}};
                  }));
    backend.route("POST", "marketing/leads/:id/convert_to_node/", guarded([data](const DevRequest& request) {
                      ordered_json* lead = data->lead(param(request, "id"));
                      if (!lead) return DevBackend::failure(404, QStringLiteral("Lead not found."));
                      const ordered_json fields = request.json();
                      const std::string subdomain = member(fields, "subdomain");
                      // Checked before the lead is touched, so a refused conversion leaves it as
                      // it was. After it, is_converted and the stage change together.
                      if (subdomain.empty())
                          return DevBackend::failure(400, QStringLiteral("A subdomain is required."));
                      (*lead)["is_converted"] = true;
                      (*lead)["pipeline_stage"] = "won";
                      (*lead)["tenant_organization"] = subdomain;
                      // The user name is the subdomain with _admin behind it, so "alnoor" gives
                      // "alnoor_admin". The password is made for this reply and is not stored in
                      // the data set, so it cannot be read back later.
                      return DevReply::json(201, {{"status", "success"},
                                                  {"message", "Workspace " + subdomain + " is live."},
                                                  {"credentials",
                                                   {{"username", subdomain + "_admin"},
                                                    {"password", text(oneTimePassword())},
                                                    {"email", member(fields, "email")},
                                                    {"subdomain", subdomain}}}});
                  }));
    backend.route("DELETE", "marketing/activities/:id/", guarded([data](const DevRequest& request) {
                      const qint64 id = param(request, "id").toLongLong();
                      for (auto& lead : data->leads) {
                          auto& visits = lead["activities"];
                          // A visit has no index of its own, so the search goes through the lists
                          // of the leads. erase() invalidates the iterator, which is why the
                          // handler returns right after it.
                          for (auto it = visits.begin(); it != visits.end(); ++it) {
                              if ((*it)["id"] != id) continue;
                              visits.erase(it);
                              return DevReply{204, "application/json", {}};
                          }
                      }
                      return DevBackend::failure(404, QStringLiteral("Activity not found."));
                  }));
    // Logs a completed visit for the signed-in account. It takes its input as a form or as JSON,
    // keeps the pictures beside the record and puts the visit first in the lead's list. The
    // offline batch calls it as well, so failures need a 4xx status.
    auto checkIn = [b, data](const DevRequest& request) {
        ordered_json* lead = data->lead(param(request, "id"));
        if (!lead) return DevBackend::failure(404, QStringLiteral("Lead not found."));
        const DevAccount* account = b->requireAccount(request);
        std::map<QString, QString> fields = request.formFields();
        // Without form fields the JSON body is read instead, which is the way the offline batch
        // comes in. Both end in the same map of texts, so the rest need not tell them apart.
        if (fields.empty()) {
            const ordered_json json = request.json();
            if (json.is_object())
                for (const auto& [key, value] : json.items())
                    fields[QString::fromStdString(key)] = QString::fromStdString(member(json, key.c_str()));
        }
        // Rep points at text it does not own, so the account's names, built as temporaries, cannot
        // be passed through it. They are written into rep_details below as JSON strings.
        const Rep rep{account->id, "", ""};
        ordered_json visit = visitJson(data->nextId++, *lead, rep, QDateTime::currentDateTime(), true, "", "");
        visit["rep_details"] = {
            {"id", account->id}, {"username", text(account->username)}, {"full_name", text(account->fullName())}};
        // operator[] gives an empty string for a field that was not sent.
        visit["notes"] = text(fields[QStringLiteral("notes")]);
        // The position sent by the client replaces the lead's own coordinates, which visitJson
        // filled in.
        visit["gps_location"] = text(fields[QStringLiteral("gps_location")]);
        const qint64 visitId = visit["id"].get<qint64>();
        // Stores a picture under its path without /api/ and writes the address with /api/ into the
        // visit under two keys, such as doctor_signature and doctor_signature_url. For visit 5012
        // the path is media/visits/5012/signature.png. The map's key is copied from kept.path
        // before the assignment moves kept away.
        const auto keep = [&](const QString& name, const QByteArray& type, QByteArray bytes, const char* key) {
            DevPicture kept;
            kept.path = QStringLiteral("media/visits/%1/%2").arg(visitId).arg(name);
            kept.contentType = type;
            kept.data = std::move(bytes);
            const std::string address = "/api/" + kept.path.toStdString();
            visit[key] = address;
            visit[std::string(key) + "_url"] = address;
            data->visitMedia[kept.path] = std::move(kept);
        };
        const QString signature = fields[QStringLiteral("signature_b64")];
        const QString pngPrefix = QStringLiteral("data:image/png;base64,");
        // The signature comes as a data URL. Text with another prefix, broken base64 or empty
        // content is passed over, and the visit is still logged without a signature.
        if (signature.startsWith(pngPrefix)) {
            const auto decoded = QByteArray::fromBase64Encoding(signature.mid(pngPrefix.size()).toLatin1(),
                                                                QByteArray::AbortOnBase64DecodingErrors);
            if (decoded && !decoded.decoded.isEmpty())
                keep(QStringLiteral("signature.png"), "image/png", decoded.decoded, "doctor_signature");
        }
        const auto files = request.formFiles();
        // An empty upload counts as no photo. The name and the type are fixed here, whatever the
        // client called its file.
        if (const auto photo = files.find(QStringLiteral("photo_proof")); photo != files.end() && !photo->second.data.isEmpty())
            keep(QStringLiteral("photo_proof.jpg"), "image/jpeg", photo->second.data, "photo_proof");
        (*lead)["activities"].insert((*lead)["activities"].begin(), visit);
        // The copy in the lead was made after the pictures were kept, so it holds the same
        // addresses as this reply.
        return DevReply::json(201, {{"status", "success"}, {"message", "Visit logged."}, {"data", visit}});
    };
    backend.route("POST", "leads/:id/check_in/", guarded(checkIn));
    backend.route("GET", "media/visits/:visit/:name", [data](const DevRequest& request) {
        // Looks up the whole request path, which has to have the form that checkIn stored, with no
        // /api/ in front. The name is part of the key, so a picture that was not sent gives the
        // 404.
        const auto kept = data->visitMedia.find(request.path);
        if (kept == data->visitMedia.end()) return DevBackend::failure(404, QStringLiteral("Not found."));
        DevReply reply;
        reply.contentType = kept->second.contentType;
        reply.body = kept->second.data;
        return reply;
    });

    backend.route("GET", "marketing/routing/optimize/", guarded([data, ok](const DevRequest& request) {
                      return ok(DevBackend::envelope(routeOf(request.query, data->leads)));
                  }));
    backend.route("GET", "marketing/inventory/", guarded([data, ok](const DevRequest&) {
                      return ok(DevBackend::envelope(ordered_json(data->inventory)));
                  }));
    backend.route("GET", "marketing/sample-requests/", guarded([data, ok](const DevRequest&) {
                      return ok(DevBackend::envelope(ordered_json(data->sampleRequests)));
                  }));
    auto requestSample = [data](const DevRequest& request) {
        const ordered_json fields = request.json();
        // A missing item gives 0, which matches no collateral and ends in the 400 below. An item
        // that is given has to be a JSON number.
        const qint64 item =
            fields.is_object() && fields.contains("collateral") ? fields["collateral"].get<qint64>() : 0;
        const auto found = std::find_if(data->collateral.begin(), data->collateral.end(),
                                        [item](const ordered_json& c) { return c["id"] == item; });
        if (found == data->collateral.end()) return DevBackend::failure(400, QStringLiteral("Unknown item."));
        // With an item found, fields is surely an object, so value() can be used; a request
        // without a quantity asks for 1. The item is copied into the record in the form the seeded
        // requests have.
        ordered_json made = {{"id", data->nextId++},
                             {"collateral", item},
                             {"collateral_details", *found},
                             {"requested_qty", fields.value("requested_qty", 1)},
                             {"status", "pending"},
                             {"manager_notes", ""},
                             {"created_at", text(iso(QDateTime::currentDateTime()))}};
        // Newest first, in line with new leads and directives.
        data->sampleRequests.insert(data->sampleRequests.begin(), made);
        return DevReply::json(201, made);
    };
    backend.route("POST", "marketing/sample-requests/", guarded(requestSample));
    // The offline queue sends its JSON actions in one batch; each is answered by the route of its endpoint, for
    // the account of the batch. An action of another endpoint stays unconfirmed, so its queue keeps it.
    backend.route(
        "POST", "mobile/sync/", guarded([createLead, checkIn, requestSample, ok](const DevRequest& request) {
            // The batch itself answers 200 once it has a list of actions; the fate of a single
            // action is told in its own result. Actions run in the order sent, and a refused one
            // does not stop those after it.
            const ordered_json body = request.json();
            ordered_json results = ordered_json::array();
            const auto actions = body.is_object() ? body.find("actions") : body.end();
            if (actions == body.end() || !actions->is_array())
                return DevBackend::failure(400, QStringLiteral("A sync batch needs its \"actions\"."));
            for (const auto& action : *actions) {
                // An entry that is not an object has no id to answer to and gets no result.
                if (!action.is_object()) continue;
                // The copy keeps the headers of the batch, so checkIn asks requireAccount with the
                // same credentials. Method, path, body and parameters are replaced by the action's
                // own.
                DevRequest one = request;
                one.method = QByteArray::fromStdString(member(action, "method"));
                one.path = QString::fromStdString(member(action, "endpoint"));
                const auto payload = action.find("payload");
                // The payload is written back to text because the handlers parse their body
                // themselves. An action without a payload gets an empty body.
                one.body = payload == action.end() ? QByteArray() : QByteArray::fromStdString(payload->dump());
                one.headers["content-type"] = "application/json";
                one.params.clear();
                // leads/1005/check_in/ splits into four parts, the last one empty because of the
                // closing slash. Without that slash there are three parts and the action counts as
                // unknown.
                const QStringList parts = one.path.split(QLatin1Char('/'));
                // Stays empty when no branch below fits, which tells an unknown endpoint from an
                // action that was refused.
                std::optional<DevReply> reply;
                if (one.method == "POST" && one.path == QLatin1String("leads/")) {
                    // Calls the handler without its guarded wrapper, since the batch has already
                    // passed the account check.
                    reply = createLead(one);
                } else if (one.method == "POST" && one.path == QLatin1String("marketing/sample-requests/")) {
                    reply = requestSample(one);
                } else if (one.method == "POST" && parts.size() == 4 && parts[0] == QLatin1String("leads") &&
                           !parts[1].isEmpty() && parts[2] == QLatin1String("check_in") && parts[3].isEmpty()) {
                    // The handler is called directly and not through a route, so the path
                    // parameter that checkIn reads is filled in by hand.
                    one.params[QStringLiteral("id")] = parts[1];
                    reply = checkIn(one);
                }
                // Judges by the status alone. The three handlers must therefore refuse with a 4xx
                // code; a 200 with an error in its body would be confirmed as done.
                const bool done = reply && reply->status >= 200 && reply->status < 300;
                // member returns the id as text, so an action sent with the number 7 is answered
                // with "7".
                ordered_json result = {{"id", member(action, "id")}, {"success", done}};
                if (!done) result["message"] = reply ? "Refused." : "Unknown endpoint.";
                results.push_back(std::move(result));
            }
            return ok(DevBackend::envelope(results));
        }));
    backend.route("GET", "marketing/audience/drilldown/", guarded([data, ok](const DevRequest& request) {
                      const QString sector = request.query.queryItemValue(QStringLiteral("type"), QUrl::FullyDecoded);
                      const QString search = request.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
                      return ok({{"status", "success"}, {"results", facilitiesOf(sector, search, data->leads)}});
                  }));
    backend.route("GET", "marketing/supervisor/intelligence/", guarded([data, ok](const DevRequest& request) {
                      return ok(DevBackend::envelope(intelligenceOf(request.query, data->leads)));
                  }));

    backend.route("GET", "marketing/directives/dispatch/", guarded([data, ok](const DevRequest&) {
                      return ok({{"status", "success"}, {"directives", data->directives}});
                  }));
    backend.route("POST", "marketing/directives/dispatch/", guarded([b, data, ok](const DevRequest& request) {
                      const ordered_json fields = request.json();
                      // Works for a body that is not an object too, as member then finds neither
                      // key.
                      if (member(fields, "title").empty() || member(fields, "instructions").empty())
                          return ok({{"status", "error"}, {"message", "Title and instructions are required."}});
                      // A missing priority becomes NORMAL. An unknown word is kept and serves as
                      // its own label further down.
                      const std::string priority =
                          member(fields, "priority").empty() ? "NORMAL" : member(fields, "priority");
                      const std::map<std::string, std::string> labels = {
                          {"NORMAL", "Normal"}, {"HIGH", "High Priority Push"}, {"URGENT", "Urgent / Mandatory"}};
                      // One object: a bare braced list here would insert each of its pairs as an element.
                      data->directives.insert(
                          data->directives.begin(),
                          ordered_json{{"id", data->nextId++},
                                       {"title", member(fields, "title")},
                                       {"instructions", member(fields, "instructions")},
                                       {"priority", priority},
                                       {"priority_display", labels.count(priority) ? labels.at(priority) : priority},
                                       {"sender_name", text(b->requireAccount(request)->fullName())},
                                       {"target_rep_name", "Broadcast"},
                                       {"is_acknowledged", false},
                                       {"created_at", text(iso(QDateTime::currentDateTime()))}});
                      return ok({{"status", "success"}, {"message", "Directive dispatched."}});
                  }));
    backend.route("POST", "marketing/directives/:id/acknowledge/", guarded([data, ok](const DevRequest& request) {
                      const qint64 id = param(request, "id").toLongLong();
                      // The flag belongs to the directive and not to an account, so one
                      // acknowledgement shows for whoever reads the list.
                      for (auto& directive : data->directives) {
                          if (directive["id"] != id) continue;
                          directive["is_acknowledged"] = true;
                          return ok({{"status", "success"}, {"message", "Acknowledged."}});
                      }
                      return DevBackend::failure(404, QStringLiteral("Directive not found."));
                  }));
    backend.route("GET", "marketing/activity/:id/discussion/", guarded([data, ok](const DevRequest& request) {
                      const qint64 id = param(request, "id").toLongLong();
                      // find() keeps a read from creating an empty thread. A visit without
                      // comments and an unknown id both give an empty list, not a 404.
                      const auto found = data->discussions.find(id);
                      return ok({{"status", "success"},
                                 {"comments", found == data->discussions.end() ? ordered_json::array()
                                                                               : ordered_json(found->second)}});
                  }));
    backend.route("POST", "marketing/activity/:id/discussion/", guarded([b, data, ok](const DevRequest& request) {
                      const ordered_json fields = request.json();
                      const std::string message = member(fields, "message");
                      // Also stops a body that is not an object, on which value() below would
                      // throw.
                      if (message.empty())
                          return ok({{"status", "error"}, {"message", "An empty message cannot be posted."}});
                      const DevAccount* account = b->requireAccount(request);
                      const QString role = account->role.toUpper();
                      const bool manager = role == "SUPERVISOR_DISTRIBUTOR" || role == "DISTRIBUTOR" ||
                                           role == "SUPPLIER" || role == "SUPERUSER";
                      // The directive flag counts for a manager alone; sent by another role it is
                      // dropped without an error, and the comment is still posted.
                      const ordered_json comment =
                          commentJson(data->nextId++, account->id, text(account->fullName()), text(role), manager,
                                      manager && fields.value("is_directive", false), message,
                                      text(iso(QDateTime::currentDateTime())), true);
                      // operator[] starts the thread with its first comment. New comments go to
                      // the end, so a thread reads from oldest to newest.
                      data->discussions[param(request, "id").toLongLong()].push_back(comment);
                      return ok({{"status", "success"}, {"comment", comment}});
                  }));
    // Fixed sample figures, the same for each account and not counted from the leads.
    backend.route("GET", "marketing/ambassador/metrics/", guarded([ok](const DevRequest&) {
                      return ok(DevBackend::envelope({{"badge_title", "Gold Campus Ambassador"},
                                                      {"is_certified", true},
                                                      {"balance_available_yer", 1250000},
                                                      {"clinics", 12},
                                                      {"hospitals", 3},
                                                      {"pharmacies", 9},
                                                      {"labs", 4}}));
                  }));
    backend.route("POST", "marketing/ambassador/apply/", guarded([ok](const DevRequest& request) {
                      // Checks the form and answers; the application is not stored in the data
                      // set.
                      const ordered_json fields = request.json();
                      if (member(fields, "full_name").empty() || member(fields, "phone_number").empty())
                          return ok({{"status", "error"}, {"message", "Full name and phone are required."}});
                      std::string phone = member(fields, "phone_number");
                      // One leading plus sign is dropped. A second one stays and fails the digit
                      // test below.
                      if (!phone.empty() && phone.front() == '+') phone.erase(0, 1);
                      // all_of is true for an empty string, so a lone "+" needs the separate test.
                      // Spaces, dashes and digits of other scripts are refused as well.
                      if (phone.empty() || !std::all_of(phone.begin(), phone.end(), [](char c) { return c >= '0' && c <= '9'; }))
                          return ok({{"status", "error"}, {"message", "The WhatsApp number may hold digits only."}});
                      return ok({{"status", "success"}, {"message", "Application received."}});
                  }));
}
