#pragma once

#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

// One newly registered platform user as the follow-up list shows it. Texts are read leniently; is_active must be
// a JSON boolean (or null, which reads as true): any other kind fails the whole page it came in.
struct FollowUpUser {
    using Json = nlohmann::ordered_json;

    qint64 id = 0;
    QString username;
    QString firstName;
    QString lastName;
    QString fullName = QStringLiteral("Unknown User");
    QString email;
    QString phoneCode = QStringLiteral("+967");
    QString phoneNumber;
    QString role = QStringLiteral("PATIENT");
    QString roleDisplay = QStringLiteral("Patient");
    QString specialization;
    QString facilityName;
    QString facilityType;
    bool isActive = true;
    QString dateJoined;
    std::optional<QString> lastLogin;
    QString notes;

    // Throws jsonio::JsonShapeError for a non-object or a badly typed is_active.
    static FollowUpUser fromJson(const Json& json);
    Json toJson() const;

    // The number dialled and shown: the code straight before the number, without blanks or "-".
    QString contactNumber() const;

    bool operator==(const FollowUpUser&) const = default;
};
