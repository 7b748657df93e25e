/*
 * Builds a GeoArea from one JSON object, tolerating fields of unexpected types. Values first
 * become optional text, so that absent and null look alike; the id is then parsed from that text
 * and the names pick their fallbacks.
 */
#include "shell/ui/geography/geo_area.h"

#include <QRegularExpression>

#include <stdexcept>

namespace {

// The text form of a scalar; none for an absent or null value.
std::optional<QString> textOf(const nlohmann::ordered_json& json, const char* key) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) return QString::fromStdString(it->get<std::string>());
    // A non-string value is taken as its JSON text, so the number 7 and the string "7" give the
    // same id.
    return QString::fromStdString(it->dump());
}

int integerOf(const std::optional<QString>& text) {
    static const QRegularExpression integer(QStringLiteral("^[-+]?[0-9]+$"));
    // The pattern refuses text such as "12.0" or " 12"; digits too large for an int pass it but
    // fail toInt, and also end as 0.
    if (!text || !integer.match(*text).hasMatch()) return 0;
    bool ok = false;
    const int value = text->toInt(&ok);
    return ok ? value : 0;
}

}  // namespace

GeoArea GeoArea::fromJson(const nlohmann::ordered_json& json) {
    if (!json.is_object()) throw std::invalid_argument("geography area is not an object");
    GeoArea area;
    area.id = integerOf(textOf(json, "id"));
    const auto en = textOf(json, "name_en");
    const auto ar = textOf(json, "name_ar");
    const auto plain = textOf(json, "name");
    // Only absence moves on to the next name: an empty string counts as present and is kept.
    area.nameEn = en ? *en : plain ? *plain : QStringLiteral("Unknown");
    area.nameAr = ar ? *ar : en ? *en : plain ? *plain : QStringLiteral("غير معروف");
    area.pcode = textOf(json, "pcode");
    return area;
}
