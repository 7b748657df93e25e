/*
 * Holds the rules of the profile page that need no widgets: which sections a role has, how a fee
 * and a colour are read, and which field values a save carries. The sections steer the gathering,
 * so a value outside the role's sections stays absent from the ProfileUpdate and never reaches the
 * form.
 */
#include "shell/profile/profile_form.h"

#include <QLocale>

#include <cmath>

ProfileSections profileSectionsForRole(const QString& role) {
    static const QStringList doctorRoles = {"SURGEON", "DOCTOR"};
    static const QStringList partnerRoles = {"PHARMACY", "LABORATORY", "RADIOLOGY", "SUPPLIER", "AGGREGATOR"};
    const QString upper = role.toUpper();
    ProfileSections sections;
    sections.doctor = doctorRoles.contains(upper);
    sections.partner = partnerRoles.contains(upper);
    // "DOCTOR" sets doctor and facility, "PHARMACY" partner and facility, "HOSPITAL_ADMIN"
    // facility alone; a role in none of the lists leaves all three false.
    sections.facility = sections.doctor || sections.partner || upper == QLatin1String("HOSPITAL_ADMIN");
    return sections;
}

const QStringList& profileBrandPalette() {
    static const QStringList palette = {"#0A5C8E", "#10B981", "#3B82F6", "#6366F1",
                                        "#8B5CF6", "#F59E0B", "#EF4444", "#0F172A"};
    return palette;
}

std::optional<double> parseFee(const QString& text) {
    // Only a plain decimal reads as a number: "1,500" is as unreadable as "12,5", never 1500.
    static const QLocale plain = [] {
        QLocale locale = QLocale::c();
        locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
        return locale;
    }();
    bool ok = false;
    const double value = plain.toDouble(text.trimmed(), &ok);
    // The finite check turns away "inf" and "nan", which QLocale accepts as numbers.
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

QString feeFieldText(double fee) { return feeText(fee); }

ProfileUpdate gatherProfileUpdate(const ProfileFormValues& v, const ProfileSections& sections) {
    ProfileUpdate u;
    // The personal texts are set even when empty; buildProfileForm then leaves the blank ones out.
    u.firstName = v.firstName.trimmed();
    u.lastName = v.lastName.trimmed();
    u.email = v.email.trimmed();
    u.phoneNumber = v.phoneNumber.trimmed();
    u.city = v.city.trimmed();
    u.oldPassword = v.currentPassword;
    u.newPassword = v.newPassword;
    u.profilePicture = v.profilePicture;
    u.signatureStamp = v.signatureStamp;
    u.facilityLogo = v.facilityLogo;
    if (sections.doctor) {
        u.bio = v.bio.trimmed();
        // An unreadable fee becomes an absent one, so the save goes ahead without it.
        u.consultationFee = parseFee(v.fee);
    }
    if (sections.clinic()) {
        u.clinicName = v.organisationName.trimmed();
        u.clinicAddress = v.address.trimmed();
        u.primaryColor = v.brandColor;
    }
    if (sections.partner) u.partnerName = v.organisationName.trimmed();
    return u;
}

QColor colorFromHex(const QString& text) {
    QString hex = text;
    // The alpha goes in front before the hash is removed: "#0A5C8E" becomes "ff#0A5C8E" and then
    // "ff0A5C8E". Nine characters such as "#800A5C8E" already carry their alpha.
    if (hex.size() == 6 || hex.size() == 7) hex.prepend(QStringLiteral("ff"));
    if (const qsizetype hash = hex.indexOf(QLatin1Char('#')); hash >= 0) hex.remove(hash, 1);
    bool ok = false;
    const qulonglong value = hex.toULongLong(&ok, 16);
    if (!ok || hex.isEmpty()) return QColor(0x00, 0x88, 0xFE);
    // Only the low 32 bits make the colour (alpha, red, green, blue).
    return QColor::fromRgba(static_cast<QRgb>(value & 0xFFFFFFFFULL));
}
