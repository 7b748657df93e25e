/*
 * Converts one catalogue record between JSON and its struct, and reads the copy of such a record
 * that stock lines carry inside them.
 */
#include "features/marketing/data/collateral_item.h"

CollateralItem CollateralItem::fromJson(const jsonio::Json& json) {
    // The object check comes first, so the field readers below work on an object.
    jsonio::requireObject(json, "CollateralItem");
    CollateralItem item;
    item.id = jsonio::integer(json, "id");
    item.name = jsonio::text(json, "name");
    item.itemType = jsonio::text(json, "item_type");
    item.skuCode = jsonio::text(json, "sku_code");
    item.costPerUnit = jsonio::real(json, "cost_per_unit");
    item.isActive = jsonio::flag(json, "is_active");
    return item;
}

jsonio::Json CollateralItem::toJson() const {
    jsonio::Json json = jsonio::Json::object();
    json["id"] = id;
    json["name"] = jsonio::toJson(name);
    json["item_type"] = jsonio::toJson(itemType);
    json["sku_code"] = jsonio::toJson(skuCode);
    json["cost_per_unit"] = costPerUnit;
    json["is_active"] = isActive;
    return json;
}

namespace marketing_detail {
// An absent record becomes a default item with id 0, no texts and isActive false, so callers need
// no test for absence.
CollateralItem collateralDetails(const jsonio::Json& json) {
    return jsonio::optRecord<CollateralItem>(json, "collateral_details").value_or(CollateralItem{});
}
}  // namespace marketing_detail
