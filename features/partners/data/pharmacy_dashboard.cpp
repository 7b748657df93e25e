/*
 * Converts a pharmacy's prescription, delivery, contract and lead figures between reply JSON and a
 * record. Each figure is taken from its own key, so counts and rates that belong together are not
 * checked against each other. Referring doctors and clinics, target leads and monthly points
 * become typed rows, which leaves no raw JSON in this record. Both methods must name a key in the
 * same way, or a value that is written would not be found when it is read again.
 */
#include "features/partners/data/pharmacy_dashboard.h"

#include "features/partners/data/partner_record_readers.h"

PharmacyDashboard PharmacyDashboard::fromJson(const jsonio::Json& json) {
    using namespace partner_io;
    PharmacyDashboard r;
    r.tenantId = text(json, "tenant_id");
    r.tenantName = text(json, "tenant_name", r.tenantName);
    r.partnerType = text(json, "partner_type", r.partnerType);
    r.totalPrescriptionsReceived = integer(json, "total_prescriptions_received");
    r.prescriptionsDispensed = integer(json, "prescriptions_dispensed");
    r.homeDeliveryOrders = integer(json, "home_delivery_orders");
    // A missing rate gives 0.0 even when the counts are there: 40 received and 30 dispensed are
    // not turned into a rate here.
    r.dispenseConversionRate = real(json, "dispense_conversion_rate");
    // This amount and the savings two lines below carry different currency suffixes in their keys.
    // Neither is converted, so they must not be added together.
    r.totalDispensedRevenueYer = real(json, "total_dispensed_revenue_yer");
    r.activeB2bContractsCount = integer(json, "active_b2b_contracts_count");
    r.totalB2bSavingsEstUsd = real(json, "total_b2b_savings_est_usd");
    r.activePrescribingDoctorsCount = integer(json, "active_prescribing_doctors_count");
    r.topReferringDoctors = records<ReferralDoctor>(json, "top_referring_doctors");
    r.topReferringClinics = records<ReferringClinic>(json, "top_referring_clinics");
    r.assignedLeadsCount = integer(json, "assigned_leads_count");
    r.wonLeadsCount = integer(json, "won_leads_count");
    r.recentTargetLeads = records<TargetLeadSummary>(json, "recent_target_leads");
    r.monthlyRxTrends = records<MonthlyTrendPoint>(json, "monthly_rx_trends");
    return r;
}

jsonio::Json PharmacyDashboard::toJson() const {
    // The JSON type keeps insertion order, so the order of these entries is the order of the keys
    // in the output; moving a line changes the written text.
    return {{"tenant_id", jsonio::toJson(tenantId)},
            {"tenant_name", jsonio::toJson(tenantName)},
            {"partner_type", jsonio::toJson(partnerType)},
            {"total_prescriptions_received", totalPrescriptionsReceived},
            {"prescriptions_dispensed", prescriptionsDispensed},
            {"home_delivery_orders", homeDeliveryOrders},
            {"dispense_conversion_rate", dispenseConversionRate},
            {"total_dispensed_revenue_yer", totalDispensedRevenueYer},
            {"active_b2b_contracts_count", activeB2bContractsCount},
            {"total_b2b_savings_est_usd", totalB2bSavingsEstUsd},
            {"active_prescribing_doctors_count", activePrescribingDoctorsCount},
            {"top_referring_doctors", jsonio::recordsToJson(topReferringDoctors)},
            {"top_referring_clinics", jsonio::recordsToJson(topReferringClinics)},
            {"assigned_leads_count", assignedLeadsCount},
            {"won_leads_count", wonLeadsCount},
            {"recent_target_leads", jsonio::recordsToJson(recentTargetLeads)},
            {"monthly_rx_trends", jsonio::recordsToJson(monthlyRxTrends)}};
}
