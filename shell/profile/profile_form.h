#pragma once

#include "shell/profile/profile_controller.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

// Which parts of the profile page a role sees and sends. The role is compared upper-cased.
struct ProfileSections {
    // "SURGEON", "DOCTOR": fee, bio, signature stamp.
    bool doctor = false;
    // "PHARMACY", "LABORATORY", "RADIOLOGY", "SUPPLIER", "AGGREGATOR": the organisation is the partner.
    bool partner = false;
    // "HOSPITAL_ADMIN", the doctor and the partner roles: organisation name and logo.
    bool facility = false;
    // Facility roles that are not partner roles: address and brand colour.
    bool clinic() const { return facility && !partner; }
};
ProfileSections profileSectionsForRole(const QString& role);

// The palette of brand colours, in order; the first is the default.
const QStringList& profileBrandPalette();

// What the page's fields hold at the moment of a save.
struct ProfileFormValues {
    QString firstName;
    QString lastName;
    QString email;
    QString phoneNumber;
    QString city;
    QString fee;
    QString bio;
    QString organisationName;
    QString address;
    QString currentPassword;
    QString newPassword;
    QString confirmation;
    QString brandColor;
    std::optional<QString> profilePicture;
    std::optional<QString> signatureStamp;
    std::optional<QString> facilityLogo;
};

// The values a save sends: the demographic texts trimmed, the passwords as typed, the picked files, and only
// the sections of the role.
ProfileUpdate gatherProfileUpdate(const ProfileFormValues& values, const ProfileSections& sections);

// A fee text read as a decimal number after trimming; none for anything else ("7,5", "abc").
std::optional<double> parseFee(const QString& text);
// The fee as the field shows it (75 -> "75.0").
QString feeFieldText(double fee);

// A colour text ("#0A5C8E", "0A5C8E", "#800A5C8E") as a colour; opaque unless eight digits give an alpha. A
// text that is no hexadecimal number gives the primary blue.
QColor colorFromHex(const QString& text);
