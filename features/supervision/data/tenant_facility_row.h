#pragma once

#include "core/models/json_io.h"

#include <QString>

// One facility of a geography drilldown.
struct TenantFacilityRow {
    QString leadId;
    QString facilityName = QStringLiteral("Facility");
    QString leadTypeDisplay = QStringLiteral("Clinic");
    QString contactPerson;
    QString phone;
    QString regionName;
    QString assignedRep = QStringLiteral("Unassigned");
    bool isActiveTenant = false;
    qint64 visitsLogged = 0;

    // Throws jsonio::JsonShapeError for a row that is no object or a flag that is no boolean.
    static TenantFacilityRow fromJson(const jsonio::Json& json);

    bool operator==(const TenantFacilityRow&) const = default;
};
