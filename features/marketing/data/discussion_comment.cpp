/*
 * Converts one discussion entry between JSON and its struct, with the same keys in both
 * directions. The flags are read strictly, so a flag of the wrong kind fails the entry instead of
 * passing as false.
 */
#include "features/marketing/data/discussion_comment.h"

#include "core/models/json_io.h"

DiscussionComment DiscussionComment::fromJson(const jsonio::Json& json) {
    jsonio::requireObject(json, "DiscussionComment");
    DiscussionComment c;
    c.id = jsonio::integer(json, "id");
    c.authorId = jsonio::integer(json, "author_id");
    // The fallback is the struct's initial "User", still in place because nothing has assigned it
    // yet; the role falls back to "Representative" likewise.
    c.authorName = jsonio::text(json, "author_name", c.authorName);
    c.authorRole = jsonio::text(json, "author_role", c.authorRole);
    c.isManager = jsonio::strictFlag(json, "is_manager");
    c.isManagerDirective = jsonio::strictFlag(json, "is_manager_directive");
    c.message = jsonio::text(json, "message");
    c.createdAt = jsonio::text(json, "created_at");
    c.isMe = jsonio::strictFlag(json, "is_me");
    return c;
}

// Every field is written, so a fallback name or role appears in the output as if it had been
// received.
jsonio::Json DiscussionComment::toJson() const {
    jsonio::Json json = jsonio::Json::object();
    json["id"] = id;
    json["author_id"] = authorId;
    json["author_name"] = jsonio::toJson(authorName);
    json["author_role"] = jsonio::toJson(authorRole);
    json["is_manager"] = isManager;
    json["is_manager_directive"] = isManagerDirective;
    json["message"] = jsonio::toJson(message);
    json["created_at"] = jsonio::toJson(createdAt);
    json["is_me"] = isMe;
    return json;
}
