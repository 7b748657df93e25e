/*
 * Checks that records survive a trip from JSON to a typed record and back, and that odd input is
 * read with fixed fallbacks or refused. recordCases() builds a table that pairs each record type
 * with a canonical text, a read-then-write function, a function that writes a default record, and
 * the expected keys; two of the Records tests loop over that table. The remaining tests take one
 * record type at a time and pin its defaults, alternate keys, lenient scalars and rejected shapes.
 * Fixtures build on each other: kLeadJson pastes in the campaign, rep, visit and history texts, so
 * editing one of those changes the lead case too.
 */
#include "core/models/app_user.h"
#include "tests/support/qstring_printer.h"
#include "core/models/campaign.h"
#include "core/models/campaign_history_entry.h"
#include "core/models/field_visit_record.h"
#include "core/models/lead.h"
#include "core/models/rep_brief.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>


namespace {

using jsonio::Json;

// Keys come out in the object's own iteration order, and comparing two vectors compares positions,
// so a check against RecordCase::keys covers order as well as presence. Only the top level is
// listed; nested objects are covered where whole values are compared.
std::vector<std::string> keysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

// Canonical records with every field set away from its default: reading one and writing it back must give the
// same JSON, key order and number kinds included.
const char* const kRepJson = R"({"id": 7, "username": "rep7", "full_name": "Rania Saleh"})";
// Both names differ from the fallbacks "Default Campaign" and "Pool / Unassigned", so a reader
// that ignored these keys would fail the round trip instead of passing by luck.
const char* const kHistoryJson =
    R"({"id": 3, "campaign_name": "Winter Push", "rep_name": "Omar", "joined_at": "2024-01-05T10:00:00Z"})";
const char* const kCampaignJson = R"({
    "id": 12, "name": "Cardio Q1", "campaign_type": "digital", "status": "paused", "description": "Heart clinics",
    "budget_allocated": 1200.5, "actual_spent": 300.0, "expected_revenue": 5000.25,
    "tenant_organization": "org-1", "tenant_clinic": "clinic-2", "start_date": "2024-01-01",
    "end_date": "2024-03-31", "total_leads": 40, "converted_leads": 9, "is_active": true,
    "created_at": "2023-12-20T08:00:00Z"})";
// The rep is spelled out here rather than taken from kRepJson, so a new or moved key in RepBrief
// has to be changed in both places.
const char* const kVisitJson = R"({
    "id": 55, "lead": "L-9", "rep_details": {"id": 7, "username": "rep7", "full_name": "Rania Saleh"},
    "lead_name": "Dr. Amal", "lead_facility": "Amal Clinic", "lead_address": "Sana'a", "lead_gps": "15.3,44.2",
    "visit_type": "virtual", "status": "completed", "scheduled_date": "2024-02-01",
    "check_in_time": "2024-02-01T09:00:00Z", "check_out_time": "2024-02-01T09:40:00Z", "notes": "Went well",
    "manager_feedback": "Good", "doctor_signature": "/media/sig.png", "gps_location": "15.3,44.2",
    "is_gps_verified": true, "photo_proof": "/media/p.jpg", "tenant_organization": "org-1",
    "tenant_clinic": "clinic-2", "created_at": "2024-02-01T08:00:00Z"})";
// A std::string, since the nested fixtures are joined in at run time; the first operand must be
// one already, because + on two char pointers does not compile. The twelve months hold 1 to 12,
// all different, so two swapped months would show up, and target_total is their sum, 78.
const std::string kLeadJson = std::string(R"({
    "id": "L-9", "campaign": 12, "campaign_details": )") +
                              kCampaignJson + R"(,
    "lead_type": "HOSPITAL", "facility_name": "Amal Clinic", "phy_name": "Dr. Amal", "address": "Sana'a",
    "specialty_raw": "Cardiology", "specialty_category": "cardio", "classification": "A",
    "phone_number": "+967700000000", "email": "amal@example.org", "pipeline_stage": "negotiation",
    "lead_score": 80, "next_follow_up_date": "2024-02-10", "assigned_rep_details": )" +
                              kRepJson + R"(,
    "tenant_organization": "org-1", "tenant_clinic": "clinic-2", "country": 1, "governorate": 2,
    "governorate_name": "Amanat Al Asimah", "region": 3, "region_name": "Old City", "sub_region": 4,
    "target_jan": 1, "target_feb": 2, "target_mar": 3, "target_apr": 4, "target_may": 5, "target_jun": 6,
    "target_jul": 7, "target_aug": 8, "target_sep": 9, "target_oct": 10, "target_nov": 11, "target_dec": 12,
    "target_total": 78, "is_converted": true, "google_maps_url": "https://maps.example.org/?q=15.3,44.2",
    "gps_coordinates": "15.3,44.2", "activities": [)" +
                              kVisitJson + R"(], "campaign_history": [)" + kHistoryJson +
                              R"(], "created_at": "2023-12-01T00:00:00Z",
    "updated_at": "2024-02-01T10:00:00Z"})";
// The role, phone code and full name differ from the defaults "PATIENT", "+967" and "Unknown
// User", and the full name also differs from the username it can fall back to. Its Arabic letters
// take non-ASCII text through the dump and parse as well.
const char* const kUserJson = R"({
    "id": 42, "username": "amal", "email": "amal@example.org", "role": "MED_REP", "first_name": "Amal",
    "last_name": "Saleh", "full_name": "أمل صالح", "phone_code": "+966", "phone_number": "500000000",
    "city": "Aden", "country": "YE", "profile_picture": "/media/a.png", "clinic_id": "c1", "clinic_name": "Clinic",
    "clinic_logo": "/media/l.png", "clinic_primary_color": "#0088FE", "clinic_address": "Street 1",
    "clinic_facility_type": "clinic", "partner_organization_id": "p1", "partner_name": "Partner",
    "partner_logo": "/media/pl.png", "doctor_bio": "Bio", "doctor_fee": 150.5, "doctor_stamp": "/media/s.png",
    "doctor_specialty": "Cardiology"})";

// One row of the table. The two functions hide the record type behind plain Json, which lets rows
// for different types sit in one vector and be checked by one loop.
struct RecordCase {
    const char* name;
    std::string canonical;
    std::function<Json(const Json&)> readWrite;  // fromJson then toJson
    std::function<Json()> defaults;              // a default-constructed record written
    // Expected top-level keys in writing order; both the canonical text and a default record must
    // have exactly these.
    std::vector<std::string> keys;
};

// T cannot be deduced from the arguments, so each call names it. It needs a static fromJson(), a
// toJson() and a default constructor. The lambdas capture nothing, so a row stays valid after this
// function returns.
template <class T>
RecordCase recordCase(const char* name, std::string canonical, std::vector<std::string> keys) {
    return {name, std::move(canonical), [](const Json& j) { return T::fromJson(j).toJson(); },
            [] { return T{}.toJson(); }, std::move(keys)};
}

// Builds a fresh table on each call; the loops bind the returned vector directly, which keeps it
// alive until the loop ends. Apart from the lead's months, the key lists are typed out rather than
// taken from the records, so a key that is dropped, renamed or moved in a record makes a test
// fail.
std::vector<RecordCase> recordCases() {
    std::vector<std::string> leadKeys = {"id",
                                         "campaign",
                                         "campaign_details",
                                         "lead_type",
                                         "facility_name",
                                         "phy_name",
                                         "address",
                                         "specialty_raw",
                                         "specialty_category",
                                         "classification",
                                         "phone_number",
                                         "email",
                                         "pipeline_stage",
                                         "lead_score",
                                         "next_follow_up_date",
                                         "assigned_rep_details",
                                         "tenant_organization",
                                         "tenant_clinic",
                                         "country",
                                         "governorate",
                                         "governorate_name",
                                         "region",
                                         "region_name",
                                         "sub_region"};
    // The month keys come from the record's own table, so this list alone would follow a
    // misspelling there. The spelled-out target_jan to target_dec in kLeadJson are what catch it,
    // when the fixture's keys are compared with this list.
    for (const auto key : Lead::kTargetKeys) leadKeys.emplace_back(key);
    // These keys follow the months in the written record, so they have to be appended after the
    // loop above.
    for (const char* key : {"target_total", "is_converted", "google_maps_url", "gps_coordinates", "activities",
                            "campaign_history", "created_at", "updated_at"}) {
        leadKeys.emplace_back(key);
    }
    // A vector built from a braced list copies its elements, so RecordCase must stay copyable; a
    // move-only member would not compile here.
    return {
        recordCase<RepBrief>("RepBrief", kRepJson, {"id", "username", "full_name"}),
        recordCase<CampaignHistoryEntry>("CampaignHistoryEntry", kHistoryJson,
                                         {"id", "campaign_name", "rep_name", "joined_at"}),
        recordCase<Campaign>("Campaign", kCampaignJson,
                             {"id", "name", "campaign_type", "status", "description", "budget_allocated",
                              "actual_spent", "expected_revenue", "tenant_organization", "tenant_clinic", "start_date",
                              "end_date", "total_leads", "converted_leads", "is_active", "created_at"}),
        recordCase<FieldVisitRecord>("FieldVisitRecord", kVisitJson,
                                     {"id",
                                      "lead",
                                      "rep_details",
                                      "lead_name",
                                      "lead_facility",
                                      "lead_address",
                                      "lead_gps",
                                      "visit_type",
                                      "status",
                                      "scheduled_date",
                                      "check_in_time",
                                      "check_out_time",
                                      "notes",
                                      "manager_feedback",
                                      "doctor_signature",
                                      "gps_location",
                                      "is_gps_verified",
                                      "photo_proof",
                                      "tenant_organization",
                                      "tenant_clinic",
                                      "created_at"}),
        recordCase<Lead>("Lead", kLeadJson, leadKeys),
        recordCase<AppUser>("AppUser", kUserJson,
                            {"id",
                             "username",
                             "email",
                             "role",
                             "first_name",
                             "last_name",
                             "full_name",
                             "phone_code",
                             "phone_number",
                             "city",
                             "country",
                             "profile_picture",
                             "clinic_id",
                             "clinic_name",
                             "clinic_logo",
                             "clinic_primary_color",
                             "clinic_address",
                             "clinic_facility_type",
                             "partner_organization_id",
                             "partner_name",
                             "partner_logo",
                             "doctor_bio",
                             "doctor_fee",
                             "doctor_stamp",
                             "doctor_specialty"}),
    };
}

// Each row is checked in four steps: the fixture against the key list, the fixture through the
// record, the keys of a default record, and the fixture through the record twice with a text form
// in between.
TEST(Records, WriteTheirKeysInTableOrderAndReadBackUnchanged) {
    for (const RecordCase& c : recordCases()) {
        // Adds the row's name to failures reported inside this pass of the loop, which otherwise
        // would not tell which record type broke.
        SCOPED_TRACE(c.name);
        const Json canonical = Json::parse(c.canonical);
        // An assert, because with a fixture that disagrees with the key list the checks below
        // would blame the record for it. It ends the whole test, so the rows after the bad one are
        // not run.
        ASSERT_EQ(keysOf(canonical), c.keys) << "fixture out of table order";
        const Json written = c.readWrite(canonical);
        EXPECT_EQ(written, canonical);
        // A default record must write its full key list too: unset values appear as null instead
        // of being left out, so the set of keys does not depend on the content.
        EXPECT_EQ(keysOf(c.defaults()), c.keys);
        // Through text, as a record travels to the local store and back.
        EXPECT_EQ(c.readWrite(Json::parse(written.dump())), canonical);
    }
}

// The fallbacks used while reading and the values of a default-constructed record could drift
// apart; this holds them together. The comparison is made on the written JSON, so it covers the
// fields that toJson() writes.
TEST(Records, ReadAnEmptyObjectAsTheirDefaults) {
    for (const RecordCase& c : recordCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.readWrite(Json::object()), c.defaults());
    }
}

// An empty object is a valid record made of defaults, but a list or a null in place of the object
// is an error and throws.
TEST(Records, RefuseAValueThatIsNoObject) {
    EXPECT_THROW(Lead::fromJson(Json::parse("[]")), jsonio::JsonShapeError);
    // A default-constructed Json is null, not an empty object.
    EXPECT_THROW(AppUser::fromJson(Json()), jsonio::JsonShapeError);
}

TEST(AppUserRecord, EmptyObjectDefaults) {
    const AppUser u = AppUser::fromJson(Json::object());
    EXPECT_EQ(u.id, 0);
    EXPECT_EQ(u.username, "");
    EXPECT_EQ(u.email, "");
    EXPECT_EQ(u.role, "PATIENT");
    // The full name falls back to the username first and to this text only when that is missing as
    // well.
    EXPECT_EQ(u.fullName, "Unknown User");
    EXPECT_EQ(u.phoneCode, "+967");
    // Each operand asks whether the optional holds something, so a field set to an empty string or
    // to 0 would fail here too. A failure does not say which field was set.
    EXPECT_FALSE(u.firstName || u.lastName || u.phoneNumber || u.city || u.country || u.profilePicture || u.clinicId ||
                 u.clinicName || u.clinicLogo || u.clinicPrimaryColor || u.clinicAddress || u.clinicFacilityType ||
                 u.partnerOrganizationId || u.partnerName || u.partnerLogo || u.doctorBio || u.doctorFee ||
                 u.doctorStamp || u.doctorSpecialty);
    // The const object makes [] a pure lookup that cannot add a key, so the keys asked for below
    // have to be there already.
    const Json written = u.toJson();
    EXPECT_TRUE(written["first_name"].is_null());
    EXPECT_TRUE(written["doctor_fee"].is_null());
    EXPECT_TRUE(written["id"].is_number_integer());
}

// A JSON integer and a text made of digits both give 17. Everything else in the table gives 0
// without an error: 17.0 is refused although its value is whole, and true does not count as 1.
TEST(AppUserRecord, IdReadsOnlyWholeDecimalNumbers) {
    const struct {
        const char* json;
        qint64 id;
    } cases[] = {{R"({"id": 17})", 17},    {R"({"id": "17"})", 17}, {R"({"id": 17.0})", 0},
                 {R"({"id": "17.0"})", 0}, {R"({"id": "abc"})", 0}, {R"({"id": true})", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(AppUser::fromJson(Json::parse(c.json)).id, c.id);
    }
}

// The input uses the alternate keys partner_organization and organization_name, and has no
// full_name, which is then taken from the username. The values land in the ordinary fields, with
// the number 5 turned into the text "5", and are written under the ordinary keys only.
TEST(AppUserRecord, FallbackKeysAreReadAndWrittenUnderTheirOwnKey) {
    const AppUser u = AppUser::fromJson(
        Json::parse(R"({"username": "amal", "partner_organization": 5, "organization_name": "Org"})"));
    EXPECT_EQ(u.fullName, "amal");
    EXPECT_EQ(u.partnerOrganizationId, "5");
    EXPECT_EQ(u.partnerName, "Org");
    const Json written = u.toJson();
    EXPECT_EQ(written["partner_organization_id"], "5");
    EXPECT_EQ(written["partner_name"], "Org");
    EXPECT_FALSE(written.contains("partner_organization"));
    EXPECT_FALSE(written.contains("organization_name"));
    // The second read finds the ordinary keys and needs no fallback, yet must give an equal
    // record; otherwise a stored user would change each time it was loaded.
    EXPECT_EQ(AppUser::fromJson(written), u);
}

// A number inside text is read, but text that is no number leaves the fee unset instead of 0, so
// an unreadable fee cannot pass for a free one. Campaign amounts behave differently and become
// 0.0.
TEST(AppUserRecord, DoctorFeeReadsAsARealOrNone) {
    EXPECT_EQ(AppUser::fromJson(Json::parse(R"({"doctor_fee": "150.75"})")).doctorFee, 150.75);
    EXPECT_EQ(AppUser::fromJson(Json::parse(R"({"doctor_fee": 200})")).doctorFee, 200.0);
    EXPECT_FALSE(AppUser::fromJson(Json::parse(R"({"doctor_fee": "free"})")).doctorFee);
    // The integer 200 is written back as a real, so the stored kind does not depend on how the fee
    // arrived.
    EXPECT_TRUE(AppUser::fromJson(Json::parse(R"({"doctor_fee": 200})")).toJson()["doctor_fee"].is_number_float());
}

TEST(LeadRecord, OnlyAnIdReadsWithTheDefaults) {
    const Lead l = Lead::fromJson(Json::parse(R"({"id": 9})"));
    // Lead ids are kept as text, so the number 9 becomes "9", while a user's id is an integer.
    EXPECT_EQ(l.id, "9");
    EXPECT_EQ(l.leadType, "CLINIC");
    EXPECT_EQ(l.phyName, "Unknown");
    EXPECT_EQ(l.specialtyCategory, "other");
    EXPECT_EQ(l.classification, "C");
    EXPECT_EQ(l.pipelineStage, "new");
    EXPECT_EQ(l.leadScore, 0);
    EXPECT_EQ(l.targetTotal, 0);
    for (const qint64 target : l.monthlyTargets) EXPECT_EQ(target, 0);
    EXPECT_FALSE(l.campaign);
    EXPECT_FALSE(l.campaignDetails);
    EXPECT_TRUE(l.activities.empty());
    EXPECT_TRUE(l.campaignHistory.empty());
}

// Digits inside text are read as numbers, but the same leniency does not reach booleans, and an
// empty text counts as no value.
TEST(LeadRecord, LenientScalars) {
    const Lead l = Lead::fromJson(Json::parse(
        R"({"campaign": "12", "lead_score": "75", "is_converted": "true", "target_mar": "4", "country": ""})"));
    EXPECT_EQ(l.campaign, 12);
    EXPECT_EQ(l.leadScore, 75);
    // The text "true" is not the boolean true, so the flag keeps its default.
    EXPECT_FALSE(l.isConverted);
    // Months are indexed from January at 0, so target_mar lands at index 2.
    EXPECT_EQ(l.monthlyTargets[2], 4);
    // An empty text leaves the optional unset; it must not turn into a country numbered 0.
    EXPECT_FALSE(l.country);
    EXPECT_FALSE(Lead::fromJson(Json::parse(R"({"campaign": ""})")).campaign);
}

TEST(LeadRecord, NestedValuesOfTheWrongShapeFail) {
    // One bad element fails the whole lead instead of being dropped: the second history list has a
    // good entry before the "x". The last case fails two levels down, in the rep of a visit inside
    // the lead.
    const char* const failing[] = {
        R"({"activities": "none"})",
        R"({"activities": {}})",
        R"({"activities": [1]})",
        R"({"campaign_history": [{"id": 1}, "x"]})",
        R"({"campaign_details": "12"})",
        R"({"assigned_rep_details": 7})",
        R"({"activities": [{"rep_details": "rep7"}]})",
    };
    for (const char* json : failing) {
        SCOPED_TRACE(json);
        EXPECT_THROW(Lead::fromJson(Json::parse(json)), jsonio::JsonShapeError);
    }
    // Null is accepted where a wrong shape is not: a null list reads as an empty list, and a null
    // object as no object.
    const Lead l = Lead::fromJson(Json::parse(
        R"({"activities": null, "campaign_history": [], "campaign_details": null, "assigned_rep_details": null})"));
    EXPECT_TRUE(l.activities.empty());
    EXPECT_FALSE(l.campaignDetails);
    EXPECT_FALSE(l.assignedRep);
}

// A null "rep_details" counts as absent, so the object under "rep" is read in its place, with the
// usual leniency: the text "3" becomes the id 3, and the username fills in for the full name.
TEST(FieldVisitRecordRecord, RepFallsBackToAnObjectUnderRep) {
    const FieldVisitRecord v =
        FieldVisitRecord::fromJson(Json::parse(R"({"rep_details": null, "rep": {"id": "3", "username": "omar"}})"));
    // An assert, since the lines below dereference the optional.
    ASSERT_TRUE(v.rep);
    EXPECT_EQ(v.rep->id, 3);
    EXPECT_EQ(v.rep->fullName, "omar");
    const Json written = v.toJson();
    EXPECT_EQ(written["rep_details"]["username"], "omar");
    EXPECT_FALSE(written.contains("rep"));

    // Text under "rep" is ignored, whereas text under "rep_details" makes the reading throw.
    EXPECT_FALSE(FieldVisitRecord::fromJson(Json::parse(R"({"rep": "omar"})")).rep);
    // A present "rep_details" wins over "rep".
    const FieldVisitRecord both =
        FieldVisitRecord::fromJson(Json::parse(R"({"rep_details": {"id": 1}, "rep": {"id": 2}})"));
    EXPECT_EQ(both.rep->id, 1);
    // With neither a full name nor a username, a rep gets the same placeholder as a user.
    EXPECT_EQ(both.rep->fullName, "Unknown User");
}

// The alternate key tenant_supplier feeds the organization field, the number 8 becoming "8", and
// is not written back under its old name.
TEST(CampaignRecord, TenantSupplierAndLenientAmounts) {
    const Campaign c = Campaign::fromJson(
        Json::parse(R"({"tenant_supplier": 8, "budget_allocated": "2500.75", "actual_spent": "n/a"})"));
    EXPECT_EQ(c.tenantOrganization, "8");
    EXPECT_EQ(c.budgetAllocated, 2500.75);
    // An unreadable amount becomes 0.0 and does not fail the campaign.
    EXPECT_EQ(c.actualSpent, 0.0);
    const Json written = c.toJson();
    EXPECT_EQ(written["tenant_organization"], "8");
    EXPECT_FALSE(written.contains("tenant_supplier"));
    EXPECT_TRUE(written["budget_allocated"].is_number_float());
}

// A null campaign_name and a missing rep_name are treated alike: both get their fallback text.
TEST(CampaignHistoryEntryRecord, NamesDefault) {
    const CampaignHistoryEntry e = CampaignHistoryEntry::fromJson(Json::parse(R"({"id": 1, "campaign_name": null})"));
    EXPECT_EQ(e.campaignName, "Default Campaign");
    EXPECT_EQ(e.repName, "Pool / Unassigned");
}

}  // namespace
