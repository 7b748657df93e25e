#pragma once

#include "features/partners/data/turnkey_repository.h"

#include <QString>
#include <QStringList>

#include <optional>

// The deployment form's values and the rules that turn them into a request and a message, apart from the
// widgets that hold them.

// Only "hospital" makes a hospital form; every other type is a solo clinic.
enum class DeploymentKind { hospital, soloClinic };
DeploymentKind deploymentKindOf(const QString& type);

// Whether the signed-in role pays for the deployment (compared in upper case).
bool isBilledRole(const QString& role);

struct TenantDeployValues {
    QString brandName;
    QString subdomain;
    QString address;
    QString phone;
    QString directorName;
    QString email;
    QString doctorFirstName;
    QString doctorLastName;
    QString fullNameAr;
    QString subSpecialties;
    QString experienceYears;
    QString consultationFee = QStringLiteral("5000");
    QString bio;
    QString receptionistName;
    QString receptionistUsername;
    QString receptionistPassword;
    QString primaryColor = QStringLiteral("#0A5C8E");
    QString specialtyKey = QStringLiteral("orthopedics");
    std::optional<qint64> governorateId;
    std::optional<qint64> regionId;
    std::optional<qint64> subRegionId;
    QString gpsText;
};

// The multipart fields in the order they go, every typed text trimmed; a hospital sends the receptionist
// fields empty and no doctor fields.
DeploymentFields deploymentFields(DeploymentKind kind, const TenantDeployValues& values);

// The suggestion chips of a specialty key, in display order; none for most keys.
const QStringList& subSpecialtySuggestions(const QString& specialtyKey);

// The entries of a sub-specialties text: split at ",", trimmed, empty parts dropped.
QStringList subSpecialtyEntries(const QString& text);
// The text after a chip is selected (appended) or unselected (its first equal entry removed).
QString toggledSubSpecialties(const QString& text, const QString& chip, bool selected);

// "latitude,longitude", each in its shortest form that reads back the same (15 gives "15.0").
QString gpsTextOf(double latitude, double longitude);

// The link to the tenant's login in the WhatsApp message: the subdomain under the facility-link domain, else
// the server's own login page.
QString tenantSystemLink(const QString& subdomain, const QString& facilityLinkDomain, const QString& serverOrigin);
// The WhatsApp message to a deployed tenant's owner (Arabic whatever the language).
QString deploymentShareMessage(const QString& ownerName, const QString& brandName, const QString& link,
                               const QString& username, const QString& password);
