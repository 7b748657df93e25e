#pragma once

#include "core/models/json_io.h"
#include "features/marketing/data/collateral_item.h"

#include <QString>

// One stock line in the representative's car.
struct InventoryItem {
    qint64 id = 0;
    // The catalogue item's id.
    qint64 collateral = 0;
    CollateralItem collateralDetails;
    qint64 quantityOnHand = 0;
    QString lastRestocked;

    // Throws jsonio::JsonShapeError when the value, or a present "collateral_details", is no object.
    static InventoryItem fromJson(const jsonio::Json& json);
    jsonio::Json toJson() const;

    bool operator==(const InventoryItem&) const = default;
};
