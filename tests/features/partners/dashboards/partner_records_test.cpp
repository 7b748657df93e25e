/*
 * Checks how partner dashboard records are read from JSON and written back, with no service or
 * widget involved. Each test hands literal JSON to a record's static fromJson and looks at the
 * fields, at the exception, or at what toJson gives. Together they fix a split in leniency: a
 * number or text that does not fit falls back to a default, while a flag, list or object of the
 * wrong kind throws and no record results. The last test then pins the written form, including key
 * order, which is why the JSON type used here is the ordered one.
 */
#include "features/partners/data/aggregator_dashboard.h"
#include "features/partners/data/doctor_dashboard.h"
#include "features/partners/data/hospital_dashboard.h"
#include "features/partners/data/laboratory_dashboard.h"
#include "features/partners/data/pharmacy_dashboard.h"
#include "features/partners/data/radiology_dashboard.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// Steps with an explicit iterator because the key is only reachable through it.key(). The keys
// come out in the object's own order, which ordered_json keeps as inserted, so comparing two
// results checks order as well as presence.
std::vector<std::string> recordKeys(const Json& json) {
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
    return keys;
}

// Both numeric readers get the same token, so each row shows where they part: "12.5" is 0 for the
// count but 12.5 for the rate. A value that cannot be read gives the default and never an
// exception here.
TEST(PartnerRecords, CountsAmountsAndTextsReadThroughTheirTextForm) {
    struct Case {
        const char* sent;
        qint64 integer;
        double real;
    };
    // An integer must be whole digits in its text form; a real reads any decimal number.
    for (const Case& c : std::vector<Case>{{"12", 12, 12.0},
                                           {"\"12\"", 12, 12.0},
                                           {"12.5", 0, 12.5},
                                           {"\"12.5\"", 0, 12.5},
                                           {"\"3.0\"", 0, 3.0},
                                           {"40.0", 0, 40.0},
                                           {"\"1,250\"", 0, 0.0},
                                           {"\"abc\"", 0, 0.0},
                                           {"null", 0, 0.0}}) {
        // The token is spliced in as raw JSON, so a row with inner quotes becomes a JSON string
        // and one without stays a number. For the row 40.0 the document holds a float whose text
        // is "40.0"; that is not whole digits, so the count is 0 although the value is whole.
        const Json data = Json::parse(std::string(R"({"total_admissions_count": )") + c.sent +
                                      R"(, "occupancy_rate_percentage": )" + c.sent + "}");
        const HospitalDashboard hospital = HospitalDashboard::fromJson(data);
        EXPECT_EQ(hospital.totalAdmissionsCount, c.integer) << c.sent;
        EXPECT_DOUBLE_EQ(hospital.occupancyRatePercentage, c.real) << c.sent;
    }

    // Keys whose default is not zero keep it also when the value does not parse.
    for (const char* year : {R"({})", R"({"year": "abc"})", R"({"year": 2026.5})"}) {
        // The default year is 2026, so a fractional or unreadable year must end up there and not
        // at 0.
        EXPECT_EQ(MonthlyTrendPoint::fromJson(Json::parse(year)).year, 2026) << year;
    }
    // A year other than the default shows that a text of digits is really parsed; with "2026" the
    // fallback would pass as well.
    EXPECT_EQ(MonthlyTrendPoint::fromJson(Json::parse(R"({"year": "2025"})")).year, 2025);
    for (const char* rating : {R"({})", R"({"average_rating": null})", R"({"average_rating": "great"})"}) {
        EXPECT_DOUBLE_EQ(DoctorDashboard::fromJson(Json::parse(rating)).averageRating, 5.0) << rating;
    }
    // Differs from the default of 5.0 on purpose, so the fallback cannot satisfy it.
    EXPECT_DOUBLE_EQ(DoctorDashboard::fromJson(Json::parse(R"({"average_rating": "4.5"})")).averageRating, 4.5);

    // Texts: a number reads as its text, null gives the default, an empty text stays empty.
    const ReferralDoctor doctor = ReferralDoctor::fromJson(Json::parse(R"({"crm_lead_id": 77, "doctor_name": null})"));
    // The id was sent as the number 77 and is held as text, so ids sent as numbers and ids sent as
    // texts compare alike.
    EXPECT_EQ(doctor.crmLeadId, "77");
    EXPECT_EQ(doctor.doctorName, "Doctor");
    // An empty name is a value the sender gave, so it must not be replaced by the default title;
    // only the null in the next check is.
    EXPECT_EQ(LaboratoryDashboard::fromJson(Json::parse(R"({"tenant_name": ""})")).tenantName, "");
    EXPECT_EQ(LaboratoryDashboard::fromJson(Json::parse(R"({"tenant_name": null})")).tenantName,
              "Diagnostic Laboratory");
    const TargetLeadSummary lead = TargetLeadSummary::fromJson(Json::object());
    EXPECT_EQ(lead.phyName, "Unknown");
    EXPECT_EQ(lead.classificationDisplay, "Class C");
    // A date has no default text: absence stays visible as an empty optional.
    EXPECT_FALSE(lead.nextFollowUpDate.has_value());
}

TEST(PartnerRecords, FlagsListsAndObjectsOfTheWrongKindFailTheWholeRecord) {
    struct Case {
        const char* what;
        // The read is kept as a callable and not run while the table is built, so that its
        // exception is raised inside EXPECT_THROW.
        std::function<void()> read;
    };
    // Each helper returns a second lambda that holds only the pointer. That works because the
    // arguments are string literals, which live as long as the program; a temporary string's
    // c_str() would dangle by the time the case runs.
    const auto hospital = [](const char* json) { return [json] { HospitalDashboard::fromJson(Json::parse(json)); }; };
    const auto doctor = [](const char* json) { return [json] { DoctorDashboard::fromJson(Json::parse(json)); }; };
    const auto lab = [](const char* json) { return [json] { LaboratoryDashboard::fromJson(Json::parse(json)); }; };
    const auto radiology = [](const char* json) { return [json] { RadiologyDashboard::fromJson(Json::parse(json)); }; };
    // Errors inside nested entries must travel up to the outer fromJson. In the lab row with a
    // good category followed by 3, the good entry does not rescue the record: the whole dashboard
    // is refused instead of the list being shortened to one item.
    for (const Case& c : std::vector<Case>{
             {"flag as text", hospital(R"({"top_external_referral_doctors": [{"is_crm_target": "true"}]})")},
             {"flag as number", hospital(R"({"top_external_referral_doctors": [{"is_crm_target": 1}]})")},
             {"texts in a list of objects", hospital(R"({"department_volumes": ["Surgery"]})")},
             {"a record list as an object", hospital(R"({"recent_target_leads": {"id": "1"}})")},
             {"object as a list", doctor(R"({"rating_breakdown": [5, 4]})")},
             {"breakdown as a list", radiology(R"({"modality_breakdown": [["ct", 12]]})")},
             {"unshown list of the wrong kind", radiology(R"({"top_referring_specialties": "none"})")},
             {"a category that is no object", lab(R"({"top_test_categories": [{"category": "CBC"}, 3]})")},
             {"unshown trend of the wrong kind", lab(R"({"monthly_orders_trends": [1, 2]})")},
             {"unshown clinics of the wrong kind", lab(R"({"top_referring_clinics": "x"})")},
         }) {
        // The exact exception type matters: a parse error from a malformed literal would not count
        // as a pass.
        EXPECT_THROW(c.read(), jsonio::JsonShapeError) << c.what;
    }
    // Absent and null stand for empty.
    EXPECT_NO_THROW(RadiologyDashboard::fromJson(
        Json::parse(R"({"modality_breakdown": null, "top_referring_specialties": [{"a": 1}]})")));
    // A missing flag reads as false, whereas a flag present as "true" or 1 is refused above.
    EXPECT_FALSE(ReferralDoctor::fromJson(Json::object()).isCrmTarget);
}

// Starting from an empty object makes toJson write from defaults alone, so a key that were left
// out when its value is empty or zero would show up as a missing name.
TEST(PartnerRecords, ToJsonWritesEveryKeyInTableOrderWithTheParsedKinds) {
    struct Case {
        const char* record;
        Json written;
        std::vector<std::string> keys;
    };
    // The expected lists give the order as well as the names. Adding, renaming or moving a key in
    // a record needs the same change here.
    const std::vector<Case> cases{
        {"hospital",
         HospitalDashboard::fromJson(Json::object()).toJson(),
         {"clinic_id", "hospital_name", "facility_type", "total_admissions_count", "occupancy_rate_percentage",
          "surgeries_performed_count", "er_triages_total", "total_external_referrals_in", "total_referrals_completed",
          "top_external_referral_doctors", "department_volumes", "corporate_leads_count", "won_partnerships_count",
          "recent_target_leads", "monthly_admission_trends"}},
        {"aggregator",
         AggregatorDashboard::fromJson(Json::object()).toJson(),
         {"partner_id", "aggregator_name", "partner_type", "connected_clinics_count", "connected_doctors_count",
          "connected_pharmacies_count", "connected_labs_count", "total_bookings_dispatched", "confirmed_bookings_count",
          "booking_conversion_rate", "total_commission_earned_usd", "top_booking_governorates",
          "top_booked_specialties", "onboarding_leads_pipeline", "recent_target_leads", "monthly_booking_trends"}},
        {"doctor",
         DoctorDashboard::fromJson(Json::object()).toJson(),
         {"doctor_id", "doctor_name", "specialization", "clinic_name", "total_appointments_all_time",
          "appointments_this_month", "completed_consultations_count", "new_patient_acquisition_rate",
          "total_prescriptions_written", "total_lab_requests_made", "total_radiology_requests_made", "average_rating",
          "total_reviews_count", "rating_breakdown", "med_rep_visits_received_count", "recent_rep_visits",
          "monthly_patient_trends"}},
        {"laboratory",
         LaboratoryDashboard::fromJson(Json::object()).toJson(),
         {"tenant_id", "tenant_name", "partner_type", "total_lab_orders_received", "completed_tests_count",
          "pending_tests_count", "completion_rate_percentage", "estimated_testing_revenue", "top_test_categories",
          "active_ordering_doctors_count", "top_referring_doctors", "top_referring_clinics", "crm_leads_count",
          "crm_converted_count", "recent_target_leads", "monthly_orders_trends"}},
        {"pharmacy",
         PharmacyDashboard::fromJson(Json::object()).toJson(),
         {"tenant_id", "tenant_name", "partner_type", "total_prescriptions_received", "prescriptions_dispensed",
          "home_delivery_orders", "dispense_conversion_rate", "total_dispensed_revenue_yer",
          "active_b2b_contracts_count", "total_b2b_savings_est_usd", "active_prescribing_doctors_count",
          "top_referring_doctors", "top_referring_clinics", "assigned_leads_count", "won_leads_count",
          "recent_target_leads", "monthly_rx_trends"}},
        {"radiology",
         RadiologyDashboard::fromJson(Json::object()).toJson(),
         {"tenant_id", "tenant_name", "partner_type", "total_imaging_orders_received", "completed_scans_count",
          "pacs_dicom_links_generated", "modality_breakdown", "top_referring_specialties", "top_referring_doctors",
          "top_referring_clinics", "crm_leads_count", "recent_target_leads", "monthly_scans_trends"}},
        {"trend point", MonthlyTrendPoint::fromJson(Json::object()).toJson(), {"month", "year", "volume", "revenue"}},
        {"target lead",
         TargetLeadSummary::fromJson(Json::object()).toJson(),
         {"id", "facility_name", "phy_name", "phone_number", "lead_type", "classification", "classification_display",
          "pipeline_stage", "pipeline_stage_display", "lead_score", "next_follow_up_date"}},
        {"referral doctor",
         ReferralDoctor::fromJson(Json::object()).toJson(),
         {"doctor_id", "doctor_name", "specialty", "clinic_name", "total_referrals", "total_revenue", "phone",
          "is_crm_target", "crm_lead_id"}},
        {"referring clinic",
         ReferringClinic::fromJson(Json::object()).toJson(),
         {"clinic_id", "clinic_name", "governorate", "region", "total_referrals", "total_volume_yer"}},
    };
    // Vector equality compares length, names and positions at once, so an extra key fails just as
    // a missing one does.
    for (const Case& c : cases) EXPECT_EQ(recordKeys(c.written), c.keys) << c.record;

    // Numbers that came as text go back as numbers of their kind; kept objects go back as they came.
    const Json radiology =
        RadiologyDashboard::fromJson(
            Json::parse(
                R"({"total_imaging_orders_received": "41", "modality_breakdown": {"mri": 5, "ct": "12"},
            "top_referring_doctors": [{"doctor_id": "9", "total_revenue": "100", "is_crm_target": true}]})"))
            .toJson();
    // The kind is checked apart from the value: "41" arrived as text and must leave as a JSON
    // integer.
    EXPECT_TRUE(radiology["total_imaging_orders_received"].is_number_integer());
    EXPECT_EQ(radiology["total_imaging_orders_received"], 41);
    // The order sent is mri before ct, which sorting by name would turn round.
    EXPECT_EQ(recordKeys(radiology["modality_breakdown"]), (std::vector<std::string>{"mri", "ct"}));
    // The breakdown is handed on untouched, so its "12" stays a text although the same form in a
    // count field would become a number.
    EXPECT_EQ(radiology["modality_breakdown"]["ct"], "12");
    // Refers into the radiology object, which must outlive it. Both are const, so indexing cannot
    // add a key.
    const Json& doctor = radiology["top_referring_doctors"][0];
    EXPECT_EQ(doctor["doctor_id"], 9);
    // The text "100" belongs to a real field and is written as a float, not as the integer 100.
    EXPECT_TRUE(doctor["total_revenue"].is_number_float());
    EXPECT_EQ(doctor["is_crm_target"], true);
    // An empty date is written as null; that its key is present at all is covered by the target
    // lead's key list above.
    EXPECT_TRUE(TargetLeadSummary::fromJson(Json::object()).toJson()["next_follow_up_date"].is_null());
}

}  // namespace
