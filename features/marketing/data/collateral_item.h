#pragma once

#include "core/models/json_io.h"

#include <QString>

// An item of the promotional catalogue that a representative can request.
struct CollateralItem {
    qint64 id = 0;
    QString name;
    QString itemType;
    QString skuCode;
    double costPerUnit = 0;
    bool isActive = false;

    // Throws jsonio::JsonShapeError when the value is no object.
    static CollateralItem fromJson(const jsonio::Json& json);
    jsonio::Json toJson() const;

    bool operator==(const CollateralItem&) const = default;
};

namespace marketing_detail {
// "collateral_details" of a stock line or request: an empty item when missing or null; throws when it is present
// but no object, which fails the whole list it came in.
CollateralItem collateralDetails(const jsonio::Json& json);
}  // namespace marketing_detail
