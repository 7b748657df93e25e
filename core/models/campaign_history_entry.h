#pragma once

#include "core/models/json_io.h"

#include <QString>

// One past campaign of a lead.
struct CampaignHistoryEntry {
    qint64 id = 0;
    QString campaignName = QStringLiteral("Default Campaign");
    QString repName = QStringLiteral("Pool / Unassigned");
    // The date as the server writes it.
    QString joinedAt;

    // Throws jsonio::JsonShapeError when the value is no object.
    static CampaignHistoryEntry fromJson(const jsonio::Json& json);
    jsonio::Json toJson() const;

    bool operator==(const CampaignHistoryEntry&) const = default;
};
