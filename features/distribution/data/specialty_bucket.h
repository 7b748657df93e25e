#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// Doctors of one specialty in the supervisor's matrix.
struct SpecialtyBucket {
    QString specialization = QStringLiteral("other");
    QString specialtyDisplay = QStringLiteral("Other");
    qint64 count = 0;

    static SpecialtyBucket fromJson(const nlohmann::ordered_json& json);

    bool operator==(const SpecialtyBucket&) const = default;
};
