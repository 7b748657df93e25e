/*
 * Converts an imaging centre's order, scan and referral figures between reply JSON and a record.
 * Two parts stay raw JSON, the modality breakdown as an object and the referring specialties as a
 * list, and the other lists become typed rows. Counts that do not read become 0, while a wrong
 * kind under a list or object key throws before a record is returned.
 */
#include "features/partners/data/radiology_dashboard.h"

#include "features/partners/data/partner_record_readers.h"

RadiologyDashboard RadiologyDashboard::fromJson(const jsonio::Json& json) {
    using namespace partner_io;
    RadiologyDashboard r;
    r.tenantId = text(json, "tenant_id");
    r.tenantName = text(json, "tenant_name", r.tenantName);
    r.partnerType = text(json, "partner_type", r.partnerType);
    r.totalImagingOrdersReceived = integer(json, "total_imaging_orders_received");
    r.completedScansCount = integer(json, "completed_scans_count");
    r.pacsDicomLinksGenerated = integer(json, "pacs_dicom_links_generated");
    // This key must hold an object and the next one a list. Swapping the two readers would make a
    // well-formed reply throw.
    r.modalityBreakdown = object(json, "modality_breakdown");
    r.topReferringSpecialties = objectList(json, "top_referring_specialties");
    r.topReferringDoctors = records<ReferralDoctor>(json, "top_referring_doctors");
    r.topReferringClinics = records<ReferringClinic>(json, "top_referring_clinics");
    r.crmLeadsCount = integer(json, "crm_leads_count");
    r.recentTargetLeads = records<TargetLeadSummary>(json, "recent_target_leads");
    r.monthlyScansTrends = records<MonthlyTrendPoint>(json, "monthly_scans_trends");
    return r;
}

jsonio::Json RadiologyDashboard::toJson() const {
    // The raw parts are already JSON and go in as they are; vectors of records need recordsToJson,
    // and texts need jsonio::toJson.
    return {{"tenant_id", jsonio::toJson(tenantId)},
            {"tenant_name", jsonio::toJson(tenantName)},
            {"partner_type", jsonio::toJson(partnerType)},
            {"total_imaging_orders_received", totalImagingOrdersReceived},
            {"completed_scans_count", completedScansCount},
            {"pacs_dicom_links_generated", pacsDicomLinksGenerated},
            {"modality_breakdown", modalityBreakdown},
            {"top_referring_specialties", topReferringSpecialties},
            {"top_referring_doctors", jsonio::recordsToJson(topReferringDoctors)},
            {"top_referring_clinics", jsonio::recordsToJson(topReferringClinics)},
            {"crm_leads_count", crmLeadsCount},
            {"recent_target_leads", jsonio::recordsToJson(recentTargetLeads)},
            {"monthly_scans_trends", jsonio::recordsToJson(monthlyScansTrends)}};
}
