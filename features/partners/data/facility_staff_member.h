#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// A member of a tenant's staff.
struct FacilityStaffMember {
    qint64 id = 0;
    QString firstName;
    QString lastName;
    QString fullName = QStringLiteral("Unknown Personnel");
    QString phone;
    QString email;
    QString role = QStringLiteral("RECEPTIONIST");
    QString roleDisplay = QStringLiteral("Receptionist");
    QString departmentName = QStringLiteral("General");
    bool isActive = true;

    // Throws jsonio::JsonShapeError when "is_active" is not a boolean.
    static FacilityStaffMember fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    bool operator==(const FacilityStaffMember&) const = default;
};
