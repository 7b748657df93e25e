/*
 * Maps an outreach thread entry between JSON and its record, using the same keys both ways.
 * Defaults for author and interaction type come from the struct.
 */
#include "features/supervision/data/outreach_note.h"

#include "core/models/json_io.h"
#include "features/supervision/data/dossier_fields.h"

OutreachNote OutreachNote::fromJson(const Json& json) {
    jsonio::requireObject(json, "note");
    OutreachNote note;
    // An unreadable id becomes 0 instead of failing the note.
    note.id = dossierInteger(json, "id");
    note.author = jsonio::text(json, "author", note.author);
    note.interactionType = jsonio::text(json, "interaction_type", note.interactionType);
    note.content = jsonio::text(json, "content");
    note.nextAction = jsonio::text(json, "next_action");
    // The timestamp stays plain text and is not parsed, so an unusual format cannot cause an
    // error.
    note.createdAt = jsonio::text(json, "created_at");
    return note;
}

OutreachNote::Json OutreachNote::toJson() const {
    return Json{{"id", id},
                {"author", jsonio::toJson(author)},
                {"interaction_type", jsonio::toJson(interactionType)},
                {"content", jsonio::toJson(content)},
                {"next_action", jsonio::toJson(nextAction)},
                {"created_at", jsonio::toJson(createdAt)}};
}
