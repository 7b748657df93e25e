/*
 * Serves sample dashboard figures for six kinds of partner facility through one GET route. The
 * handler first resolves the account behind the request, then lets the type in the path pick a
 * builder, and the JSON object that comes back goes out in the backend's envelope. Builders take
 * names and ids from the account where it has them, and the doctor one also looks at the role. The
 * other figures are constants or come from shared helpers for referring doctors, referring
 * clinics, target leads and monthly trends. Those helpers depend only on their arguments, so
 * nothing is stored between requests.
 */
#include "tools/dev-backend/partners_routes.h"

#include "tools/dev-backend/dev_backend.h"

#include <QDate>

#include <string>

using nlohmann::ordered_json;

namespace {

// The helpers index these pools with a fixed modulus: 10 names, 8 specialties, 6 clinics and 6
// governorates. Changing a pool's length means changing each matching modulus below, since a
// shorter pool would be read past its end and the extra entries of a longer one would not be
// reached.
const char* const kPartnerDoctorNames[] = {
    "Dr. Amin Al-Sabri",  "Dr. Hana Al-Kibsi",   "Dr. Walid Noman",    "Dr. Ruqaya Saif",    "Dr. Fuad Al-Ansi",
    "Dr. Maha Bin Break", "Dr. Saeed Al-Junaid", "Dr. Asma Al-Hakimi", "Dr. Jamal Ba-Salem", "Dr. Noor Al-Shami"};
const char* const kPartnerSpecialties[] = {
    "Cardiology",      "Orthopedics", "Internal Medicine", "Pediatrics", "Obstetrics & Gynecology", "Neurology",
    "General Surgery", "Urology"};
const char* const kPartnerClinics[] = {"Al-Noor Clinic",    "Saba Medical Center", "Aden Family Clinic",
                                       "Taiz Heart Clinic", "Al-Amal Polyclinic",  "Hadramawt Care"};
const char* const kPartnerGovernorates[] = {"Sana'a", "Aden", "Taiz", "Ibb", "Hadramawt", "Hodeidah"};

std::string partnerText(const QString& value) { return value.toStdString(); }

// The partner name wins over the clinic name, and the fallback serves accounts that have neither.
// The tests ask whether a name is set, not what it holds, so a name that is set but empty is
// returned as it is.
std::string partnerOrganisation(const DevAccount& account, const char* fallback) {
    if (account.partnerName) return partnerText(*account.partnerName);
    if (account.clinicName) return partnerText(*account.clinicName);
    return fallback;
}

// Referring doctors; some are leads of the seeded pipeline ("1001" upwards), one is a target not yet entered.
ordered_json partnerReferralDoctors(int count, int scale) {
    ordered_json doctors = ordered_json::array();
    for (int i = 0; i < count; ++i) {
        // Every third doctor is a lead: i = 0, 3 and 6 give the ids 1001, 1004 and 1007. Index 4
        // is not a multiple of three, so it adds the case of a target whose lead id is empty.
        const bool hasLead = i % 3 == 0;
        const bool targetWithoutLead = i == 4;
        // The factor count - i runs the list from busiest to quietest, and (i * 7) % 5 adds a bump
        // of 0 to 4. With count 8 and scale 6 the totals start 48, 44, 40, 31. The bump rises by
        // at most 2 between rows, so a scale of 3 or more keeps the totals strictly falling.
        // Revenue leaves the bump out: the first row gives 48 * 1250.5 = 60024. Names repeat after
        // ten, so index 10 becomes "Dr. Amin Al-Sabri 2".
        doctors.push_back(
            {{"doctor_id", 501 + i},
             {"doctor_name", kPartnerDoctorNames[i % 10] + (i >= 10 ? " " + std::to_string(i / 10 + 1) : "")},
             {"specialty", kPartnerSpecialties[i % 8]},
             {"clinic_name", kPartnerClinics[i % 6]},
             {"total_referrals", scale * (count - i) + (i * 7) % 5},
             {"total_revenue", (scale * (count - i)) * 1250.5},
             {"phone", i == 2 ? "" : "+96777" + std::to_string(2100000 + i * 4111)},
             {"is_crm_target", hasLead || targetWithoutLead},
             {"crm_lead_id", hasLead ? std::to_string(1001 + i) : ""}});
    }
    return doctors;
}

// Both figures fall in a straight line: the fifth clinic has 48 - 24 = 24 referrals and a volume
// of 380000 - 164000 = 216000. Names repeat from the seventh clinic and referrals turn negative
// from the tenth, so the count has to stay small; the builders ask for 3 to 5.
ordered_json partnerReferringClinics(int count) {
    ordered_json clinics = ordered_json::array();
    for (int i = 0; i < count; ++i) {
        clinics.push_back({{"clinic_id", "clinic-" + std::to_string(61 + i)},
                           {"clinic_name", kPartnerClinics[i % 6]},
                           {"governorate", kPartnerGovernorates[i % 6]},
                           {"region", i % 2 ? "Old City" : "Al-Tahrir"},
                           {"total_referrals", 48 - i * 6},
                           {"total_volume_yer", 380000.0 - i * 41000}});
    }
    return clinics;
}

// Target leads of the seeded pipeline; the fourth has lost its id and the sixth its facility name.
ordered_json partnerTargetLeads(int count) {
    static const char* const stages[][2] = {
        {"new", "New"}, {"contacted", "Contacted"}, {"negotiating", "Negotiating"}, {"won", "Won"}};
    ordered_json leads = ordered_json::array();
    for (int i = 0; i < count; ++i) {
        ordered_json lead;
        // The key is left out altogether, not set to null, so a reader has to cope with a lead
        // that has no id field. The other ids rise by two: 1002, 1004, 1006, then 1010 for the
        // fifth lead.
        if (i != 3) lead["id"] = std::to_string(1002 + i * 2);
        lead["facility_name"] = i == 5 ? "" : std::string(kPartnerClinics[(i + 1) % 6]);
        lead["phy_name"] = kPartnerDoctorNames[(i + 3) % 10];
        lead["phone_number"] = "+96773" + std::to_string(3300000 + i * 977);
        lead["lead_type"] = i % 2 ? "HOSPITAL" : "CLINIC";
        // A bare char would be stored in the JSON as a number, so the letter is wrapped in a
        // one-character string.
        lead["classification"] = std::string(1, "ABC"[i % 3]);
        lead["classification_display"] = std::string("Class ") + "ABC"[i % 3];
        lead["pipeline_stage"] = stages[i % 4][0];
        lead["pipeline_stage_display"] = stages[i % 4][1];
        lead["lead_score"] = 90 - i * 9;
        // The index serves as the last digit of the day, so even rows get 2026-12-20, 2026-12-22
        // and so on, while odd rows get null. This works up to i = 9; the longest list asked for
        // here has 7 leads and ends at 2026-12-26.
        lead["next_follow_up_date"] = i % 2 ? ordered_json(nullptr) : ordered_json("2026-12-2" + std::to_string(i));
        leads.push_back(std::move(lead));
    }
    return leads;
}

// Six months that grow by an eighth of the base each, in integer arithmetic. The product i * base
// is formed before the division, so rounding does not pile up: base 180 gives 180, 202, 225, 247,
// 270, 292. Revenue repeats the same integer expression and so stays exactly 1500 per unit of
// volume, for example 202 * 1500 = 303000.
ordered_json partnerTrend(int base) {
    static const char* const months[] = {"Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    ordered_json trend = ordered_json::array();
    for (int i = 0; i < 6; ++i) {
        trend.push_back({{"month", months[i]},
                         {"year", 2026},
                         {"volume", base + i * base / 8},
                         {"revenue", (base + i * base / 8) * 1500.0}});
    }
    return trend;
}

// An account without a clinic id still gets a usable one, "hosp-12". The departments are sent in
// the order of the table, which is written from the largest count to the smallest.
ordered_json hospitalFigures(const DevAccount& account) {
    ordered_json departments = ordered_json::array();
    const std::pair<const char*, int> volumes[] = {{"Emergency", 412},  {"Internal Medicine", 268}, {"Surgery", 197},
                                                   {"Pediatrics", 154}, {"Obstetrics", 121},        {"Cardiology", 88}};
    for (const auto& [name, count] : volumes) departments.push_back({{"department", name}, {"patient_count", count}});
    return {{"clinic_id", account.clinicId ? partnerText(*account.clinicId) : "hosp-12"},
            {"hospital_name", partnerOrganisation(account, "Hospital Center")},
            {"facility_type", "hospital"},
            {"total_admissions_count", 1250},
            {"occupancy_rate_percentage", 78.5},
            {"surgeries_performed_count", 342},
            {"er_triages_total", 2890},
            {"total_external_referrals_in", 476},
            {"total_referrals_completed", 401},
            {"top_external_referral_doctors", partnerReferralDoctors(8, 6)},
            {"department_volumes", departments},
            {"corporate_leads_count", 14},
            {"won_partnerships_count", 5},
            {"recent_target_leads", partnerTargetLeads(3)},
            {"monthly_admission_trends", partnerTrend(180)}};
}

// Some totals are tied together and need changing as a set. The governorate bookings add up to the
// 4268 dispatched, and 3511 confirmed of 4268 gives the 82.3 percent conversion rate. The
// specialties add up to 4065 only, as they are a top list and not a full split.
ordered_json aggregatorFigures(const DevAccount& account) {
    ordered_json governorates = ordered_json::array();
    const std::pair<const char*, int> byGovernorate[] = {
        {"Sana'a", 1840}, {"Aden", 960}, {"Taiz", 712}, {"Ibb", 455}, {"Hadramawt", 301}};
    for (const auto& [name, count] : byGovernorate)
        governorates.push_back({{"governorate", name}, {"bookings", count}});
    ordered_json specialties = ordered_json::array();
    const std::pair<const char*, int> bySpecialty[] = {{"Pediatrics", 1210}, {"Obstetrics & Gynecology", 980},
                                                       {"Dermatology", 640}, {"Cardiology", 512},
                                                       {"Dentistry", 433},   {"Ophthalmology", 290}};
    for (const auto& [name, count] : bySpecialty) specialties.push_back({{"specialty", name}, {"bookings", count}});
    return {
        {"partner_id", account.partnerOrganizationId ? partnerText(*account.partnerOrganizationId) : ""},
        {"aggregator_name", partnerOrganisation(account, "Aggregator Platform")},
        {"partner_type", "aggregator"},
        {"connected_clinics_count", 86},
        {"connected_doctors_count", 214},
        {"connected_pharmacies_count", 39},
        {"connected_labs_count", 17},
        {"total_bookings_dispatched", 4268},
        {"confirmed_bookings_count", 3511},
        {"booking_conversion_rate", 82.3},
        {"total_commission_earned_usd", 18734.5},
        {"top_booking_governorates", governorates},
        {"top_booked_specialties", specialties},
        {"onboarding_leads_pipeline", ordered_json::array({{{"facility", "Al-Noor Clinic"}, {"stage", "contacted"}}})},
        {"recent_target_leads", partnerTargetLeads(2)},
        {"monthly_booking_trends", partnerTrend(600)}};
}

// The role chooses between two sets of figures: SURGEON gets fewer appointments and prescriptions,
// and any other role gets the family medicine set. The stars in the rating breakdown add up to the
// review count: 96 + 22 + 7 + 2 + 1 = 128.
ordered_json doctorFigures(const DevAccount& account) {
    static const char* const reps[] = {"Amal Saleh", "Khaled Nasser", "Reem Qasem", "Yahya Noman", "Lina Shamsan"};
    static const char* const kinds[] = {"Product detailing", "Sample drop", "Follow-up", "CME invitation",
                                        "Product detailing"};
    static const char* const statuses[] = {"completed", "completed", "planned", "completed", "cancelled"};
    ordered_json visits = ordered_json::array();
    for (int i = 0; i < 5; ++i) {
        // Visits step back three days at a time from 2026-12-15, so the fifth falls on 2026-12-03
        // and the list is newest first.
        visits.push_back({{"rep_name", reps[i]},
                          {"visit_type", kinds[i]},
                          {"date", QDate(2026, 12, 15).addDays(-3 * i).toString(Qt::ISODate).toStdString()},
                          {"status", statuses[i]}});
    }
    const bool surgeon = account.role == QLatin1String("SURGEON");
    return {{"doctor_id", account.id},
            {"doctor_name", "Dr. " + partnerText(account.fullName())},
            {"specialization", surgeon ? "General Surgery" : "Family Medicine"},
            {"clinic_name", partnerOrganisation(account, "Clinical Practice")},
            {"total_appointments_all_time", 3120},
            {"appointments_this_month", surgeon ? 64 : 187},
            {"completed_consultations_count", surgeon ? 58 : 171},
            {"new_patient_acquisition_rate", 23.5},
            {"total_prescriptions_written", surgeon ? 212 : 1436},
            {"total_lab_requests_made", 388},
            {"total_radiology_requests_made", 142},
            {"average_rating", 4.7},
            {"total_reviews_count", 128},
            {"rating_breakdown", {{"5", 96}, {"4", 22}, {"3", 7}, {"2", 2}, {"1", 1}}},
            {"med_rep_visits_received_count", 23},
            {"recent_rep_visits", visits},
            {"monthly_patient_trends", partnerTrend(150)}};
}

// Completed and pending tests add up to the orders received, 3361 + 481 = 3842, and 3361 / 3842
// gives the 87.5 percent rate. The count of ordering doctors matches the 30 rows requested below,
// a list long enough to run through the name pool three times.
ordered_json laboratoryFigures(const DevAccount& account) {
    ordered_json categories = ordered_json::array();
    const std::pair<const char*, int> tests[] = {
        {"CBC", 920},           {"Lipid Profile", 610}, {"HbA1c", 544},    {"Liver Function", 402},
        {"Thyroid Panel", 318}, {"Urinalysis", 297},    {"Vitamin D", 188}};
    for (const auto& [name, count] : tests) categories.push_back({{"category", name}, {"count", count}});
    return {{"tenant_id", account.partnerOrganizationId ? partnerText(*account.partnerOrganizationId) : ""},
            {"tenant_name", partnerOrganisation(account, "Diagnostic Laboratory")},
            {"partner_type", "laboratory"},
            {"total_lab_orders_received", 3842},
            {"completed_tests_count", 3361},
            {"pending_tests_count", 481},
            {"completion_rate_percentage", 87.5},
            {"estimated_testing_revenue", 9120000.0},
            {"top_test_categories", categories},
            {"active_ordering_doctors_count", 30},
            {"top_referring_doctors", partnerReferralDoctors(30, 3)},
            {"top_referring_clinics", partnerReferringClinics(5)},
            {"crm_leads_count", 22},
            {"crm_converted_count", 6},
            {"recent_target_leads", partnerTargetLeads(4)},
            {"monthly_orders_trends", partnerTrend(520)}};
}

// 1932 dispensed of 2415 received is the 80 percent rate. The seven target leads match the
// assigned count and make the only list here long enough to hold both odd rows, the lead without
// an id and the one with an empty facility name.
ordered_json pharmacyFigures(const DevAccount& account) {
    return {{"tenant_id", account.partnerOrganizationId ? partnerText(*account.partnerOrganizationId) : ""},
            {"tenant_name", partnerOrganisation(account, "Pharmacy Node")},
            {"partner_type", "pharmacy"},
            {"total_prescriptions_received", 2415},
            {"prescriptions_dispensed", 1932},
            {"home_delivery_orders", 377},
            {"dispense_conversion_rate", 80},
            {"total_dispensed_revenue_yer", 14350000.0},
            {"active_b2b_contracts_count", 6},
            {"total_b2b_savings_est_usd", 4120.0},
            {"active_prescribing_doctors_count", 41},
            {"top_referring_doctors", partnerReferralDoctors(6, 9)},
            {"top_referring_clinics", partnerReferringClinics(4)},
            {"assigned_leads_count", 7},
            {"won_leads_count", 2},
            {"recent_target_leads", partnerTargetLeads(7)},
            {"monthly_rx_trends", partnerTrend(330)}};
}

// The modalities add up to the imaging orders received: 214 + 388 + 1290 + 645 + 72 = 2609. They
// form an object keyed by modality, not a list of rows, and ordered_json keeps the keys in the
// order they are added.
ordered_json radiologyFigures(const DevAccount& account) {
    ordered_json modalities = ordered_json::object();
    modalities["mri"] = 214;
    modalities["ct"] = 388;
    modalities["x_ray"] = 1290;
    modalities["ultrasound"] = 645;
    modalities["mammography"] = 72;
    return {{"tenant_id", account.partnerOrganizationId ? partnerText(*account.partnerOrganizationId) : ""},
            {"tenant_name", partnerOrganisation(account, "Radiology Center")},
            {"partner_type", "radiology"},
            {"total_imaging_orders_received", 2609},
            {"completed_scans_count", 2477},
            {"pacs_dicom_links_generated", 1980},
            {"modality_breakdown", modalities},
            {"top_referring_specialties", ordered_json::array({{{"specialty", "Orthopedics"}, {"count", 402}},
                                                               {{"specialty", "Neurology"}, {"count", 233}}})},
            {"top_referring_doctors", partnerReferralDoctors(7, 8)},
            {"top_referring_clinics", partnerReferringClinics(3)},
            {"crm_leads_count", 11},
            {"recent_target_leads", partnerTargetLeads(3)},
            {"monthly_scans_trends", partnerTrend(420)}};
}

}  // namespace

// The handler runs later, once per request, and holds the backend by reference, so the backend has
// to outlive it.
void registerPartnersRoutes(DevBackend& backend) {
    backend.route("GET", "marketing/dashboards/:type/", [&backend](const DevRequest& request) {
        // This check comes before the type is read, so a caller without an account gets the
        // unauthorized reply even for an unknown type. The builders depend on it, since they are
        // handed the dereferenced pointer.
        const DevAccount* account = backend.requireAccount(request);
        if (!account) return DevBackend::unauthorized();
        const QString type = request.param(QStringLiteral("type"));
        ordered_json figures;
        if (type == QLatin1String("hospital")) {
            figures = hospitalFigures(*account);
        } else if (type == QLatin1String("aggregator")) {
            figures = aggregatorFigures(*account);
        } else if (type == QLatin1String("doctor")) {
            figures = doctorFigures(*account);
        } else if (type == QLatin1String("laboratory")) {
            figures = laboratoryFigures(*account);
        } else if (type == QLatin1String("pharmacy")) {
            figures = pharmacyFigures(*account);
        } else if (type == QLatin1String("radiology")) {
            figures = radiologyFigures(*account);
        } else {
            // The comparisons above are case-sensitive, so "Hospital" ends here as well. A new
            // dashboard needs both a builder and a branch.
            return DevBackend::failure(404, QStringLiteral("Unknown partner dashboard."));
        }
        return DevReply::json(200, DevBackend::envelope(std::move(figures)));
    });
}
