#pragma once

#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

// How far a user's facility has taken up the platform. is_active_facility must be a JSON boolean (or null):
// any other kind fails the whole dossier.
struct AdoptionMetrics {
    using Json = nlohmann::ordered_json;

    bool isActiveFacility = false;
    qint64 totalPatients = 0;
    qint64 totalAppointments = 0;
    qint64 monthlyAppointments = 0;
    qint64 totalRxWritten = 0;
    qint64 monthlyRxWritten = 0;
    qint64 totalLabs = 0;
    qint64 totalRads = 0;
    qint64 totalLabsRad = 0;
    double totalBilledYer = 0.0;
    std::optional<QString> lastActivityDate;
    qint64 adoptionScore = 0;
    // An AdoptionGrade ("CHAMPION", "ACTIVE", "MODERATE", "DORMANT") or any other text the server sends.
    QString adoptionGrade = QStringLiteral("INACTIVE");

    static AdoptionMetrics fromJson(const Json& json);
    Json toJson() const;

    bool operator==(const AdoptionMetrics&) const = default;
};
