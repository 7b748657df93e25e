#pragma once

#include "core/models/json_io.h"

#include <QString>

#include <optional>

// The signed-in user as the server describes it in "profile/" and in a sign-in reply's "user_profile".
struct AppUser {
    qint64 id = 0;
    QString username;
    QString email;
    QString role = QStringLiteral("PATIENT");
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    // "full_name", else "username", else "Unknown User".
    QString fullName = QStringLiteral("Unknown User");
    QString phoneCode = QStringLiteral("+967");
    std::optional<QString> phoneNumber;
    std::optional<QString> city;
    std::optional<QString> country;
    // An image link.
    std::optional<QString> profilePicture;
    std::optional<QString> clinicId;
    std::optional<QString> clinicName;
    std::optional<QString> clinicLogo;
    std::optional<QString> clinicPrimaryColor;
    std::optional<QString> clinicAddress;
    std::optional<QString> clinicFacilityType;
    // Read from "partner_organization" when "partner_organization_id" is missing.
    std::optional<QString> partnerOrganizationId;
    // Read from "organization_name" when "partner_name" is missing.
    std::optional<QString> partnerName;
    std::optional<QString> partnerLogo;
    std::optional<QString> doctorBio;
    std::optional<double> doctorFee;
    std::optional<QString> doctorStamp;
    std::optional<QString> doctorSpecialty;

    // Never fails on missing keys or values of an unexpected type; throws jsonio::JsonShapeError only when the
    // value itself is no object.
    static AppUser fromJson(const jsonio::Json& json);
    jsonio::Json toJson() const;

    bool operator==(const AppUser&) const = default;
};
