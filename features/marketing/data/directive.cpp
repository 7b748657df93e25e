/*
 * Converts one directive between JSON and its struct, using the same keys in both directions. The
 * fallback texts come from the struct's own initialisers, so they are defined in one place.
 */
#include "features/marketing/data/directive.h"

#include "core/models/json_io.h"

Directive Directive::fromJson(const jsonio::Json& json) {
    jsonio::requireObject(json, "Directive");
    Directive d;
    d.id = jsonio::integer(json, "id");
    d.title = jsonio::text(json, "title");
    d.instructions = jsonio::text(json, "instructions");
    // At this point d.priority still holds its initial "NORMAL", which is passed as the fallback.
    // The three texts below work the same way.
    d.priority = jsonio::text(json, "priority", d.priority);
    d.priorityDisplay = jsonio::text(json, "priority_display", d.priorityDisplay);
    d.senderName = jsonio::text(json, "sender_name", d.senderName);
    d.targetRepName = jsonio::text(json, "target_rep_name", d.targetRepName);
    d.isAcknowledged = jsonio::strictFlag(json, "is_acknowledged");
    d.createdAt = jsonio::text(json, "created_at");
    return d;
}

// Fallbacks become real values here: a directive read without a sender is written with
// "Supervisor".
jsonio::Json Directive::toJson() const {
    jsonio::Json json = jsonio::Json::object();
    json["id"] = id;
    json["title"] = jsonio::toJson(title);
    json["instructions"] = jsonio::toJson(instructions);
    json["priority"] = jsonio::toJson(priority);
    json["priority_display"] = jsonio::toJson(priorityDisplay);
    json["sender_name"] = jsonio::toJson(senderName);
    json["target_rep_name"] = jsonio::toJson(targetRepName);
    json["is_acknowledged"] = isAcknowledged;
    json["created_at"] = jsonio::toJson(createdAt);
    return json;
}
