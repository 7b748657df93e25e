/*
 * Converts a facility's adoption figures from JSON to a record and back under the same keys.
 * Reading starts from a default record and overwrites it member by member, so the starting values
 * live in the struct. Counts go through the dossier's lenient integer reader, while the active
 * flag is read strictly and can stop the whole conversion.
 */
#include "features/supervision/data/adoption_metrics.h"

#include "core/models/json_io.h"
#include "features/supervision/data/dossier_fields.h"

AdoptionMetrics AdoptionMetrics::fromJson(const Json& json) {
    jsonio::requireObject(json, "adoption");
    AdoptionMetrics metrics;
    metrics.isActiveFacility = jsonio::strictFlag(json, "is_active_facility");
    metrics.totalPatients = dossierInteger(json, "total_patients");
    metrics.totalAppointments = dossierInteger(json, "total_appointments");
    metrics.monthlyAppointments = dossierInteger(json, "monthly_appointments");
    metrics.totalRxWritten = dossierInteger(json, "total_rx_written");
    metrics.monthlyRxWritten = dossierInteger(json, "monthly_rx_written");
    metrics.totalLabs = dossierInteger(json, "total_labs");
    metrics.totalRads = dossierInteger(json, "total_rads");
    metrics.totalLabsRad = dossierInteger(json, "total_labs_rad");
    // The billed amount may have a fraction, which the integer reader would turn into 0.
    metrics.totalBilledYer = jsonio::real(json, "total_billed_yer");
    metrics.lastActivityDate = jsonio::optText(json, "last_activity_date");
    metrics.adoptionScore = dossierInteger(json, "adoption_score");
    // The record's own initial text is passed as the fallback, so "INACTIVE" is written in one
    // place.
    metrics.adoptionGrade = jsonio::text(json, "adoption_grade", metrics.adoptionGrade);
    return metrics;
}

// Keys must stay in step with those read above; the ordered JSON type keeps them in the order
// listed here.
AdoptionMetrics::Json AdoptionMetrics::toJson() const {
    return Json{{"is_active_facility", isActiveFacility},
                {"total_patients", totalPatients},
                {"total_appointments", totalAppointments},
                {"monthly_appointments", monthlyAppointments},
                {"total_rx_written", totalRxWritten},
                {"monthly_rx_written", monthlyRxWritten},
                {"total_labs", totalLabs},
                {"total_rads", totalRads},
                {"total_labs_rad", totalLabsRad},
                {"total_billed_yer", totalBilledYer},
                {"last_activity_date", jsonio::toJson(lastActivityDate)},
                {"adoption_score", adoptionScore},
                {"adoption_grade", jsonio::toJson(adoptionGrade)}};
}
