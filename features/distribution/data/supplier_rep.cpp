/*
 * Builds a representative from one JSON object; an id, name, role or visit count that cannot be
 * read leaves the struct's default in place.
 */
#include "features/distribution/data/supplier_rep.h"

#include "core/models/json_io.h"

SupplierRep SupplierRep::fromJson(const nlohmann::ordered_json& json) {
    SupplierRep rep;
    rep.id = jsonio::optInteger(json, "id");
    if (auto name = jsonio::optText(json, "name")) rep.name = *name;
    rep.phone = jsonio::text(json, "phone");
    if (auto role = jsonio::optText(json, "role_display")) rep.roleDisplay = *role;
    // Only a JSON boolean says suspended; anything else leaves the representative active.
    const auto* active = jsonio::member(json, "is_active");
    if (active && active->is_boolean()) rep.isActive = active->get<bool>();
    // The count is kept as text: 12 becomes "12", and without a readable integer the default "0"
    // stays.
    if (auto visits = jsonio::optInteger(json, "visits_done")) rep.visitsDone = QString::number(*visits);
    return rep;
}
