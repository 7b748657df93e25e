/*
 * Copies four figures out of one JSON object into a plain value, after checking that it is an
 * object.
 */
#include "features/supervision/data/team_activity_kpis.h"

TeamActivityKpis TeamActivityKpis::fromJson(const jsonio::Json& json) {
    jsonio::requireObject(json, "TeamActivityKpis");
    TeamActivityKpis kpis;
    kpis.totalVisits = jsonio::integer(json, "total_visits");
    kpis.visitsToday = jsonio::integer(json, "visits_today");
    kpis.pendingCoachingFeedback = jsonio::integer(json, "pending_coaching_feedback");
    kpis.gpsVerifiedPercentage = jsonio::real(json, "gps_verified_percentage");
    return kpis;
}
