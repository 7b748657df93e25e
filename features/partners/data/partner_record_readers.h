#pragma once

#include "core/models/json_io.h"

#include <QString>

#include <string_view>

// The reading rules every partner dashboard record follows. Counts, amounts and texts are lenient (a value that
// does not read gives the key's default); flags, lists and objects are part of the reply's shape, so a value of
// the wrong JSON kind there fails the whole record.
namespace partner_io {

using Json = jsonio::Json;

inline QString text(const Json& object, std::string_view key, const QString& fallback = QString()) {
    return jsonio::text(object, key, fallback);
}
inline std::optional<QString> optText(const Json& object, std::string_view key) { return jsonio::optText(object, key); }
inline qint64 integer(const Json& object, std::string_view key, qint64 fallback = 0) {
    return jsonio::integer(object, key, fallback);
}
inline double real(const Json& object, std::string_view key, double fallback = 0.0) {
    return jsonio::real(object, key, fallback);
}
inline bool flag(const Json& object, std::string_view key) { return jsonio::strictFlag(object, key, false); }

template <class T>
std::vector<T> records(const Json& object, std::string_view key) {
    return jsonio::recordList<T>(object, key);
}

// A list whose elements must all be objects, kept as the reply sent them.
Json objectList(const Json& object, std::string_view key);
// An object kept as the reply sent it; empty when absent.
Json object(const Json& object, std::string_view key);

// The text a chip or row shows for one value of a kept object: the value as it came ("12" for 12 and "12"),
// a dash when it is missing.
QString shownValue(const Json& object, std::string_view key);

}  // namespace partner_io
