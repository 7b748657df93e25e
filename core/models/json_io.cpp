/*
 * Implements the readers through which the records take their fields. A lookup first folds missing
 * and null members into a null pointer, then a value-level function switches on the JSON kind and
 * yields a value or nothing. The number parsers demand that the whole text is a number, so a
 * partly numeric text is dropped rather than cut short. The strict readers share the lookup but
 * throw on the wrong kind.
 */
#include "core/models/json_io.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace jsonio {

// The pointer refers into the given object, so it holds only while that object lives and is not
// changed.
const Json* member(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

std::optional<QString> textOf(const Json* value) {
    if (!value) return std::nullopt;
    switch (value->type()) {
        case Json::value_t::null:
            return std::nullopt;
        case Json::value_t::string: {
            const auto& s = value->get_ref<const std::string&>();
            return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
        }
        case Json::value_t::number_integer:
            return QString::number(value->get<std::int64_t>());
        // Kept apart from signed integers so that values above the signed 64-bit maximum keep
        // their digits.
        case Json::value_t::number_unsigned:
            return QString::number(value->get<std::uint64_t>());
        case Json::value_t::boolean:
            return value->get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
        default: {
            // Reals, objects and arrays read as the JSON text that stands for them, "17.0" for a whole real.
            const std::string dumped = value->dump();
            return QString::fromUtf8(dumped.data(), static_cast<qsizetype>(dumped.size()));
        }
    }
}

namespace {

// A "+" may stand before the digits; a sign after it makes no number ("+-1").
bool dropPlus(std::string_view& text) {
    // Empty text passes here, so callers must test for it themselves.
    if (text.empty() || text.front() != '+') return true;
    // std::from_chars accepts a leading minus but no plus, so the plus has to go first.
    text.remove_prefix(1);
    return text.empty() || (text.front() != '-' && text.front() != '+');
}

}  // namespace

std::optional<qint64> parseInteger(std::string_view text) {
    if (!dropPlus(text) || text.empty()) return std::nullopt;
    qint64 result = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, result, 10);
    // The end check rejects leftovers: "12.5" stops at the point and "12 " at the space. A number
    // too large for qint64 comes back as an error code and also gives none.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return result;
}

std::optional<double> parseReal(std::string_view text) {
    if (!dropPlus(text)) return std::nullopt;
    // from_chars would also take "inf" and "nan", which are no numbers of a record.
    if (text.empty() || (text.front() != '-' && text.front() != '.' && (text.front() < '0' || text.front() > '9'))) {
        return std::nullopt;
    }
    double result = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, result, std::chars_format::general);
    // "-inf" passes the first-character test above because of its minus, so the finite check is
    // what stops it. "1e3" gives 1000, while "1,5" fails because parsing ends at the comma.
    if (ec != std::errc() || ptr != end || !std::isfinite(result)) return std::nullopt;
    return result;
}

std::optional<qint64> integerOf(const Json* value) {
    if (!value) return std::nullopt;
    switch (value->type()) {
        case Json::value_t::number_integer:
            return value->get<std::int64_t>();
        case Json::value_t::number_unsigned: {
            const auto u = value->get<std::uint64_t>();
            // Without this check the cast would turn 9223372036854775808, one above the maximum,
            // into a negative number.
            if (u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) return std::nullopt;
            return static_cast<qint64>(u);
        }
        case Json::value_t::string:
            return parseInteger(value->get_ref<const std::string&>());
        default:
            // A real's text form always has a point or an exponent; flags, objects and arrays hold no digits alone.
            return std::nullopt;
    }
}

std::optional<double> realOf(const Json* value) {
    if (!value) return std::nullopt;
    switch (value->type()) {
        case Json::value_t::number_integer:
            // Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
            return static_cast<double>(value->get<std::int64_t>());
        case Json::value_t::number_unsigned:
            return static_cast<double>(value->get<std::uint64_t>());
        case Json::value_t::number_float: {
            const double d = value->get<double>();
            if (!std::isfinite(d)) return std::nullopt;
            return d;
        }
        case Json::value_t::string:
            return parseReal(value->get_ref<const std::string&>());
        default:
            return std::nullopt;
    }
}

// The order matters: the null test guards the access, and get<bool>() throws on a value that is no
// boolean.
bool flagOf(const Json* value) { return value && value->is_boolean() && value->get<bool>(); }

std::optional<QString> optText(const Json& object, std::initializer_list<std::string_view> keys) {
    for (const std::string_view key : keys) {
        // The first member found decides, even if its text is empty; later keys are then not
        // tried.
        if (const Json* value = member(object, key)) return textOf(value);
    }
    return std::nullopt;
}

QString strictText(const Json& object, std::string_view key, const QString& fallback) {
    const Json* value = member(object, key);
    if (!value) return fallback;
    // No text form is made here: 5 throws, where the lenient text() would give "5".
    if (!value->is_string()) throw JsonShapeError("\"" + std::string(key) + "\" is not a text");
    const auto& s = value->get_ref<const std::string&>();
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

bool strictFlag(const Json& object, std::string_view key, bool fallback) {
    const Json* value = member(object, key);
    if (!value) return fallback;
    if (!value->is_boolean()) throw JsonShapeError("\"" + std::string(key) + "\" is not a flag");
    return value->get<bool>();
}

void requireObject(const Json& value, std::string_view what) {
    if (!value.is_object()) throw JsonShapeError(std::string(what) + " is not a JSON object");
}

}  // namespace jsonio
