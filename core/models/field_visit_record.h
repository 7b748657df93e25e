#pragma once

#include "core/models/json_io.h"
#include "core/models/rep_brief.h"

#include <QString>

#include <optional>

// One field visit or activity of a representative.
struct FieldVisitRecord {
    qint64 id = 0;
    // The visited lead's id.
    QString lead;
    // Read from "rep_details", else from "rep" when that holds an object; always written as "rep_details".
    std::optional<RepBrief> rep;
    std::optional<QString> leadName;
    std::optional<QString> leadFacility;
    std::optional<QString> leadAddress;
    std::optional<QString> leadGps;
    QString visitType = QStringLiteral("physical");
    QString status = QStringLiteral("planned");
    QString scheduledDate;
    std::optional<QString> checkInTime;
    std::optional<QString> checkOutTime;
    QString notes;
    QString managerFeedback;
    std::optional<QString> doctorSignature;
    std::optional<QString> gpsLocation;
    bool isGpsVerified = false;
    std::optional<QString> photoProof;
    std::optional<QString> tenantOrganization;
    std::optional<QString> tenantClinic;
    QString createdAt;

    // Throws jsonio::JsonShapeError when the value is no object or "rep_details" is neither an object nor null.
    static FieldVisitRecord fromJson(const jsonio::Json& json);
    jsonio::Json toJson() const;

    // The same visit with the supervisor's coaching text in place of the one it had.
    FieldVisitRecord withManagerFeedback(QString feedback) const;

    bool operator==(const FieldVisitRecord&) const = default;
};
