/*
 * Converts a target lead between JSON and TargetLeadSummary, field by field and without checking
 * values against each other. fromJson starts from a default-built lead, and toJson writes the same
 * eleven keys back.
 */
#include "features/partners/data/target_lead_summary.h"

#include "features/partners/data/partner_record_readers.h"

TargetLeadSummary TargetLeadSummary::fromJson(const jsonio::Json& json) {
    using namespace partner_io;
    TargetLeadSummary lead;
    lead.id = text(json, "id");
    lead.facilityName = text(json, "facility_name");
    // Here and below, the third argument is the field's own initial value, which keeps the
    // fallback texts in the header alone.
    lead.phyName = text(json, "phy_name", lead.phyName);
    lead.phoneNumber = text(json, "phone_number");
    lead.leadType = text(json, "lead_type", lead.leadType);
    lead.classification = text(json, "classification", lead.classification);
    lead.classificationDisplay = text(json, "classification_display", lead.classificationDisplay);
    lead.pipelineStage = text(json, "pipeline_stage", lead.pipelineStage);
    lead.pipelineStageDisplay = text(json, "pipeline_stage_display", lead.pipelineStageDisplay);
    lead.leadScore = integer(json, "lead_score");
    // Kept as optional text and not parsed as a date.
    lead.nextFollowUpDate = optText(json, "next_follow_up_date");
    return lead;
}

// The member toJson hides the free function of that name, so the using-declaration is needed for
// the calls below to compile.
jsonio::Json TargetLeadSummary::toJson() const {
    using jsonio::toJson;
    return {{"id", toJson(id)},
            {"facility_name", toJson(facilityName)},
            {"phy_name", toJson(phyName)},
            {"phone_number", toJson(phoneNumber)},
            {"lead_type", toJson(leadType)},
            {"classification", toJson(classification)},
            {"classification_display", toJson(classificationDisplay)},
            {"pipeline_stage", toJson(pipelineStage)},
            {"pipeline_stage_display", toJson(pipelineStageDisplay)},
            {"lead_score", leadScore},
            {"next_follow_up_date", toJson(nextFollowUpDate)}};
}
