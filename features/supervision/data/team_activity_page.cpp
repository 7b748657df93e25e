/*
 * Assembles one page from three keys, or lets an exception from the readers pass to the caller.
 */
#include "features/supervision/data/team_activity_page.h"

TeamActivityPage TeamActivityPage::fromJson(const jsonio::Json& data) {
    jsonio::requireObject(data, "TeamActivityPage");
    TeamActivityPage page;
    // A page without headline numbers still counts, with zeros.
    page.kpis = jsonio::optRecord<TeamActivityKpis>(data, "kpis").value_or(TeamActivityKpis{});
    page.activities = jsonio::recordList<FieldVisitRecord>(data, "activities");
    page.hasMore = jsonio::strictFlag(data, "has_more", false);
    return page;
}
