/*
 * Converts one campaign history entry from and to JSON; missing or null names keep the struct's
 * placeholder texts, which are then written out like real names, so a reader of the output cannot
 * tell them apart.
 */
#include "core/models/campaign_history_entry.h"

CampaignHistoryEntry CampaignHistoryEntry::fromJson(const jsonio::Json& json) {
    jsonio::requireObject(json, "CampaignHistoryEntry");
    CampaignHistoryEntry entry;
    entry.id = jsonio::integer(json, "id");
    entry.campaignName = jsonio::text(json, "campaign_name", entry.campaignName);
    entry.repName = jsonio::text(json, "rep_name", entry.repName);
    entry.joinedAt = jsonio::text(json, "joined_at");
    return entry;
}

jsonio::Json CampaignHistoryEntry::toJson() const {
    jsonio::Json json = jsonio::Json::object();
    json["id"] = id;
    json["campaign_name"] = jsonio::toJson(campaignName);
    json["rep_name"] = jsonio::toJson(repName);
    json["joined_at"] = jsonio::toJson(joinedAt);
    return json;
}
