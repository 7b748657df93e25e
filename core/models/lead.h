#pragma once

#include "core/models/campaign.h"
#include "core/models/campaign_history_entry.h"
#include "core/models/field_visit_record.h"
#include "core/models/json_io.h"
#include "core/models/rep_brief.h"

#include <QString>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

// A target doctor or facility of a campaign, with its pipeline stage, geography, monthly targets, visits and
// campaign history.
struct Lead {
    // The server's keys of the twelve monthly targets, January first.
    static constexpr std::array<std::string_view, 12> kTargetKeys = {
        "target_jan", "target_feb", "target_mar", "target_apr", "target_may", "target_jun",
        "target_jul", "target_aug", "target_sep", "target_oct", "target_nov", "target_dec"};

    QString id;
    // The campaign's id.
    std::optional<qint64> campaign;
    std::optional<Campaign> campaignDetails;
    QString leadType = QStringLiteral("CLINIC");
    QString facilityName;
    // The physician's name.
    QString phyName = QStringLiteral("Unknown");
    QString address;
    QString specialtyRaw;
    QString specialtyCategory = QStringLiteral("other");
    QString classification = QStringLiteral("C");
    QString phoneNumber;
    QString email;
    QString pipelineStage = QStringLiteral("new");
    qint64 leadScore = 0;
    std::optional<QString> nextFollowUpDate;
    std::optional<RepBrief> assignedRep;
    std::optional<QString> tenantOrganization;
    std::optional<QString> tenantClinic;
    std::optional<qint64> country;
    std::optional<qint64> governorate;
    std::optional<QString> governorateName;
    std::optional<qint64> region;
    std::optional<QString> regionName;
    std::optional<qint64> subRegion;
    // Index 0 is January, in the order of kTargetKeys.
    std::array<qint64, 12> monthlyTargets{};
    qint64 targetTotal = 0;
    bool isConverted = false;
    QString googleMapsUrl;
    // Latitude and longitude joined by a comma.
    QString gpsCoordinates;
    std::vector<FieldVisitRecord> activities;
    std::vector<CampaignHistoryEntry> campaignHistory;
    QString createdAt;
    QString updatedAt;

    // Throws jsonio::JsonShapeError when the value is no object, when "activities" or "campaign_history" is not a
    // list of objects, or when "campaign_details" or "assigned_rep_details" is neither an object nor null.
    static Lead fromJson(const jsonio::Json& json);
    jsonio::Json toJson() const;

    bool operator==(const Lead&) const = default;
};
