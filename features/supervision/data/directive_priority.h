#pragma once

#include <QString>

#include <vector>

// The priorities a directive is sent with, "NORMAL" first (the sheet's and the record's default).
struct DirectivePriority {
    const char* value;
    const char* english;
    const char* arabic;

    // The label in the language in force.
    QString label() const;

    static const std::vector<DirectivePriority>& all();
    static inline const QString kNormal = QStringLiteral("NORMAL");
};
