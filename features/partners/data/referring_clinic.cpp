/*
 * Maps a clinic record between its JSON form and ReferringClinic, with both directions using the
 * same six snake_case keys, so a renamed key has to change in both.
 */
#include "features/partners/data/referring_clinic.h"

#include "features/partners/data/partner_record_readers.h"

ReferringClinic ReferringClinic::fromJson(const jsonio::Json& json) {
    using namespace partner_io;
    ReferringClinic clinic;
    clinic.clinicId = text(json, "clinic_id");
    // The header's default name is passed as the fallback, so it is stated in one place.
    clinic.clinicName = text(json, "clinic_name", clinic.clinicName);
    clinic.governorate = text(json, "governorate");
    clinic.region = text(json, "region");
    clinic.totalReferrals = integer(json, "total_referrals");
    clinic.totalVolumeYer = real(json, "total_volume_yer");
    return clinic;
}

jsonio::Json ReferringClinic::toJson() const {
    using jsonio::toJson;
    return {{"clinic_id", toJson(clinicId)}, {"clinic_name", toJson(clinicName)}, {"governorate", toJson(governorate)},
            {"region", toJson(region)},      {"total_referrals", totalReferrals}, {"total_volume_yer", totalVolumeYer}};
}
