#pragma once

#include "core/models/json_io.h"
#include "features/marketing/data/collateral_item.h"

#include <QString>

// One request for samples or material, as the manager sees it.
struct SampleRequest {
    qint64 id = 0;
    // The requested catalogue item's id.
    qint64 collateral = 0;
    CollateralItem collateralDetails;
    qint64 requestedQty = 0;
    // "pending", "approved" or "rejected" as the server writes it.
    QString status = QStringLiteral("pending");
    QString managerNotes;
    QString createdAt;

    // Throws jsonio::JsonShapeError when the value, or a present "collateral_details", is no object.
    static SampleRequest fromJson(const jsonio::Json& json);
    jsonio::Json toJson() const;

    bool operator==(const SampleRequest&) const = default;
};
