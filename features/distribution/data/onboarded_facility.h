#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// A clinic or hospital tenant the distributor has onboarded, with its qualification progress. Its id is text,
// as the server sends it.
struct OnboardedFacility {
    QString id;
    QString name = QStringLiteral("Unknown Facility");
    QString phone = QStringLiteral("N/A");
    QString facilityType = QStringLiteral("clinic");
    qint64 patientCount = 0;
    qint64 posDays = 0;
    bool isQualified = false;
    // Percent; may run past 100.
    double progress = 0.0;
    bool isActive = true;
    QString subdomain;

    static OnboardedFacility fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    bool operator==(const OnboardedFacility&) const = default;
};
