/*
 * Answers a supervisor's drilldown by specialty, geography or agent. No leads are stored:
 * territoryLeadAt computes a lead from its index alone, so the three views agree with each other
 * and a repeated request gives the same rows. Each view walks the indexes from 0, keeps the leads
 * that match the key and limits how many rows it returns. The modulus numbers used for lookups are
 * the lengths of the constant tables, so a table and its modulus have to change together.
 */
#include "tools/dev-backend/territory_routes.h"

#include "tools/dev-backend/dev_backend.h"

#include <QUrl>

#include <string>
#include <vector>

using nlohmann::ordered_json;

namespace {

// The seeded leads are laid out by their index as the marketing routes lay them out; the few of their fields
// a drilldown shows are worked out again here the same way.
constexpr int territoryLeadCount = 320;

struct TerritoryArea {
    int id;
    const char* en;
    const char* ar;
};

// clang-format off
const std::vector<TerritoryArea> territoryGovernorates = {
    {1, "Sanaa", "أمانة العاصمة"}, {2, "Aden", "عدن"}, {3, "Taiz", "تعز"},
    {4, "Hadramawt", "حضرموت"},   {5, "Ibb", "إب"},   {6, "Hodeidah", "الحديدة"}};
const char* const territoryRegions[] = {"Central", "North", "South"};
const char* const territoryRegionsAr[] = {"الوسط", "الشمال", "الجنوب"};
const char* const territorySpecialties[] = {
    "family_medicine", "internal_medicine", "pediatrics", "cardiology", "dermatology", "gastroenterology",
    "neurology", "orthopedics", "obgyn", "ophthalmology", "ent_otolaryngology", "urology",
    "dentistry_orthodontics", "other"};
const char* const territoryTypeNouns[] = {"Clinic", "Pharmacy", "Hospital", "Lab", "Radiology Center"};
const char* const territoryFacilities[] = {"Al-Noor", "Al-Amal", "Al-Shifa", "Ibn Sina", "Al-Razi", "Al-Hayat",
                                           "Al-Salam", "Al-Kawthar", "Dar Al-Hekma", "Al-Rahma", "Al-Mustaqbal",
                                           "Al-Yaman Al-Saeed"};
const char* const territoryFirstNames[] = {"Ahmed", "Fatima", "Mohammed", "Amal", "Khaled", "Huda", "Salem",
                                           "Nora", "Yahya", "Mariam", "Abdullah", "Samira"};
const char* const territoryFirstNamesAr[] = {"أحمد", "فاطمة", "محمد", "أمل", "خالد", "هدى", "سالم",
                                             "نورا", "يحيى", "مريم", "عبدالله", "سميرة"};
const char* const territoryLastNames[] = {"Al-Hamdani", "Saleh", "Al-Aghbari", "Qasem", "Al-Sharabi", "Ba-Wazir",
                                          "Al-Eryani", "Noman"};
const char* const territoryStages[] = {"new", "contacted", "demo", "negotiating", "won", "lost"};

struct TerritoryAgent {
    qint64 id;
    const char* name;
    const char* phone;
};
const std::vector<TerritoryAgent> territoryAgents = {{101, "Ali Saleh", "+967771000101"},
                                                     {102, "Sara Al-Hakimi", "+967771000102"},
                                                     {103, "Omar Bin Taleb", "+967771000103"},
                                                     {104, "Layla Murshed", "+967771000104"}};
// clang-format on

struct TerritoryLead {
    int index;
    std::string id;
    // Points into the constant list above and owns nothing; the same holds for agent.
    const TerritoryArea* governorate;
    int regionIndex;
    int typeIndex;
    std::string specialty;
    std::string classification;
    std::string stage;
    std::string facility;
    std::string doctor;
    std::string doctorAr;
    const TerritoryAgent* agent;
};

// The multipliers share no factor with the lengths they are reduced by, so no table entry is left
// out. Index 13 gives id 1014, governorate 65 % 6 = 5 (Hodeidah), region 1 (North), type 6 % 5 = 1
// (Pharmacy), specialty 39 % 14 = 11 (urology) and class 91 % 3 = 1 (B).
TerritoryLead territoryLeadAt(int i) {
    TerritoryLead lead;
    lead.index = i;
    lead.id = std::to_string(1001 + i);
    lead.governorate = &territoryGovernorates[static_cast<size_t>((i * 5) % 6)];
    lead.regionIndex = i % 3;
    lead.typeIndex = (i / 2) % 5;
    lead.specialty = territorySpecialties[(i * 3) % 14];
    lead.classification = std::string(1, "ABC"[(i * 7) % 3]);
    // i * 7 % 6 equals i % 6, which also fixes the governorate; adding i / 11 shifts the cycle so
    // that a governorate is not stuck with one stage. Index 13 gives 92 % 6 = 2, "demo".
    lead.stage = territoryStages[(i * 7 + i / 11) % 6];
    // The number tells later rounds through the 12 names apart: index 1 is "Al-Amal Clinic", index
    // 13 "Al-Amal Pharmacy 2".
    lead.facility = std::string(territoryFacilities[i % 12]) + " " + territoryTypeNouns[lead.typeIndex] +
                    (i >= 12 ? " " + std::to_string(i / 12 + 1) : std::string());
    lead.doctor = std::string("Dr. ") + territoryFirstNames[(i * 5) % 12] + " " + territoryLastNames[(i * 3) % 8];
    lead.doctorAr = std::string("د. ") + territoryFirstNamesAr[(i * 5) % 12];
    lead.agent = &territoryAgents[static_cast<size_t>(i % 4)];
    return lead;
}

// The product is reduced before the addition: index 2 gives 1000000 + 15838 = 1015838. For the 320
// leads the sum stays at seven digits.
std::string territoryPhone(int i) { return "+96777" + std::to_string(1000000 + i * 7919 % 8999999); }

// One lead in 14 has a given specialty, so a known key yields 22 or 23 rows, under the cap of 25.
// An unknown key yields an empty list.
ordered_json territoryDoctors(const std::string& key) {
    ordered_json rows = ordered_json::array();
    for (int i = 0; i < territoryLeadCount && rows.size() < 25; ++i) {
        const TerritoryLead lead = territoryLeadAt(i);
        if (lead.specialty != key) continue;
        rows.push_back({{"doctor_id", 7000 + i},
                        // Some doctors signed up on their own tenant and have no lead behind them.
                        {"lead_id", i % 5 == 4 ? "" : lead.id},
                        {"doctor_name", lead.doctor},
                        {"doctor_name_ar", i % 3 == 0 ? lead.doctorAr : ""},
                        {"facility_name", lead.facility},
                        {"phone", territoryPhone(i)},
                        {"governorate", lead.governorate->en},
                        {"region", territoryRegions[lead.regionIndex]},
                        {"is_onboarded", lead.stage == "won"},
                        {"assigned_rep_name", lead.agent->name},
                        {"total_patients", 40 + (i * 37) % 260},
                        {"total_prescriptions", 20 + (i * 53) % 180},
                        {"total_labs", (i * 11) % 60},
                        {"total_radiology", (i * 7) % 25},
                        {"rep_visits_count", 1 + i % 9},
                        {"classification", lead.classification},
                        {"specialty", key},
                        {"lead_score", (i * 37) % 100}});
    }
    return rows;
}

// The key is the English name, matched exactly. A governorate holds 53 or 54 leads, so the cap of
// 30 keeps those with the lowest indexes: Sanaa has 0, 6, 12 and so on, and stops at 174.
ordered_json territoryFacilityRows(const std::string& governorate) {
    ordered_json rows = ordered_json::array();
    for (int i = 0; i < territoryLeadCount && rows.size() < 30; ++i) {
        const TerritoryLead lead = territoryLeadAt(i);
        if (governorate != lead.governorate->en) continue;
        // An index with i % 6 == 5 falls on governorate 25 % 6 = 1, so the blank lead ids appear
        // in the rows of Aden.
        rows.push_back({{"lead_id", i % 6 == 5 ? "" : lead.id},
                        {"facility_name", lead.facility},
                        {"lead_type_display", territoryTypeNouns[lead.typeIndex]},
                        {"contact_person", i % 4 == 3 ? "" : lead.doctor},
                        {"phone", territoryPhone(i)},
                        {"region_name", std::string(lead.governorate->en) + " " + territoryRegions[lead.regionIndex]},
                        {"assigned_rep", lead.agent->name},
                        {"isActiveTenant", lead.stage == "won"},
                        {"visits_logged", i % 7},
                        {"classification", lead.classification}});
    }
    return rows;
}

ordered_json territoryAgentPortfolio(const TerritoryAgent& agent) {
    int leads = 0, won = 0, doctors = 0, pharmacies = 0;
    ordered_json visits = ordered_json::array();
    for (int i = 0; i < territoryLeadCount; ++i) {
        const TerritoryLead lead = territoryLeadAt(i);
        if (lead.agent != &agent) continue;
        ++leads;
        if (lead.stage == "won") ++won;
        if (lead.typeIndex == 0) ++doctors;
        if (lead.typeIndex == 1) ++pharmacies;
        // The visit list stops at the agent's first six leads, but the loop runs on because the
        // counts cover all 80 of them.
        if (visits.size() < 6) {
            // i * 3 % 27 is at most 24, so the day lies between 1 and 25; index 4 gives day 13.
            // Rows follow the index, not the date: the first agent's days are 1, 13, 25, 10, 22
            // and 7.
            const int day = 1 + (i * 3) % 27;
            // The agent also follows from i % 4, so the GPS flag is the same in each row of one
            // agent: false for agent 103, true for the others.
            visits.push_back(
                {{"activity_id", 8000 + i},
                 {"lead_name", lead.facility},
                 {"visit_type", i % 2 ? "Follow-up" : "Physical Visit"},
                 {"scheduled_date", "2026-12-" + std::string(day < 10 ? "0" : "") + std::to_string(day)},
                 {"status", "completed"},
                 {"notes", i % 3 == 0 ? "Discussed the monthly sample plan with " + lead.doctor + "." : ""},
                 {"is_gps_verified", i % 4 != 2}});
        }
    }
    return {{"agent_id", agent.id},           {"agent_name", agent.name}, {"agent_phone", agent.phone},
            {"total_assigned_leads", leads},  {"won_conversions", won},   {"doctors_count", doctors},
            {"pharmacies_count", pharmacies}, {"hospitals_count", 0},     {"recent_activities", visits}};
}

// An absent parameter gives empty text, which matches no dimension, specialty, governorate or
// agent.
QString territoryQuery(const DevRequest& request, const char* name) {
    return request.query.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
}

}  // namespace

void registerTerritoryRoutes(DevBackend& backend) {
    DevBackend* b = &backend;
    auto guarded = [b](DevBackend::Handler handler) {
        return [b, handler = std::move(handler)](const DevRequest& request) {
            if (!b->requireAccount(request)) return DevBackend::unauthorized();
            return handler(request);
        };
    };

    backend.route("GET", "marketing/supervisor/drilldown/", guarded([](const DevRequest& request) {
                      const QString dimension = territoryQuery(request, "dimension");
                      const std::string key = territoryQuery(request, "key").toStdString();
                      // A key that names no specialty or governorate gets a success with an empty
                      // list, while an unknown agent or dimension gets an error body, also with
                      // status 200.
                      if (dimension == QLatin1String("specialty"))
                          return DevReply::json(200, DevBackend::envelope(territoryDoctors(key)));
                      if (dimension == QLatin1String("geography"))
                          return DevReply::json(200, DevBackend::envelope(territoryFacilityRows(key)));
                      if (dimension == QLatin1String("agent")) {
                          // Taken by reference because the portfolio matches leads by the entry's
                          // address; a copy would match none and report zeros.
                          for (const TerritoryAgent& agent : territoryAgents) {
                              if (std::to_string(agent.id) == key)
                                  return DevReply::json(200, DevBackend::envelope(territoryAgentPortfolio(agent)));
                          }
                          return DevReply::json(200, {{"status", "error"}, {"message", "Agent not found."}});
                      }
                      return DevReply::json(200, {{"status", "error"}, {"message", "Unknown dimension."}});
                  }));
}
