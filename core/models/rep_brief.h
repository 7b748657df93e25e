#pragma once

#include "core/models/json_io.h"

#include <QString>

// The short form of a representative, as visits and leads carry it.
struct RepBrief {
    qint64 id = 0;
    QString username;
    QString fullName = QStringLiteral("Unknown User");

    // Throws jsonio::JsonShapeError when the value is no object.
    static RepBrief fromJson(const jsonio::Json& json);
    jsonio::Json toJson() const;

    bool operator==(const RepBrief&) const = default;
};
