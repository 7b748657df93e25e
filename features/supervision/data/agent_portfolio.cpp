/*
 * Reads an agent's figures and the nested list of recent visits from JSON. The portfolio reader
 * hands its list to the visit reader, so both records are built in one call and an error in a
 * visit leaves no partial portfolio.
 */
#include "features/supervision/data/agent_portfolio.h"

#include "core/models/json_io.h"

AgentVisitRow AgentVisitRow::fromJson(const jsonio::Json& json) {
    jsonio::requireObject(json, "agent visit");
    AgentVisitRow row;
    // Fallbacks come from the freshly built row, so changing a default in the struct changes it
    // here too.
    row.leadName = jsonio::text(json, "lead_name", row.leadName);
    row.visitType = jsonio::text(json, "visit_type", row.visitType);
    row.scheduledDate = jsonio::text(json, "scheduled_date");
    row.status = jsonio::text(json, "status", row.status);
    row.notes = jsonio::text(json, "notes");
    row.isGpsVerified = jsonio::strictFlag(json, "is_gps_verified");
    return row;
}

AgentPortfolio AgentPortfolio::fromJson(const jsonio::Json& json) {
    jsonio::requireObject(json, "agent portfolio");
    AgentPortfolio portfolio;
    portfolio.agentName = jsonio::text(json, "agent_name", portfolio.agentName);
    portfolio.agentPhone = jsonio::text(json, "agent_phone");
    portfolio.totalAssignedLeads = jsonio::integer(json, "total_assigned_leads");
    portfolio.wonConversions = jsonio::integer(json, "won_conversions");
    portfolio.doctorsCount = jsonio::integer(json, "doctors_count");
    portfolio.pharmaciesCount = jsonio::integer(json, "pharmacies_count");
    // A single visit with a badly typed GPS flag fails the whole portfolio.
    portfolio.recentActivities = jsonio::recordList<AgentVisitRow>(json, "recent_activities");
    return portfolio;
}
