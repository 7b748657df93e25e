#pragma once

#include "core/models/json_io.h"

#include <QString>

#include <string_view>

// How the distribution records read their counts and amounts: through the value's text form, blanks around
// it allowed, so 12, "12" and " 12 " read alike; absent or unparsable gives the fallback.
namespace distribution_io {

using Json = jsonio::Json;

inline QString anyText(const Json& object, std::string_view key, const QString& fallback = QString()) {
    return jsonio::text(object, key, fallback);
}

inline std::optional<double> realFromText(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    return jsonio::parseReal(text->trimmed().toStdString());
}

inline qint64 intFromText(const Json& object, std::string_view key) {
    const std::optional<QString> text = jsonio::optText(object, key);
    if (!text) return 0;
    return jsonio::parseInteger(text->trimmed().toStdString()).value_or(0);
}

inline double realFromText(const Json& object, std::string_view key) {
    return realFromText(jsonio::optText(object, key)).value_or(0.0);
}

// A list key that must hold objects only; checked before anything else of the record is read.
inline void requireListOrAbsent(const Json& object, std::string_view key) {
    const Json* value = jsonio::member(object, key);
    if (value && !value->is_array()) throw jsonio::JsonShapeError("\"" + std::string(key) + "\" is not a list");
}

}  // namespace distribution_io
