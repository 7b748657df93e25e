#pragma once

#include "core/models/json_io.h"

#include <QString>

// One doctor of a specialty drilldown with the clinical output the network recorded for them.
struct DoctorPortfolioRow {
    QString leadId;
    QString doctorName = QStringLiteral("Doctor");
    QString doctorNameAr;
    QString facilityName = QStringLiteral("Clinic");
    QString phone;
    QString governorate = QStringLiteral("Sector");
    QString region = QStringLiteral("Zone");
    bool isOnboarded = false;
    QString assignedRepName = QStringLiteral("Unassigned");
    qint64 totalPatients = 0;
    qint64 totalPrescriptions = 0;
    qint64 totalLabs = 0;
    qint64 totalRadiology = 0;
    qint64 repVisitsCount = 0;
    QString classification = QStringLiteral("C");

    // Throws jsonio::JsonShapeError for a row that is no object or a flag that is no boolean.
    static DoctorPortfolioRow fromJson(const jsonio::Json& json);

    bool operator==(const DoctorPortfolioRow&) const = default;
};
