#pragma once

// The marketing workspace's only road to the server. Each operation sends one request through the shared
// ApiClient and turns the reply into records, a map or a flag. Every failure, including the repository's own
// refusal of a reply, leaves an operation as the ApiFailure that mapApiFailure makes of it; a refusal thus reads
// "Unexpected Runtime Error: Exception: " followed by the server's "message" or the operation's fallback text.
//
//   MarketingRepository repository(ServiceLocator::instance().get<ApiClient>());
//   QList<Lead> page = co_await repository.fetchLeads({{"page", 2}, {"stage", "won"}});

#include "core/models/campaign.h"
#include "core/models/lead.h"
#include "features/marketing/data/directive.h"
#include "features/marketing/data/discussion_comment.h"
#include "features/marketing/data/facility_summary.h"
#include "features/marketing/data/inventory_item.h"
#include "features/marketing/data/sample_request.h"
#include "features/marketing/data/territory_intelligence.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class ApiClient;

class MarketingRepository {
  public:
    using Json = nlohmann::ordered_json;

    explicit MarketingRepository(std::shared_ptr<ApiClient> client);

    // The list a reply body carries, whatever its shape: "data" (or "data"."results") of a success envelope,
    // else a top-level "results", else a bare list; an empty list for anything else. Never throws.
    static Json extractList(const Json& body);

    QCoro::Task<QList<Campaign>> fetchCampaigns();
    QCoro::Task<void> createCampaign(Json fields);
    // The reply's "data" map.
    QCoro::Task<Json> fetchCampaignAnalytics(qint64 campaignId);
    QCoro::Task<void> deleteCampaign(qint64 campaignId);
    // Suppliers that may own a B2B campaign, each a map with "id" and "name".
    QCoro::Task<QList<Json>> fetchAvailableSuppliers();
    // The server's "success" flag; false is no failure.
    QCoro::Task<bool> importTargetsToCampaign(qint64 campaignId, Json filters);

    // One page of leads; the query holds "page" and the lead filters.
    QCoro::Task<QList<Lead>> fetchLeads(Json query);
    QCoro::Task<Lead> createLead(Json fields);
    // The reply map with "count" and "hot_leads_count"; both 0 for an empty reply.
    QCoro::Task<Json> fetchLeadCountPreview(Json filters);
    QCoro::Task<void> updateLeadStage(QString leadId, QString stage);
    QCoro::Task<void> deleteLead(QString leadId);
    // The reply map ("message", "credentials", ...) of a lead turned into a tenant workspace.
    QCoro::Task<Json> convertLeadToNode(QString leadId, Json fields);
    QCoro::Task<void> deleteActivity(qint64 activityId);

    // The whole reply; its "data" holds the figures.
    QCoro::Task<Json> fetchDashboard();
    QCoro::Task<QList<Lead>> optimizeRoute(Json filters);
    QCoro::Task<QList<InventoryItem>> fetchInventory();
    QCoro::Task<QList<SampleRequest>> fetchSampleRequests();
    // "q" is sent only for a search text that is not empty.
    QCoro::Task<QList<FacilitySummary>> fetchAudienceDrilldown(QString sector, std::optional<QString> search = {});
    QCoro::Task<TerritoryIntelligence> fetchSupervisorIntelligence(Json filters);

    QCoro::Task<QList<Directive>> fetchDirectives();
    // True when the server accepted the directive; a refusal throws with the reply's "message" (or a fallback).
    QCoro::Task<bool> dispatchDirective(QString title, QString instructions, QString priority);
    // True when the server accepted the acknowledgement.
    QCoro::Task<bool> acknowledgeDirective(qint64 directiveId);
    QCoro::Task<QList<DiscussionComment>> fetchComments(qint64 activityId);
    // The stored entry as the server gives it back.
    QCoro::Task<DiscussionComment> postComment(qint64 activityId, QString message, bool isDirective);
    // True when the server accepted the application; a reply that refuses it fails with its "message".
    QCoro::Task<bool> submitAmbassadorApplication(Json application);
    QCoro::Task<Json> fetchAmbassadorMetrics();

  private:
    std::shared_ptr<ApiClient> m_client;
};

class ServiceLocator;
// Records the repository's factory in the locator (the application's start-up does it; the accessor below does
// it itself when no start-up ran, as in tests).
void registerMarketingRepository(ServiceLocator& locator);
// The one marketing repository of the run, from the ServiceLocator.
std::shared_ptr<MarketingRepository> marketingRepository();
