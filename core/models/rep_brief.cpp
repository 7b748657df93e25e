/*
 * Reads a representative from a JSON object and writes it back under the same three keys.
 */
#include "core/models/rep_brief.h"

RepBrief RepBrief::fromJson(const jsonio::Json& json) {
    jsonio::requireObject(json, "RepBrief");
    RepBrief rep;
    rep.id = jsonio::integer(json, "id");
    rep.username = jsonio::text(json, "username");
    // When neither key gives a text, the member's default "Unknown User" stays in place.
    if (auto name = jsonio::optText(json, {"full_name", "username"})) rep.fullName = std::move(*name);
    return rep;
}

jsonio::Json RepBrief::toJson() const {
    jsonio::Json json = jsonio::Json::object();
    json["id"] = id;
    json["username"] = jsonio::toJson(username);
    json["full_name"] = jsonio::toJson(fullName);
    return json;
}
