/*
 * Holds one row of the dashboard's sub-distributor list, with defaults that serve as fallbacks
 * while reading and an equality that compares each field.
 */
#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// One sub-distributor of the distributor.
struct SubDistributor {
    qint64 id = 0;
    QString name = QStringLiteral("Unknown Agent");
    QString phone;
    QString territory = QStringLiteral("Global");
    qint64 clinicsOnboarded = 0;
    qint64 partnersOnboarded = 0;
    double saasCut = 0.0;
    bool isActive = true;

    static SubDistributor fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    bool operator==(const SubDistributor&) const = default;
};
