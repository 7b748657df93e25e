/*
 * Reads a facility from JSON that may use either of two names for some keys, fills in defaults,
 * and writes it back under one fixed set of names.
 */
#include "features/partners/data/deployed_facility.h"

#include "core/models/json_io.h"

using Json = jsonio::Json;

DeployedFacility DeployedFacility::fromJson(const Json& json) {
    jsonio::requireObject(json, "a deployed facility");
    DeployedFacility f;
    // Both spellings are accepted here, but toJson writes only id, so a record read with clinic_id
    // changes its key on the way out.
    f.id = jsonio::optText(json, {"id", "clinic_id"}).value_or(QString());
    f.name = jsonio::optText(json, {"name", "clinic_name"}).value_or(f.name);
    f.facilityType = jsonio::text(json, "facility_type", f.facilityType);
    const Json* type = jsonio::member(json, "facility_type");
    // The string check has to come before get_ref, which throws on another type. The match is
    // exact: "hospital" gives Hospital as the default display text, while "Hospital", a number or
    // a missing key gives Clinic.
    const bool hospital = type && type->is_string() && type->get_ref<const std::string&>() == "hospital";
    f.facilityTypeDisplay =
        jsonio::text(json, "facility_type_display", hospital ? QStringLiteral("Hospital") : QStringLiteral("Clinic"));
    f.subdomain = jsonio::text(json, "subdomain");
    f.phone = jsonio::optText(json, {"phone", "phone_number"}).value_or(QString());
    f.isActive = jsonio::strictFlag(json, "is_active", true);
    f.createdAt = jsonio::text(json, "created_at");
    return f;
}

Json DeployedFacility::toJson() const {
    return Json{{"id", jsonio::toJson(id)},
                {"name", jsonio::toJson(name)},
                {"facility_type", jsonio::toJson(facilityType)},
                {"facility_type_display", jsonio::toJson(facilityTypeDisplay)},
                {"subdomain", jsonio::toJson(subdomain)},
                {"phone", jsonio::toJson(phone)},
                {"is_active", isActive},
                {"created_at", jsonio::toJson(createdAt)}};
}
