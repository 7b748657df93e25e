/*
 * Converts a lead, with its nested campaign, representative, visits and history, from and to JSON.
 * Scalars fall back to defaults or to absent values, but the nested parts are read by their own
 * fromJson, and a shape error in one of them passes through and rejects the whole lead. The
 * monthly targets are handled in a loop over the key table in the struct, which keeps reading and
 * writing in the same month order.
 */
#include "core/models/lead.h"

Lead Lead::fromJson(const jsonio::Json& json) {
    jsonio::requireObject(json, "Lead");
    Lead l;
    l.id = jsonio::text(json, "id");
    // The id and the details are read independently: a lead with only "campaign_details" has no
    // campaign id here, and one with only the id has no details.
    l.campaign = jsonio::optInteger(json, "campaign");
    l.campaignDetails = jsonio::optRecord<Campaign>(json, "campaign_details");
    l.leadType = jsonio::text(json, "lead_type", l.leadType);
    l.facilityName = jsonio::text(json, "facility_name");
    l.phyName = jsonio::text(json, "phy_name", l.phyName);
    l.address = jsonio::text(json, "address");
    l.specialtyRaw = jsonio::text(json, "specialty_raw");
    l.specialtyCategory = jsonio::text(json, "specialty_category", l.specialtyCategory);
    l.classification = jsonio::text(json, "classification", l.classification);
    l.phoneNumber = jsonio::text(json, "phone_number");
    l.email = jsonio::text(json, "email");
    l.pipelineStage = jsonio::text(json, "pipeline_stage", l.pipelineStage);
    // 85 and "85" give 85, but 85.0 is not read as an integer and gives 0.
    l.leadScore = jsonio::integer(json, "lead_score");
    l.nextFollowUpDate = jsonio::optText(json, "next_follow_up_date");
    l.assignedRep = jsonio::optRecord<RepBrief>(json, "assigned_rep_details");
    l.tenantOrganization = jsonio::optText(json, "tenant_organization");
    l.tenantClinic = jsonio::optText(json, "tenant_clinic");
    // The geography ids must be integers. A name such as "Aden" in their place reads as absent,
    // and toJson then writes null for it.
    l.country = jsonio::optInteger(json, "country");
    l.governorate = jsonio::optInteger(json, "governorate");
    l.governorateName = jsonio::optText(json, "governorate_name");
    l.region = jsonio::optInteger(json, "region");
    l.regionName = jsonio::optText(json, "region_name");
    l.subRegion = jsonio::optInteger(json, "sub_region");
    // The key's position is the array index, so "target_mar" at position 2 fills
    // monthlyTargets[2]. Both arrays have twelve entries and must stay equally long and in the
    // same order. A missing month counts as 0.
    for (std::size_t month = 0; month < kTargetKeys.size(); ++month) {
        l.monthlyTargets[month] = jsonio::integer(json, kTargetKeys[month]);
    }
    // Taken as the server sends it, not summed from the months. Code that changes monthlyTargets
    // has to update this too if the two are to agree.
    l.targetTotal = jsonio::integer(json, "target_total");
    l.isConverted = jsonio::flag(json, "is_converted");
    l.googleMapsUrl = jsonio::text(json, "google_maps_url");
    l.gpsCoordinates = jsonio::text(json, "gps_coordinates");
    // A missing or null list reads as empty, but a single element that is no object discards the
    // lead, not just that element.
    l.activities = jsonio::recordList<FieldVisitRecord>(json, "activities");
    l.campaignHistory = jsonio::recordList<CampaignHistoryEntry>(json, "campaign_history");
    l.createdAt = jsonio::text(json, "created_at");
    l.updatedAt = jsonio::text(json, "updated_at");
    return l;
}

jsonio::Json Lead::toJson() const {
    jsonio::Json json = jsonio::Json::object();
    json["id"] = jsonio::toJson(id);
    json["campaign"] = jsonio::toJson(campaign);
    json["campaign_details"] = jsonio::recordToJson(campaignDetails);
    json["lead_type"] = jsonio::toJson(leadType);
    json["facility_name"] = jsonio::toJson(facilityName);
    json["phy_name"] = jsonio::toJson(phyName);
    json["address"] = jsonio::toJson(address);
    json["specialty_raw"] = jsonio::toJson(specialtyRaw);
    json["specialty_category"] = jsonio::toJson(specialtyCategory);
    json["classification"] = jsonio::toJson(classification);
    json["phone_number"] = jsonio::toJson(phoneNumber);
    json["email"] = jsonio::toJson(email);
    json["pipeline_stage"] = jsonio::toJson(pipelineStage);
    json["lead_score"] = leadScore;
    json["next_follow_up_date"] = jsonio::toJson(nextFollowUpDate);
    json["assigned_rep_details"] = jsonio::recordToJson(assignedRep);
    json["tenant_organization"] = jsonio::toJson(tenantOrganization);
    json["tenant_clinic"] = jsonio::toJson(tenantClinic);
    json["country"] = jsonio::toJson(country);
    json["governorate"] = jsonio::toJson(governorate);
    json["governorate_name"] = jsonio::toJson(governorateName);
    json["region"] = jsonio::toJson(region);
    json["region_name"] = jsonio::toJson(regionName);
    json["sub_region"] = jsonio::toJson(subRegion);
    for (std::size_t month = 0; month < kTargetKeys.size(); ++month) {
        // The explicit std::string is needed because a string_view does not convert to one
        // implicitly.
        json[std::string(kTargetKeys[month])] = monthlyTargets[month];
    }
    json["target_total"] = targetTotal;
    json["is_converted"] = isConverted;
    json["google_maps_url"] = jsonio::toJson(googleMapsUrl);
    json["gps_coordinates"] = jsonio::toJson(gpsCoordinates);
    // An empty list is written as [] and not as null; both read back as an empty list.
    json["activities"] = jsonio::recordsToJson(activities);
    json["campaign_history"] = jsonio::recordsToJson(campaignHistory);
    json["created_at"] = jsonio::toJson(createdAt);
    json["updated_at"] = jsonio::toJson(updatedAt);
    return json;
}
