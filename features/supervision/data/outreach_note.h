#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// One entry of the outreach strategy thread of a user's lead.
struct OutreachNote {
    using Json = nlohmann::ordered_json;

    qint64 id = 0;
    QString author = QStringLiteral("Representative");
    QString interactionType = QStringLiteral("Internal Note");
    QString content;
    QString nextAction;
    // Shown as the server wrote it.
    QString createdAt;

    static OutreachNote fromJson(const Json& json);
    Json toJson() const;

    bool operator==(const OutreachNote&) const = default;
};
