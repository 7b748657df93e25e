/*
 * Converts one referring doctor between JSON and a record, as a row in the hospital, laboratory,
 * pharmacy and radiology dashboards.
 */
#include "features/partners/data/referral_doctor.h"

#include "features/partners/data/partner_record_readers.h"

ReferralDoctor ReferralDoctor::fromJson(const jsonio::Json& json) {
    using namespace partner_io;
    ReferralDoctor doctor;
    doctor.doctorId = integer(json, "doctor_id");
    doctor.doctorName = text(json, "doctor_name", doctor.doctorName);
    doctor.specialty = text(json, "specialty", doctor.specialty);
    doctor.clinicName = text(json, "clinic_name", doctor.clinicName);
    doctor.totalReferrals = integer(json, "total_referrals");
    doctor.totalRevenue = real(json, "total_revenue");
    doctor.phone = text(json, "phone");
    // A missing flag reads as false, but a value that is not a boolean throws. The lead id below
    // is read whatever the flag says.
    doctor.isCrmTarget = flag(json, "is_crm_target");
    doctor.crmLeadId = text(json, "crm_lead_id");
    return doctor;
}

// The using line is needed: without it, toJson(doctorName) would find this member function first,
// which takes no argument, and would not compile.
jsonio::Json ReferralDoctor::toJson() const {
    using jsonio::toJson;
    return {{"doctor_id", doctorId},
            {"doctor_name", toJson(doctorName)},
            {"specialty", toJson(specialty)},
            {"clinic_name", toJson(clinicName)},
            {"total_referrals", totalReferrals},
            {"total_revenue", totalRevenue},
            {"phone", toJson(phone)},
            {"is_crm_target", isCrmTarget},
            {"crm_lead_id", toJson(crmLeadId)}};
}
