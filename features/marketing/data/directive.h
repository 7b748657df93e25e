#pragma once

#include "core/models/json_io.h"

#include <QString>

// One management directive broadcast to the field team.
struct Directive {
    qint64 id = 0;
    QString title;
    QString instructions;
    // "NORMAL", "HIGH" or "URGENT"; any other text passes unchanged.
    QString priority = QStringLiteral("NORMAL");
    QString priorityDisplay = QStringLiteral("Normal");
    QString senderName = QStringLiteral("Supervisor");
    QString targetRepName = QStringLiteral("Broadcast");
    bool isAcknowledged = false;
    QString createdAt;

    // Throws jsonio::JsonShapeError when the value is no object or "is_acknowledged" is neither a flag nor null.
    static Directive fromJson(const jsonio::Json& json);
    jsonio::Json toJson() const;

    bool operator==(const Directive&) const = default;
};
