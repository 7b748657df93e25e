/*
 * Maps five texts from and to JSON under the same five keys in both directions, so a key renamed
 * on one side must be renamed on the other.
 */
#include "features/supervision/data/whatsapp_outreach_payload.h"

#include "core/models/json_io.h"

WhatsAppOutreachPayload WhatsAppOutreachPayload::fromJson(const Json& json) {
    WhatsAppOutreachPayload payload;
    payload.waUrl = jsonio::text(json, "wa_url");
    payload.phone = jsonio::text(json, "phone");
    payload.userName = jsonio::text(json, "user_name");
    payload.role = jsonio::text(json, "role");
    payload.messagePreview = jsonio::text(json, "message_preview");
    return payload;
}

WhatsAppOutreachPayload::Json WhatsAppOutreachPayload::toJson() const {
    // The pairs become an object, and the ordered JSON type writes its keys in the order given
    // here.
    return Json{{"wa_url", jsonio::toJson(waUrl)},
                {"phone", jsonio::toJson(phone)},
                {"user_name", jsonio::toJson(userName)},
                {"role", jsonio::toJson(role)},
                {"message_preview", jsonio::toJson(messagePreview)}};
}
