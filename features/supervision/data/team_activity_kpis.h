#pragma once

#include "core/models/json_io.h"

#include <QtGlobal>

// The four headline numbers of the supervisor's feed, over the whole downline team.
struct TeamActivityKpis {
    qint64 totalVisits = 0;
    qint64 visitsToday = 0;
    qint64 pendingCoachingFeedback = 0;
    // The share of GPS-verified visits, as a percentage.
    double gpsVerifiedPercentage = 0.0;

    // Counts that are no whole number read as 0, an unreadable share as 0.0; never throws for a scalar.
    static TeamActivityKpis fromJson(const jsonio::Json& json);

    bool operator==(const TeamActivityKpis&) const = default;
};
