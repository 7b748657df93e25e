#pragma once

#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

// One area of any level of the territory (governorate, region, sub-region).
struct GeoArea {
    int id = 0;
    QString nameEn;
    QString nameAr;
    std::optional<QString> pcode;

    // "id" read through its text form (0 when absent or no integer); names fall back "name_en" -> "name" ->
    // "Unknown" and "name_ar" -> "name_en" -> "name" -> "غير معروف". Throws std::invalid_argument for an element
    // that is not an object.
    static GeoArea fromJson(const nlohmann::ordered_json& json);

    // The name in the language in force.
    QString displayName(bool arabic) const { return arabic ? nameAr : nameEn; }

    bool operator==(const GeoArea&) const = default;
};
