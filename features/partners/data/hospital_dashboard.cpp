/*
 * Converts a hospital's dashboard figures between reply JSON and a record. Scalars are copied as
 * the reply states them, with no total or rate worked out here. Rows with a known shape become
 * ReferralDoctor, TargetLeadSummary or MonthlyTrendPoint values, while department volumes stay raw
 * JSON. A wrong shape in a list throws, and the repository's fetch passes that on as its own kind
 * of failure.
 */
#include "features/partners/data/hospital_dashboard.h"

#include "features/partners/data/partner_record_readers.h"

HospitalDashboard HospitalDashboard::fromJson(const jsonio::Json& json) {
    using namespace partner_io;
    HospitalDashboard r;
    r.clinicId = text(json, "clinic_id");
    r.hospitalName = text(json, "hospital_name", r.hospitalName);
    r.facilityType = text(json, "facility_type", r.facilityType);
    r.totalAdmissionsCount = integer(json, "total_admissions_count");
    // The percentage is stored as sent and not limited to 0 to 100, so a reply of 104.5 stays
    // 104.5.
    r.occupancyRatePercentage = real(json, "occupancy_rate_percentage");
    r.surgeriesPerformedCount = integer(json, "surgeries_performed_count");
    r.erTriagesTotal = integer(json, "er_triages_total");
    r.totalExternalReferralsIn = integer(json, "total_external_referrals_in");
    r.totalReferralsCompleted = integer(json, "total_referrals_completed");
    r.topExternalReferralDoctors = records<ReferralDoctor>(json, "top_external_referral_doctors");
    // The rows are only checked to be objects; their own keys are neither read nor checked here,
    // so code that uses them must allow for missing ones.
    r.departmentVolumes = objectList(json, "department_volumes");
    r.corporateLeadsCount = integer(json, "corporate_leads_count");
    r.wonPartnershipsCount = integer(json, "won_partnerships_count");
    r.recentTargetLeads = records<TargetLeadSummary>(json, "recent_target_leads");
    r.monthlyAdmissionTrends = records<MonthlyTrendPoint>(json, "monthly_admission_trends");
    return r;
}

jsonio::Json HospitalDashboard::toJson() const {
    // Every entry is a pair that starts with a string, which is what makes nlohmann build an
    // object. An entry of another form would turn the whole list into an array.
    return {{"clinic_id", jsonio::toJson(clinicId)},
            {"hospital_name", jsonio::toJson(hospitalName)},
            {"facility_type", jsonio::toJson(facilityType)},
            {"total_admissions_count", totalAdmissionsCount},
            {"occupancy_rate_percentage", occupancyRatePercentage},
            {"surgeries_performed_count", surgeriesPerformedCount},
            {"er_triages_total", erTriagesTotal},
            {"total_external_referrals_in", totalExternalReferralsIn},
            {"total_referrals_completed", totalReferralsCompleted},
            {"top_external_referral_doctors", jsonio::recordsToJson(topExternalReferralDoctors)},
            {"department_volumes", departmentVolumes},
            {"corporate_leads_count", corporateLeadsCount},
            {"won_partnerships_count", wonPartnershipsCount},
            {"recent_target_leads", jsonio::recordsToJson(recentTargetLeads)},
            {"monthly_admission_trends", jsonio::recordsToJson(monthlyAdmissionTrends)}};
}
