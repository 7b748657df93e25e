/*
 * Reads one department of a tenant from JSON and writes it back under the same four keys.
 */
#include "features/partners/data/facility_department.h"

#include "core/models/json_io.h"

using Json = jsonio::Json;

FacilityDepartment FacilityDepartment::fromJson(const Json& json) {
    jsonio::requireObject(json, "a department");
    FacilityDepartment d;
    d.id = jsonio::integer(json, "id", 0);
    d.name = jsonio::text(json, "name");
    d.code = jsonio::text(json, "code");
    // The strict reader throws on a value such as "yes" or 1; only a missing key gives true.
    d.isClinical = jsonio::strictFlag(json, "is_clinical", true);
    return d;
}

Json FacilityDepartment::toJson() const {
    return Json{{"id", id}, {"name", jsonio::toJson(name)}, {"code", jsonio::toJson(code)}, {"is_clinical", isClinical}};
}
