#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// The message the server proposes for one user. Only messagePreview is used: the chat link is built from the
// user's own contact number, never from waUrl or phone.
struct WhatsAppOutreachPayload {
    using Json = nlohmann::ordered_json;

    QString waUrl;
    QString phone;
    QString userName;
    QString role;
    QString messagePreview;

    // Read from the top level of the reply body.
    static WhatsAppOutreachPayload fromJson(const Json& json);
    Json toJson() const;

    bool operator==(const WhatsAppOutreachPayload&) const = default;
};
