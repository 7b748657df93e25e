#pragma once

#include "core/models/json_io.h"

#include <QString>

#include <vector>

// One representative active in the field today.
struct LiveFieldRep {
    QString username;
    QString firstName;
    QString lastName;
    qint64 visitsToday = 0;

    static LiveFieldRep fromJson(const jsonio::Json& json);
    jsonio::Json toJson() const;

    bool operator==(const LiveFieldRep&) const = default;
};

// One region of the conversion heatmap.
struct TerritoryMetrics {
    QString regionNameEn;
    QString regionNameAr;
    qint64 totalLeads = 0;
    qint64 hotLeads = 0;
    qint64 conversions = 0;

    // Conversions per hundred leads; 0 for a region without leads.
    double winRate() const;
    // Share of hot leads, from 0 to 1; 0 for a region without leads.
    double heat() const;

    static TerritoryMetrics fromJson(const jsonio::Json& json);
    jsonio::Json toJson() const;

    bool operator==(const TerritoryMetrics&) const = default;
};

// The supervisor's live picture of a territory.
struct TerritoryIntelligence {
    std::vector<TerritoryMetrics> territories;
    std::vector<LiveFieldRep> activeRepsToday;
    qint64 totalHotLeads = 0;
    qint64 totalFieldDeploymentsToday = 0;

    // Throws jsonio::JsonShapeError when the value is no object or one of its lists is not a list of objects.
    static TerritoryIntelligence fromJson(const jsonio::Json& json);
    jsonio::Json toJson() const;

    bool operator==(const TerritoryIntelligence&) const = default;
};
