/*
 * Turns one JSON row of a specialty drilldown into a doctor record. The object check comes first,
 * then the members are read one by one over the struct's defaults.
 */
#include "features/supervision/data/doctor_portfolio_row.h"

#include "core/models/json_io.h"

DoctorPortfolioRow DoctorPortfolioRow::fromJson(const jsonio::Json& json) {
    jsonio::requireObject(json, "doctor row");
    DoctorPortfolioRow row;
    row.leadId = jsonio::text(json, "lead_id");
    // Passing the field's current value as fallback keeps defaults such as "Doctor" in the struct
    // alone.
    row.doctorName = jsonio::text(json, "doctor_name", row.doctorName);
    row.doctorNameAr = jsonio::text(json, "doctor_name_ar");
    row.facilityName = jsonio::text(json, "facility_name", row.facilityName);
    row.phone = jsonio::text(json, "phone");
    row.governorate = jsonio::text(json, "governorate", row.governorate);
    row.region = jsonio::text(json, "region", row.region);
    // Strict on purpose of type: text such as "true" throws instead of being read as a flag.
    row.isOnboarded = jsonio::strictFlag(json, "is_onboarded");
    row.assignedRepName = jsonio::text(json, "assigned_rep_name", row.assignedRepName);
    row.totalPatients = jsonio::integer(json, "total_patients");
    row.totalPrescriptions = jsonio::integer(json, "total_prescriptions");
    row.totalLabs = jsonio::integer(json, "total_labs");
    row.totalRadiology = jsonio::integer(json, "total_radiology");
    row.repVisitsCount = jsonio::integer(json, "rep_visits_count");
    row.classification = jsonio::text(json, "classification", row.classification);
    return row;
}
