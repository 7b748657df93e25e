#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

// The prescriptions of the visited doctor, when the doctor runs a practice on the platform.
struct RxTelemetry {
    using Json = nlohmann::ordered_json;

    bool hasDoctorNode = false;
    qint64 totalPrescriptions = 0;
    qint64 prescriptionsAfterVisit = 0;
    std::optional<QString> lastPrescriptionDate;

    static RxTelemetry fromJson(const Json& json);

    bool operator==(const RxTelemetry&) const = default;
};

// One field visit as its dossier shows it. Some fields are carried for completeness but shown nowhere.
struct FieldVisitDossier {
    using Json = nlohmann::ordered_json;

    qint64 id = 0;
    std::optional<QString> leadId;
    QString leadName = QStringLiteral("Target Lead");
    QString leadFacility = QStringLiteral("Medical Facility");
    QString leadPhone;
    std::optional<QString> leadAddress;
    std::optional<QString> leadGps;
    QString repName = QStringLiteral("Field Representative");
    std::optional<QString> repPhone;
    std::optional<QString> visitType;
    QString status = QStringLiteral("completed");
    std::optional<QString> scheduledDate;
    std::optional<QString> checkInTime;
    std::optional<QString> checkOutTime;
    qint64 durationMinutes = 0;
    QString notes;
    QString managerFeedback;
    std::optional<QString> doctorSignatureUrl;
    std::optional<QString> photoProofUrl;
    std::optional<QString> gpsLocation;
    bool isGpsVerified = false;
    // Raw objects, each read by its "name" and "quantity".
    QList<Json> collateralsGiven;
    RxTelemetry rxTelemetry;

    static FieldVisitDossier fromJson(const Json& json);

    // The page's title: the facility, or the lead's name when the facility is empty.
    QString title() const { return leadFacility.isEmpty() ? leadName : leadFacility; }

    bool operator==(const FieldVisitDossier&) const = default;
};
