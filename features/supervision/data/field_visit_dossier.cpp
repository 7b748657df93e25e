/*
 * Parses a field visit's dossier and the prescription telemetry nested in it. Numbers go through
 * the lenient dossier reader, flags are strict, and texts either fall back to the struct's
 * defaults or stay optional. The visit reader calls the telemetry reader, so a badly typed flag
 * inside the telemetry fails the visit as well.
 */
#include "features/supervision/data/field_visit_dossier.h"

#include "core/models/json_io.h"
#include "features/supervision/data/dossier_fields.h"
#include "features/supervision/data/user_outreach_dossier.h"

RxTelemetry RxTelemetry::fromJson(const Json& json) {
    jsonio::requireObject(json, "\"rx_telemetry\"");
    RxTelemetry rx;
    rx.hasDoctorNode = jsonio::strictFlag(json, "has_doctor_node");
    rx.totalPrescriptions = dossierInteger(json, "total_prescriptions");
    rx.prescriptionsAfterVisit = dossierInteger(json, "prescriptions_after_visit");
    rx.lastPrescriptionDate = jsonio::optText(json, "last_prescription_date");
    return rx;
}

FieldVisitDossier FieldVisitDossier::fromJson(const Json& json) {
    jsonio::requireObject(json, "\"data\"");
    FieldVisitDossier visit;
    visit.id = dossierInteger(json, "id");
    // Optional fields let a caller tell an absent value from an empty one, which the plain texts
    // below cannot.
    visit.leadId = jsonio::optText(json, "lead_id");
    visit.leadName = jsonio::text(json, "lead_name", visit.leadName);
    visit.leadFacility = jsonio::text(json, "lead_facility", visit.leadFacility);
    visit.leadPhone = jsonio::text(json, "lead_phone");
    visit.leadAddress = jsonio::optText(json, "lead_address");
    visit.leadGps = jsonio::optText(json, "lead_gps");
    visit.repName = jsonio::text(json, "rep_name", visit.repName);
    visit.repPhone = jsonio::optText(json, "rep_phone");
    visit.visitType = jsonio::optText(json, "visit_type");
    // A visit without a status reads as "completed", the struct's default.
    visit.status = jsonio::text(json, "status", visit.status);
    visit.scheduledDate = jsonio::optText(json, "scheduled_date");
    visit.checkInTime = jsonio::optText(json, "check_in_time");
    visit.checkOutTime = jsonio::optText(json, "check_out_time");
    visit.durationMinutes = dossierInteger(json, "duration_minutes");
    visit.notes = jsonio::text(json, "notes");
    visit.managerFeedback = jsonio::text(json, "manager_feedback");
    visit.doctorSignatureUrl = jsonio::optText(json, "doctor_signature_url");
    visit.photoProofUrl = jsonio::optText(json, "photo_proof_url");
    visit.gpsLocation = jsonio::optText(json, "gps_location");
    visit.isGpsVerified = jsonio::strictFlag(json, "is_gps_verified");
    // Kept as raw objects, so the names and quantities inside are not checked here.
    visit.collateralsGiven = dossierObjectList(json, "collaterals_given");
    // Absent telemetry becomes a default record with zero counts and no doctor node, so readers
    // need no separate test for it.
    visit.rxTelemetry = jsonio::optRecord<RxTelemetry>(json, "rx_telemetry").value_or(RxTelemetry{});
    return visit;
}
