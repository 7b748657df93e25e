#pragma once

#include "core/models/field_visit_record.h"
#include "features/supervision/data/team_activity_kpis.h"

#include <QString>

#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

// What the supervisor's feed shows. Replaced whole on every change.
struct TeamActivityFeedState {
    bool isLoading = false;
    bool isLoadingMore = false;
    bool isSubmittingFeedback = false;
    // The last page fetched.
    qint64 page = 1;
    bool hasMore = true;
    TeamActivityKpis kpis;
    std::vector<FieldVisitRecord> activities;
    // The last load of the first page failed: the list is empty for want of an answer, not of activities.
    bool activitiesFailed = false;
    // Sent with every page request: "search" and "has_feedback" ("pending").
    nlohmann::ordered_json filters = nlohmann::ordered_json::object();
    std::optional<QString> errorMessage;
    std::optional<QString> successMessage;

    struct Changes {
        std::optional<bool> isLoading;
        std::optional<bool> isLoadingMore;
        std::optional<bool> isSubmittingFeedback;
        std::optional<qint64> page;
        std::optional<bool> hasMore;
        std::optional<TeamActivityKpis> kpis;
        std::optional<std::vector<FieldVisitRecord>> activities;
        std::optional<bool> activitiesFailed;
        std::optional<nlohmann::ordered_json> filters;
        std::optional<QString> errorMessage;
        std::optional<QString> successMessage;
        // Drops both texts, also when one is given.
        bool clearMessages = false;
    };

    // A copy with the given values; everything not given stays.
    TeamActivityFeedState copyWith(Changes changes) const;

    bool operator==(const TeamActivityFeedState&) const = default;
};
