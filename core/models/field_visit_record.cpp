/*
 * Reads and writes a field visit, and makes changed copies of one. Scalars are read leniently, but
 * the representative is a nested record, so a wrongly shaped "rep_details" throws and fails the
 * whole visit. Two keys can supply the representative on reading, while writing uses just one.
 */
#include "core/models/field_visit_record.h"

FieldVisitRecord FieldVisitRecord::fromJson(const jsonio::Json& json) {
    jsonio::requireObject(json, "FieldVisitRecord");
    FieldVisitRecord v;
    v.id = jsonio::integer(json, "id");
    // The id is kept as text whatever its JSON kind: 42 becomes "42" and is written back as a
    // string.
    v.lead = jsonio::text(json, "lead");
    v.rep = jsonio::optRecord<RepBrief>(json, "rep_details");
    // Tests the key and not v.rep, so "rep" is consulted exactly when "rep_details" is missing or
    // null. When both hold objects, "rep_details" wins.
    if (!jsonio::member(json, "rep_details")) {
        // The older "rep" key counts only when it holds an object.
        const jsonio::Json* legacy = jsonio::member(json, "rep");
        // The kind is checked by hand because optRecord would throw on a non-object. A bare id
        // such as "rep": 5 thus leaves the representative absent and the visit still loads.
        if (legacy && legacy->is_object()) v.rep = RepBrief::fromJson(*legacy);
    }
    v.leadName = jsonio::optText(json, "lead_name");
    v.leadFacility = jsonio::optText(json, "lead_facility");
    v.leadAddress = jsonio::optText(json, "lead_address");
    v.leadGps = jsonio::optText(json, "lead_gps");
    v.visitType = jsonio::text(json, "visit_type", v.visitType);
    v.status = jsonio::text(json, "status", v.status);
    v.scheduledDate = jsonio::text(json, "scheduled_date");
    v.checkInTime = jsonio::optText(json, "check_in_time");
    v.checkOutTime = jsonio::optText(json, "check_out_time");
    v.notes = jsonio::text(json, "notes");
    v.managerFeedback = jsonio::text(json, "manager_feedback");
    v.doctorSignature = jsonio::optText(json, "doctor_signature");
    v.gpsLocation = jsonio::optText(json, "gps_location");
    v.isGpsVerified = jsonio::flag(json, "is_gps_verified");
    v.photoProof = jsonio::optText(json, "photo_proof");
    v.tenantOrganization = jsonio::optText(json, "tenant_organization");
    v.tenantClinic = jsonio::optText(json, "tenant_clinic");
    v.createdAt = jsonio::text(json, "created_at");
    return v;
}

jsonio::Json FieldVisitRecord::toJson() const {
    jsonio::Json json = jsonio::Json::object();
    json["id"] = id;
    json["lead"] = jsonio::toJson(lead);
    json["rep_details"] = jsonio::recordToJson(rep);
    json["lead_name"] = jsonio::toJson(leadName);
    json["lead_facility"] = jsonio::toJson(leadFacility);
    json["lead_address"] = jsonio::toJson(leadAddress);
    json["lead_gps"] = jsonio::toJson(leadGps);
    json["visit_type"] = jsonio::toJson(visitType);
    json["status"] = jsonio::toJson(status);
    json["scheduled_date"] = jsonio::toJson(scheduledDate);
    json["check_in_time"] = jsonio::toJson(checkInTime);
    json["check_out_time"] = jsonio::toJson(checkOutTime);
    json["notes"] = jsonio::toJson(notes);
    json["manager_feedback"] = jsonio::toJson(managerFeedback);
    json["doctor_signature"] = jsonio::toJson(doctorSignature);
    json["gps_location"] = jsonio::toJson(gpsLocation);
    json["is_gps_verified"] = isGpsVerified;
    json["photo_proof"] = jsonio::toJson(photoProof);
    json["tenant_organization"] = jsonio::toJson(tenantOrganization);
    json["tenant_clinic"] = jsonio::toJson(tenantClinic);
    json["created_at"] = jsonio::toJson(createdAt);
    return json;
}

// Leaves this visit untouched and changes only the copy in memory. An empty text clears the
// earlier feedback.
FieldVisitRecord FieldVisitRecord::withManagerFeedback(QString feedback) const {
    FieldVisitRecord copy = *this;
    copy.managerFeedback = std::move(feedback);
    return copy;
}
