#pragma once

#include "core/models/json_io.h"

#include <QString>

// A clinic that refers patients to the facility.
struct ReferringClinic {
    QString clinicId;
    QString clinicName = QStringLiteral("Clinic Node");
    QString governorate;
    QString region;
    qint64 totalReferrals = 0;
    double totalVolumeYer = 0.0;

    static ReferringClinic fromJson(const jsonio::Json& json);
    jsonio::Json toJson() const;
};
