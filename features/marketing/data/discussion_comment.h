#pragma once

#include "core/models/json_io.h"

#include <QString>

// One entry of a field activity's discussion thread.
struct DiscussionComment {
    qint64 id = 0;
    qint64 authorId = 0;
    QString authorName = QStringLiteral("User");
    QString authorRole = QStringLiteral("Representative");
    bool isManager = false;
    // An official management directive.
    bool isManagerDirective = false;
    QString message;
    QString createdAt;
    // Written by the signed-in user.
    bool isMe = false;

    // Throws jsonio::JsonShapeError when the value is no object or one of its flags is neither a flag nor null.
    static DiscussionComment fromJson(const jsonio::Json& json);
    jsonio::Json toJson() const;

    bool operator==(const DiscussionComment&) const = default;
};
