/*
 * Converts one stock line between JSON and its struct, including the catalogue record nested in
 * it.
 */
#include "features/marketing/data/inventory_item.h"

InventoryItem InventoryItem::fromJson(const jsonio::Json& json) {
    jsonio::requireObject(json, "InventoryItem");
    InventoryItem item;
    item.id = jsonio::integer(json, "id");
    // The id and the nested details are read separately: when the details are absent, this id
    // still names the item while collateralDetails.id stays 0.
    item.collateral = jsonio::integer(json, "collateral");
    item.collateralDetails = marketing_detail::collateralDetails(json);
    item.quantityOnHand = jsonio::integer(json, "quantity_on_hand");
    item.lastRestocked = jsonio::text(json, "last_restocked");
    return item;
}

jsonio::Json InventoryItem::toJson() const {
    jsonio::Json json = jsonio::Json::object();
    json["id"] = id;
    json["collateral"] = collateral;
    // Written as an object even when the line came without details.
    json["collateral_details"] = collateralDetails.toJson();
    json["quantity_on_hand"] = quantityOnHand;
    json["last_restocked"] = jsonio::toJson(lastRestocked);
    return json;
}
