/*
 * Reads one ward from JSON and writes it back under the same keys.
 */
#include "features/partners/data/facility_ward.h"

#include "core/models/json_io.h"

using Json = jsonio::Json;

FacilityWard FacilityWard::fromJson(const Json& json) {
    // The shape is checked first, so the readers below work on an object.
    jsonio::requireObject(json, "a ward");
    FacilityWard w;
    w.id = jsonio::integer(json, "id", 0);
    w.name = jsonio::text(json, "name");
    w.wardType = jsonio::text(json, "ward_type");
    w.floor = jsonio::text(json, "floor");
    w.dailyRate = jsonio::real(json, "daily_rate", 0.0);
    // The 10 repeats the struct's initial value, and the two must change together. Capacity and
    // beds are read apart: 4 beds and no "total_capacity" give 4 and 10.
    w.totalCapacity = jsonio::integer(json, "total_capacity", 10);
    w.totalBeds = jsonio::integer(json, "total_beds", 0);
    w.departmentName = jsonio::text(json, "department_name", w.departmentName);
    return w;
}

Json FacilityWard::toJson() const {
    return Json{{"id", id},
                {"name", jsonio::toJson(name)},
                {"ward_type", jsonio::toJson(wardType)},
                {"floor", jsonio::toJson(floor)},
                {"daily_rate", dailyRate},
                {"total_capacity", totalCapacity},
                {"total_beds", totalBeds},
                {"department_name", jsonio::toJson(departmentName)}};
}
