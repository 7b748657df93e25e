#pragma once

#include "core/models/json_io.h"

#include <string>
#include <string_view>

namespace marketing_detail {

// A flag of the supervision records: a JSON boolean, or null or missing for false. Any other kind fails the
// whole reply, so a server that starts sending "true" as text is noticed rather than read as false.
inline bool strictFlag(const jsonio::Json& object, std::string_view key) {
    const jsonio::Json* value = jsonio::member(object, key);
    if (!value) return false;
    if (!value->is_boolean()) throw jsonio::JsonShapeError("\"" + std::string(key) + "\" is not a flag");
    return value->get<bool>();
}

}  // namespace marketing_detail
