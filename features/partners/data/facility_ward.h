/*
 * Declares a plain value record for one ward, with its defaults and its JSON conversions.
 */
#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// A ward of a hospital tenant.
struct FacilityWard {
    qint64 id = 0;
    QString name;
    QString wardType;
    QString floor;
    double dailyRate = 0.0;
    qint64 totalCapacity = 10;
    qint64 totalBeds = 0;
    QString departmentName = QStringLiteral("General");

    static FacilityWard fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    // Compares field by field; dailyRate must match exactly, with no rounding tolerance.
    bool operator==(const FacilityWard&) const = default;
};
