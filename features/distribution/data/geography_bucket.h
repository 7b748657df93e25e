#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// Clinics of one governorate in the supervisor's matrix.
struct GeographyBucket {
    QString nameEn = QStringLiteral("Unknown");
    QString nameAr = QStringLiteral("غير معروف");
    qint64 clinicCount = 0;

    static GeographyBucket fromJson(const nlohmann::ordered_json& json);

    bool operator==(const GeographyBucket&) const = default;
};
