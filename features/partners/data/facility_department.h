#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// A department of a tenant; a clinical one is where doctors treat patients.
struct FacilityDepartment {
    qint64 id = 0;
    QString name;
    QString code;
    bool isClinical = true;

    // Throws jsonio::JsonShapeError when "is_clinical" is not a boolean.
    static FacilityDepartment fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    bool operator==(const FacilityDepartment&) const = default;
};
