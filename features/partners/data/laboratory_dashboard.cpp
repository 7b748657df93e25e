/*
 * Converts a laboratory's order, revenue and referral figures between reply JSON and a record.
 * Doctors, clinics, target leads and months are read into typed rows, and test categories are kept
 * as the reply sent them. The reader functions decide how strict each key is: a count that does
 * not read becomes 0, but a list of the wrong kind stops the conversion.
 */
#include "features/partners/data/laboratory_dashboard.h"

#include "features/partners/data/partner_record_readers.h"

LaboratoryDashboard LaboratoryDashboard::fromJson(const jsonio::Json& json) {
    using namespace partner_io;
    LaboratoryDashboard r;
    r.tenantId = text(json, "tenant_id");
    // The fallback is read from the fresh record before the assignment replaces it, so r must
    // still hold its initial values at this point.
    r.tenantName = text(json, "tenant_name", r.tenantName);
    r.partnerType = text(json, "partner_type", r.partnerType);
    r.totalLabOrdersReceived = integer(json, "total_lab_orders_received");
    r.completedTestsCount = integer(json, "completed_tests_count");
    r.pendingTestsCount = integer(json, "pending_tests_count");
    // The rate comes from its own key and is not worked out from the counts above: 8 completed and
    // 2 pending without this key give 0.0, not 80.
    r.completionRatePercentage = real(json, "completion_rate_percentage");
    r.estimatedTestingRevenue = real(json, "estimated_testing_revenue");
    r.topTestCategories = objectList(json, "top_test_categories");
    r.activeOrderingDoctorsCount = integer(json, "active_ordering_doctors_count");
    r.topReferringDoctors = records<ReferralDoctor>(json, "top_referring_doctors");
    r.topReferringClinics = records<ReferringClinic>(json, "top_referring_clinics");
    r.crmLeadsCount = integer(json, "crm_leads_count");
    r.crmConvertedCount = integer(json, "crm_converted_count");
    r.recentTargetLeads = records<TargetLeadSummary>(json, "recent_target_leads");
    r.monthlyOrdersTrends = records<MonthlyTrendPoint>(json, "monthly_orders_trends");
    return r;
}

// Writes the full set of keys even when the reply lacked some, so a record read without
// "tenant_name" is written with "Diagnostic Laboratory".
jsonio::Json LaboratoryDashboard::toJson() const {
    return {{"tenant_id", jsonio::toJson(tenantId)},
            {"tenant_name", jsonio::toJson(tenantName)},
            {"partner_type", jsonio::toJson(partnerType)},
            {"total_lab_orders_received", totalLabOrdersReceived},
            {"completed_tests_count", completedTestsCount},
            {"pending_tests_count", pendingTestsCount},
            {"completion_rate_percentage", completionRatePercentage},
            {"estimated_testing_revenue", estimatedTestingRevenue},
            {"top_test_categories", topTestCategories},
            {"active_ordering_doctors_count", activeOrderingDoctorsCount},
            {"top_referring_doctors", jsonio::recordsToJson(topReferringDoctors)},
            {"top_referring_clinics", jsonio::recordsToJson(topReferringClinics)},
            {"crm_leads_count", crmLeadsCount},
            {"crm_converted_count", crmConvertedCount},
            {"recent_target_leads", jsonio::recordsToJson(recentTargetLeads)},
            {"monthly_orders_trends", jsonio::recordsToJson(monthlyOrdersTrends)}};
}
