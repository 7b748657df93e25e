#pragma once

#include "features/supervision/data/follow_up_user.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

// What the outreach centre shows. Replaced whole by UsersOutreachController on every change.
struct UsersOutreachState {
    using Json = nlohmann::ordered_json;

    bool isLoading = false;
    bool isLoadingMore = false;
    bool isSubmitting = false;
    int page = 1;
    bool hasMore = true;
    // q, role, timeframe, status; never a null or "" value once set through applyFilters.
    Json filters = Json::object();
    QList<FollowUpUser> users;
    // The last load of page 1 failed: the list is empty for want of an answer, not of users.
    bool usersFailed = false;
    // Insertion-ordered; may hold ids that are no longer in users.
    QList<qint64> selectedUserIds;
    Json kpis = Json::object();
    std::optional<QString> errorMessage;
    std::optional<QString> successMessage;

    struct Changes {
        std::optional<bool> isLoading;
        std::optional<bool> isLoadingMore;
        std::optional<bool> isSubmitting;
        std::optional<int> page;
        std::optional<bool> hasMore;
        std::optional<Json> filters;
        std::optional<QList<FollowUpUser>> users;
        std::optional<bool> usersFailed;
        std::optional<QList<qint64>> selectedUserIds;
        std::optional<Json> kpis;
        std::optional<QString> errorMessage;
        std::optional<QString> successMessage;
        // Drops both texts, also any given here.
        bool clearMessages = false;
    };
    // A value not given keeps the current one.
    //   state.copyWith({.isLoading = true, .clearMessages = true});
    UsersOutreachState copyWith(Changes changes) const;

    bool isSelected(qint64 id) const { return selectedUserIds.contains(id); }

    bool operator==(const UsersOutreachState&) const = default;
};
