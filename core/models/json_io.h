#pragma once

// Lenient readers and plain writers for the fields of the server's JSON records. Every record of the app reads
// its fields through these, so that all of them agree on one rule:
//
//   - Every scalar is read through its text form: a string as it is, a number as JSON writes it ("5", "17.0"),
//     a boolean as "true"/"false", an object or array as its JSON text. Null and a missing key have none.
//   - An integer is the text form parsed as a decimal integer (optional sign, digits only), so 12 and "12" read
//     alike while 12.0, "12.5" and "abc" do not read at all.
//   - A real is the text form parsed as a finite real number, so 12, 12.5 and "12.5" all read.
//   - A flag is true only for the JSON boolean true; "true" as text is false.
//   - A nested record must be an object, or null, or missing; a list of records must be an array of objects.
//     Anything else throws JsonShapeError. Scalars never throw.
//
//   Lead lead;
//   lead.id = jsonio::text(j, "id");
//   lead.leadType = jsonio::text(j, "lead_type", QStringLiteral("CLINIC"));
//   lead.campaign = jsonio::optInteger(j, "campaign");
//   lead.activities = jsonio::recordList<FieldVisitRecord>(j, "activities");
//
// The writers turn a field back into JSON: texts as strings, integers and reals as numbers, an absent value as
// null.

#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace jsonio {

using Json = nlohmann::ordered_json;

// A JSON value that holds the wrong kind of structure where a record or a list of records is expected.
class JsonShapeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The member of an object, or nullptr when the value is no object, the key is missing or the member is null.
const Json* member(const Json& object, std::string_view key);

// Value-level forms; a null pointer or a null value has none.
std::optional<QString> textOf(const Json* value);
std::optional<qint64> integerOf(const Json* value);
std::optional<double> realOf(const Json* value);
bool flagOf(const Json* value);
inline std::optional<QString> textOf(const Json& value) { return textOf(&value); }
inline std::optional<qint64> integerOf(const Json& value) { return integerOf(&value); }
inline std::optional<double> realOf(const Json& value) { return realOf(&value); }
inline bool flagOf(const Json& value) { return flagOf(&value); }

// Parsing of a text form, for callers that already hold one.
std::optional<qint64> parseInteger(std::string_view text);
std::optional<double> parseReal(std::string_view text);

// Field readers.
inline std::optional<QString> optText(const Json& object, std::string_view key) {
    return textOf(member(object, key));
}
// The text form of the first of the keys that is present and not null.
std::optional<QString> optText(const Json& object, std::initializer_list<std::string_view> keys);
inline QString text(const Json& object, std::string_view key, const QString& fallback = QString()) {
    auto value = textOf(member(object, key));
    return value ? std::move(*value) : fallback;
}
inline std::optional<qint64> optInteger(const Json& object, std::string_view key) {
    return integerOf(member(object, key));
}
inline qint64 integer(const Json& object, std::string_view key, qint64 fallback = 0) {
    return integerOf(member(object, key)).value_or(fallback);
}
inline std::optional<double> optReal(const Json& object, std::string_view key) { return realOf(member(object, key)); }
inline double real(const Json& object, std::string_view key, double fallback = 0.0) {
    return realOf(member(object, key)).value_or(fallback);
}
inline bool flag(const Json& object, std::string_view key) { return flagOf(member(object, key)); }

// Strict readers, for the few keys whose JSON kind is part of the format: null or missing gives the fallback,
// a value of any other kind throws JsonShapeError and so fails the whole record.
//   partner.name = jsonio::strictText(j, "name", QStringLiteral("Unknown Partner"));
//   partner.isActive = jsonio::strictFlag(j, "is_active", true);
QString strictText(const Json& object, std::string_view key, const QString& fallback = QString());
bool strictFlag(const Json& object, std::string_view key, bool fallback = false);

// Throws JsonShapeError unless the value is an object; records call it on their argument.
void requireObject(const Json& value, std::string_view what);

// A nested record read with T::fromJson: none when missing or null; throws when it is not an object.
template <class T>
std::optional<T> optRecord(const Json& object, std::string_view key) {
    const Json* value = member(object, key);
    if (!value) return std::nullopt;
    if (!value->is_object()) throw JsonShapeError("\"" + std::string(key) + "\" is not an object");
    return T::fromJson(*value);
}

// A list of records: empty when missing or null; throws when it is not an array or holds a non-object.
template <class T>
std::vector<T> recordList(const Json& object, std::string_view key) {
    std::vector<T> records;
    const Json* value = member(object, key);
    if (!value) return records;
    if (!value->is_array()) throw JsonShapeError("\"" + std::string(key) + "\" is not a list");
    records.reserve(value->size());
    for (const Json& element : *value) {
        if (!element.is_object()) throw JsonShapeError("an element of \"" + std::string(key) + "\" is not an object");
        records.push_back(T::fromJson(element));
    }
    return records;
}

// Writers.
inline Json toJson(const QString& value) { return value.toStdString(); }
inline Json toJson(const std::optional<QString>& value) { return value ? toJson(*value) : Json(nullptr); }
inline Json toJson(std::optional<qint64> value) { return value ? Json(*value) : Json(nullptr); }
inline Json toJson(std::optional<double> value) { return value ? Json(*value) : Json(nullptr); }

template <class T>
Json recordToJson(const std::optional<T>& record) {
    return record ? record->toJson() : Json(nullptr);
}

template <class T>
Json recordsToJson(const std::vector<T>& records) {
    Json array = Json::array();
    for (const T& record : records) array.push_back(record.toJson());
    return array;
}

}  // namespace jsonio
