/*
 * Reads a campaign from the server's JSON and writes it back. Each scalar goes through a lenient
 * jsonio reader, so a bad value costs only its own field, while a value that is no object is
 * refused before any field is read.
 */
#include "core/models/campaign.h"

Campaign Campaign::fromJson(const jsonio::Json& json) {
    jsonio::requireObject(json, "Campaign");
    Campaign c;
    c.id = jsonio::integer(json, "id");
    c.name = jsonio::text(json, "name");
    c.campaignType = jsonio::text(json, "campaign_type", c.campaignType);
    c.status = jsonio::text(json, "status", c.status);
    c.description = jsonio::text(json, "description");
    // Amounts may come as numbers or as text: 1500 and "1500.0" both give 1500. Missing or
    // unreadable amounts become 0, so a 0 does not prove that the server sent one.
    c.budgetAllocated = jsonio::real(json, "budget_allocated");
    c.actualSpent = jsonio::real(json, "actual_spent");
    c.expectedRevenue = jsonio::real(json, "expected_revenue");
    c.tenantOrganization = jsonio::optText(json, {"tenant_organization", "tenant_supplier"});
    c.tenantClinic = jsonio::optText(json, "tenant_clinic");
    c.startDate = jsonio::text(json, "start_date");
    c.endDate = jsonio::optText(json, "end_date");
    c.totalLeads = jsonio::integer(json, "total_leads");
    c.convertedLeads = jsonio::integer(json, "converted_leads");
    // Only the JSON boolean true sets this; 1 and "true" both leave the campaign inactive.
    c.isActive = jsonio::flag(json, "is_active");
    c.createdAt = jsonio::text(json, "created_at");
    return c;
}

jsonio::Json Campaign::toJson() const {
    jsonio::Json json = jsonio::Json::object();
    json["id"] = id;
    json["name"] = jsonio::toJson(name);
    json["campaign_type"] = jsonio::toJson(campaignType);
    json["status"] = jsonio::toJson(status);
    json["description"] = jsonio::toJson(description);
    // Plain numbers are assigned directly, because the jsonio::toJson overloads for numbers take
    // optionals.
    json["budget_allocated"] = budgetAllocated;
    json["actual_spent"] = actualSpent;
    json["expected_revenue"] = expectedRevenue;
    json["tenant_organization"] = jsonio::toJson(tenantOrganization);
    json["tenant_clinic"] = jsonio::toJson(tenantClinic);
    json["start_date"] = jsonio::toJson(startDate);
    json["end_date"] = jsonio::toJson(endDate);
    json["total_leads"] = totalLeads;
    json["converted_leads"] = convertedLeads;
    json["is_active"] = isActive;
    json["created_at"] = jsonio::toJson(createdAt);
    return json;
}
