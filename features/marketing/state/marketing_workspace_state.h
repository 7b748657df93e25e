#pragma once

#include "core/models/campaign.h"
#include "core/models/lead.h"
#include "features/marketing/data/directive.h"
#include "features/marketing/data/discussion_comment.h"
#include "features/marketing/data/facility_summary.h"
#include "features/marketing/data/inventory_item.h"
#include "features/marketing/data/sample_request.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

// The marketing workspace as every screen sees it. Immutable by convention: the controller replaces it whole
// through copyWith, and screens never change its lists or maps in place. The lists are implicitly shared, so a
// copy costs the same whatever their length.
struct MarketingWorkspaceState {
    using Json = nlohmann::ordered_json;

    // An operation of the workspace is running (one flag for all of them).
    bool isLoading = false;
    // A further page of leads is being fetched.
    bool isLoadingMore = false;
    // Number of the last page of leads fetched.
    int leadsPage = 1;
    // The last page of leads fetched was not empty.
    bool hasMoreLeads = true;
    // The last first page of leads asked for did not come: the list is empty because it failed, not by filter.
    bool leadsFailed = false;
    // Sent with every request for leads; a key is present only with a value that is neither null nor "".
    Json leadFilters = Json::object();
    // The whole reply of the dashboard request; its figures lie under "data".
    Json dashboard = Json::object();
    // The "data" of the last campaign analytics reply; it carries the campaign's "id".
    Json campaignAnalytics = Json::object();
    // Pages 1 to leadsPage, in the order fetched.
    QList<Lead> leads;
    QList<Campaign> campaigns;
    // The optimised route, in visiting order.
    QList<Lead> routeStops;
    // Suppliers that may own a B2B campaign, each with "id" and "name".
    QList<Json> availableSuppliers;
    QList<InventoryItem> inventory;
    QList<SampleRequest> sampleRequests;
    QList<Directive> directives;
    // The discussion of the activity that is open.
    QList<DiscussionComment> comments;
    // The facilities of the audience drilldown that is open.
    QList<FacilitySummary> audienceFacilities;
    Json ambassadorMetrics = Json::object();
    std::optional<QString> errorMessage;
    std::optional<QString> successMessage;
    // One-time credentials of a lead turned into a tenant; held only until their dialog has shown them.
    std::optional<Json> provisionedCredentials;

    // The values a copy replaces. A value left unset keeps the current one; the three clear flags make their
    // text or the credentials absent even when a new value is given beside them.
    struct Changes {
        std::optional<bool> isLoading;
        std::optional<bool> isLoadingMore;
        std::optional<int> leadsPage;
        std::optional<bool> hasMoreLeads;
        std::optional<bool> leadsFailed;
        std::optional<Json> leadFilters;
        std::optional<Json> dashboard;
        std::optional<Json> campaignAnalytics;
        std::optional<QList<Lead>> leads;
        std::optional<QList<Campaign>> campaigns;
        std::optional<QList<Lead>> routeStops;
        std::optional<QList<Json>> availableSuppliers;
        std::optional<QList<InventoryItem>> inventory;
        std::optional<QList<SampleRequest>> sampleRequests;
        std::optional<QList<Directive>> directives;
        std::optional<QList<DiscussionComment>> comments;
        std::optional<QList<FacilitySummary>> audienceFacilities;
        std::optional<Json> ambassadorMetrics;
        std::optional<QString> errorMessage;
        std::optional<QString> successMessage;
        std::optional<Json> provisionedCredentials;
        bool clearError = false;
        bool clearSuccess = false;
        bool clearCredentials = false;
    };

    //   state.copyWith({.isLoading = true, .clearError = true});
    MarketingWorkspaceState copyWith(Changes changes) const;

    bool operator==(const MarketingWorkspaceState&) const = default;
};
