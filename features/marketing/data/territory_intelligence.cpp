/*
 * Reads the supervisor's territory reply into plain records, writes them back under the same keys,
 * and derives two ratios per region. TerritoryIntelligence is the root: its fromJson() builds the
 * region and representative lists from the other two types, and its toJson() mirrors that. The
 * ratios are computed on each call and never written to JSON.
 */
#include "features/marketing/data/territory_intelligence.h"

#include <algorithm>

LiveFieldRep LiveFieldRep::fromJson(const jsonio::Json& json) {
    jsonio::requireObject(json, "LiveFieldRep");
    LiveFieldRep rep;
    rep.username = jsonio::text(json, "rep__username");
    rep.firstName = jsonio::text(json, "rep__first_name");
    rep.lastName = jsonio::text(json, "rep__last_name");
    rep.visitsToday = jsonio::integer(json, "visits_today");
    return rep;
}

jsonio::Json LiveFieldRep::toJson() const {
    jsonio::Json json = jsonio::Json::object();
    json["rep__username"] = jsonio::toJson(username);
    json["rep__first_name"] = jsonio::toJson(firstName);
    json["rep__last_name"] = jsonio::toJson(lastName);
    json["visits_today"] = visitsToday;
    return json;
}

double TerritoryMetrics::winRate() const {
    // Keeps a region without leads from dividing by zero; a negative count ends here too.
    if (totalLeads < 1) return 0;
    // Both counts become double before the division, since whole numbers would cut the fraction: 3
    // conversions of 12 leads give 0.25 and so 25.0, where 3 / 12 in integers is 0. The result has
    // no upper cap.
    return static_cast<double>(conversions) / static_cast<double>(totalLeads) * 100.0;
}

double TerritoryMetrics::heat() const {
    if (totalLeads < 1) return 0;
    // The clamp holds the promised range even when the counts disagree: 3 hot of 12 leads give
    // 0.25, while 5 hot of 4 give 1.0 rather than 1.25.
    return std::clamp(static_cast<double>(hotLeads) / static_cast<double>(totalLeads), 0.0, 1.0);
}

TerritoryMetrics TerritoryMetrics::fromJson(const jsonio::Json& json) {
    jsonio::requireObject(json, "TerritoryMetrics");
    TerritoryMetrics m;
    m.regionNameEn = jsonio::text(json, "region__name_en");
    m.regionNameAr = jsonio::text(json, "region__name_ar");
    m.totalLeads = jsonio::integer(json, "total_leads");
    m.hotLeads = jsonio::integer(json, "hot_leads");
    m.conversions = jsonio::integer(json, "conversions");
    return m;
}

jsonio::Json TerritoryMetrics::toJson() const {
    jsonio::Json json = jsonio::Json::object();
    json["region__name_en"] = jsonio::toJson(regionNameEn);
    json["region__name_ar"] = jsonio::toJson(regionNameAr);
    json["total_leads"] = totalLeads;
    json["hot_leads"] = hotLeads;
    json["conversions"] = conversions;
    return json;
}

TerritoryIntelligence TerritoryIntelligence::fromJson(const jsonio::Json& json) {
    jsonio::requireObject(json, "TerritoryIntelligence");
    TerritoryIntelligence t;
    t.territories = jsonio::recordList<TerritoryMetrics>(json, "territories");
    t.activeRepsToday = jsonio::recordList<LiveFieldRep>(json, "active_reps_today");
    // Both totals are the server's own figures, not sums over the lists above, so they may differ
    // from what the lists add up to.
    t.totalHotLeads = jsonio::integer(json, "total_hot_leads");
    t.totalFieldDeploymentsToday = jsonio::integer(json, "total_field_deployments_today");
    return t;
}

jsonio::Json TerritoryIntelligence::toJson() const {
    jsonio::Json json = jsonio::Json::object();
    json["territories"] = jsonio::recordsToJson(territories);
    json["active_reps_today"] = jsonio::recordsToJson(activeRepsToday);
    json["total_hot_leads"] = totalHotLeads;
    json["total_field_deployments_today"] = totalFieldDeploymentsToday;
    return json;
}
