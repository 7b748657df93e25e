#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// One tenant workspace a partner has deployed. The id stays text: it goes into paths and routes as it came.
struct DeployedFacility {
    QString id;
    QString name = QStringLiteral("Unknown Facility");
    QString facilityType = QStringLiteral("clinic");
    QString facilityTypeDisplay = QStringLiteral("Clinic");
    QString subdomain;
    QString phone;
    bool isActive = true;
    QString createdAt;

    // Throws jsonio::JsonShapeError when the value is no object or "is_active" is not a boolean.
    static DeployedFacility fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;
    // Only the exact type "hospital" is one; "Hospital" is drawn as a clinic.
    bool isHospital() const { return facilityType == QStringLiteral("hospital"); }

    bool operator==(const DeployedFacility&) const = default;
};
