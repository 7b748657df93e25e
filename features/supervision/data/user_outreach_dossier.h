#pragma once

#include "features/supervision/data/adoption_metrics.h"
#include "features/supervision/data/outreach_note.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

// Everything the back office knows about one registered user: profile, adoption of the platform and the
// outreach strategy thread of the user's lead (newest first once a note has been posted here).
struct UserOutreachDossier {
    using Json = nlohmann::ordered_json;

    qint64 id = 0;
    QString username;
    QString fullName = QStringLiteral("User Profile");
    QString phone;
    QString email;
    QString role = QStringLiteral("PATIENT");
    QString roleDisplay = QStringLiteral("Patient");
    QString facilityDisplay = QStringLiteral("Independent Practice");
    QString dateJoined;
    // The lead whose thread takes the user's outreach notes.
    std::optional<QString> leadId;
    AdoptionMetrics adoption;
    QList<OutreachNote> threads;
    QList<Json> outreachLogs;

    // Throws jsonio::JsonShapeError for a badly typed flag, object or list.
    static UserOutreachDossier fromJson(const Json& json);

    bool operator==(const UserOutreachDossier&) const = default;
};

// The raw objects of a list key: empty when missing or null; throws unless an array of objects.
QList<nlohmann::ordered_json> dossierObjectList(const nlohmann::ordered_json& object, std::string_view key);
