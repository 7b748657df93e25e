#pragma once

#include "core/models/json_io.h"

#include <QString>

// A doctor who refers patients to the facility; crmLeadId is empty when the doctor has no lead in the CRM.
struct ReferralDoctor {
    qint64 doctorId = 0;
    QString doctorName = QStringLiteral("Doctor");
    QString specialty = QStringLiteral("General Practice");
    QString clinicName = QStringLiteral("Clinical Practice");
    qint64 totalReferrals = 0;
    double totalRevenue = 0.0;
    QString phone;
    bool isCrmTarget = false;
    QString crmLeadId;

    static ReferralDoctor fromJson(const jsonio::Json& json);
    jsonio::Json toJson() const;
};
