/*
 * Reads one onboarded facility and writes it back under the same keys, mixing strict readers for
 * names and flags with lenient ones for the id, subdomain and figures.
 */
#include "features/distribution/data/onboarded_facility.h"

#include "features/distribution/data/record_readers.h"

using namespace distribution_io;

OnboardedFacility OnboardedFacility::fromJson(const Json& json) {
    jsonio::requireObject(json, "a facility");
    OnboardedFacility f;
    // Not parsed as a number, so an id such as "007" keeps its zeros; an absent one is empty.
    f.id = anyText(json, "id");
    f.name = jsonio::strictText(json, "name", f.name);
    f.phone = jsonio::strictText(json, "phone", f.phone);
    f.facilityType = jsonio::strictText(json, "facility_type", f.facilityType);
    f.patientCount = intFromText(json, "patient_count");
    f.posDays = intFromText(json, "pos_days");
    // The two flags default in opposite directions: without them a facility is active but not yet
    // qualified.
    f.isQualified = jsonio::strictFlag(json, "is_qualified", false);
    // Not clamped, so "120" reads as 120.0.
    f.progress = realFromText(json, "progress");
    f.isActive = jsonio::strictFlag(json, "is_active", true);
    f.subdomain = anyText(json, "subdomain");
    return f;
}

Json OnboardedFacility::toJson() const {
    return Json{{"id", jsonio::toJson(id)},
                {"name", jsonio::toJson(name)},
                {"phone", jsonio::toJson(phone)},
                {"facility_type", jsonio::toJson(facilityType)},
                {"patient_count", patientCount},
                {"pos_days", posDays},
                {"is_qualified", isQualified},
                {"progress", progress},
                {"is_active", isActive},
                {"subdomain", jsonio::toJson(subdomain)}};
}
