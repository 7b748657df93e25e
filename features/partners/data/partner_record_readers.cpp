/*
 * Implements the readers that keep a list or object of a reply as raw JSON, and the one that turns
 * a single value into display text.
 */
#include "features/partners/data/partner_record_readers.h"

namespace partner_io {

Json objectList(const Json& object, std::string_view key) {
    const Json* value = jsonio::member(object, key);
    if (!value) return Json::array();
    if (!value->is_array()) throw jsonio::JsonShapeError("\"" + std::string(key) + "\" is not a list");
    // One bad element refuses the whole list: [{"n": 1}, 3] throws at the 3, while an empty list
    // passes.
    for (const Json& element : *value) {
        if (!element.is_object())
            throw jsonio::JsonShapeError("an element of \"" + std::string(key) + "\" is not an object");
    }
    return *value;
}

Json object(const Json& object, std::string_view key) {
    const Json* value = jsonio::member(object, key);
    if (!value) return Json::object();
    if (!value->is_object()) throw jsonio::JsonShapeError("\"" + std::string(key) + "\" is not an object");
    return *value;
}

QString shownValue(const Json& object, std::string_view key) {
    // The dash replaces only an empty optional; a text that optText returns is shown unchanged.
    return jsonio::optText(object, key).value_or(QStringLiteral("—"));
}

}  // namespace partner_io
