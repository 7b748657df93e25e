/*
 * Reads one sub-distributor and writes it back under the same keys. Its texts go through anyText,
 * not through the strict reader that NetworkPartner uses for its own.
 */
#include "features/distribution/data/sub_distributor.h"

#include "features/distribution/data/record_readers.h"

using namespace distribution_io;

SubDistributor SubDistributor::fromJson(const Json& json) {
    jsonio::requireObject(json, "a sub-distributor");
    SubDistributor s;
    s.id = intFromText(json, "id");
    s.name = anyText(json, "name", s.name);
    s.phone = anyText(json, "phone");
    s.territory = anyText(json, "territory", s.territory);
    s.clinicsOnboarded = intFromText(json, "clinics_onboarded");
    s.partnersOnboarded = intFromText(json, "partners_onboarded");
    // The only key looked at for the cut, unlike in FranchiseAgentNode, which turns to it only
    // when "cut_percentage" is missing.
    s.saasCut = realFromText(json, "saas_cut");
    s.isActive = jsonio::strictFlag(json, "is_active", true);
    return s;
}

// Writes each field, defaults included, so a missing territory comes back as "Global".
Json SubDistributor::toJson() const {
    return Json{{"id", id},
                {"name", jsonio::toJson(name)},
                {"phone", jsonio::toJson(phone)},
                {"territory", jsonio::toJson(territory)},
                {"clinics_onboarded", clinicsOnboarded},
                {"partners_onboarded", partnersOnboarded},
                {"saas_cut", saasCut},
                {"is_active", isActive}};
}
