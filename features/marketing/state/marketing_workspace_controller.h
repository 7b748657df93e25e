#pragma once

// The one app-wide holder of the field-marketing workspace. Every marketing screen, and the directive,
// discussion and ambassador screens of supervision, read MarketingWorkspaceState from it and change it only
// through its operations:
//
//   auto workspace = marketingWorkspaceEntry();
//   connect(workspace.get(), &MarketingWorkspaceController::stateChanged, this,
//           [this](const MarketingWorkspaceState& previous, const MarketingWorkspaceState& current) { ... });
//   workspace->loadLeads();                       // started, not awaited
//   bool saved = co_await workspace->createLead(fields);
//
// Each operation publishes new states as it goes (one isLoading flag for all of them) and catches every failure
// itself: the failure's message lands in errorMessage. The operations a screen awaits answer an Outcome that
// carries their own text as well, which is what the awaiting screen shows (a listener may clear the state's
// texts before it resumes).
// An operation holds its controller alive until it ends, so a late reply lands in its holder.
//
// Two rules keep late replies out of the wrong place. A load whose request has been superseded by a newer one
// of the same kind (a next page after a filter change, an older search, a refresh) publishes nothing: neither
// data, failure nor the end of its loading flag, which the newer request ends. And after resetForSignOut nothing that was running for the previous account publishes
// at all.

#include "core/models/outcome.h"
#include "core/async/latest_request.h"
#include "core/offline/queue_account.h"
#include "features/marketing/data/marketing_repository.h"
#include "features/marketing/state/marketing_workspace_state.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <array>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class MarketingWorkspaceController : public QObject, public std::enable_shared_from_this<MarketingWorkspaceController> {
    Q_OBJECT
  public:
    using Json = nlohmann::ordered_json;
    using Changes = MarketingWorkspaceState::Changes;

    // The texts of the workspace's own operations (English only; screens show them as they are).
    static const QString kCampaignLaunched;
    static const QString kCampaignDeleted;
    static const QString kLeadCreated;
    static const QString kLeadSavedOffline;
    static const QString kLeadDeleted;
    static const QString kVisitRecordDeleted;
    static const QString kTargetsMapped;
    static const QString kSampleRequestQueued;
    static const QString kDirectiveBroadcast;
    static const QString kAmbassadorApplicationSubmitted;

    explicit MarketingWorkspaceController(std::shared_ptr<MarketingRepository> repository,
                                          MarketingWorkspaceState initial = {});
    ~MarketingWorkspaceController() override;

    // The current state; the reference holds until the next publish. Keep the snapshot to hold it longer.
    const MarketingWorkspaceState& state() const { return *m_state; }
    std::shared_ptr<const MarketingWorkspaceState> snapshot() const { return m_state; }

    // Drops both texts and the credentials; screens call it once they have shown a text.
    MarketingWorkspaceState clearMessages();
    // Drops the one-time credentials once their dialog has been shown and closed.
    void clearProvisionedCredentials();
    // Sign-out: back to the initial state, and nothing still running for the signed-out account publishes.
    void resetForSignOut();

    // Dashboard and campaigns.
    QCoro::Task<Outcome> loadDashboard();
    QCoro::Task<Outcome> loadCampaigns();
    QCoro::Task<Outcome> loadCampaignAnalytics(qint64 campaignId);
    QCoro::Task<Outcome> createCampaign(Json fields);
    QCoro::Task<Outcome> deleteCampaign(qint64 campaignId);
    QCoro::Task<void> loadAvailableSuppliers();
    QCoro::Task<Outcome> mapTargetsToCampaign(qint64 campaignId, Json filters);
    // {"count", "hot_leads_count"} for a targeting filter; zeros on any failure. Publishes nothing.
    QCoro::Task<Json> previewMatchCount(Json filters);

    // Leads. loadLeads(true) fetches the next page unless none is left or one is already on its way.
    QCoro::Task<Outcome> loadLeads(bool loadMore = false);
    // Online the lead goes to the server; offline it is queued for "leads/".
    QCoro::Task<Outcome> createLead(Json fields);
    QCoro::Task<Outcome> updateLeadStage(QString leadId, QString stage);
    QCoro::Task<Outcome> deleteLead(QString leadId);
    QCoro::Task<Outcome> deleteVisitRecord(qint64 activityId);
    // Merges the filters into leadFilters (dropping null and "" values), goes back to page 1 and starts the
    // reload, whose task is returned; callers need not await it.
    QCoro::Task<Outcome> applyLeadFilters(const Json& filters);
    QCoro::Task<Outcome> clearLeadFilters();
    // Turns a won lead into a tenant workspace; keeps the reply's one-time credentials in the state.
    QCoro::Task<Outcome> convertLeadToTenant(QString leadId, Json fields);

    // Field work. A check-in and a sample request always go to the offline queue; they answer false (with the
    // failure's message in errorMessage) when the queue could not store them. The check-in is the work of the
    // owner taken when the user pressed (before the position was read), also when a sign-out ran meanwhile.
    QCoro::Task<Outcome> submitVisitCheckIn(QString leadId, QString notes, QString position,
                                         std::optional<QString> photoPath, std::optional<QString> signature,
                                         QueueOwner owner = QueueOwner::now());
    QCoro::Task<void> optimizeRoute(Json filters);
    QCoro::Task<Outcome> loadInventory();
    QCoro::Task<Outcome> requestSample(qint64 itemId, qint64 quantity);
    QCoro::Task<void> loadAudienceDrilldown(QString sector, std::optional<QString> search = {});

    // Supervision.
    QCoro::Task<void> loadDirectives();
    QCoro::Task<Outcome> acknowledgeDirective(qint64 directiveId);
    QCoro::Task<Outcome> broadcastDirective(QString title, QString instructions, QString priority);
    QCoro::Task<Outcome> loadComments(qint64 activityId);
    // The activity whose thread `comments` holds (or is being loaded); none before the first load.
    std::optional<qint64> commentsActivity() const { return m_commentsActivity; }
    QCoro::Task<Outcome> postComment(qint64 activityId, QString message, bool isDirective);
    QCoro::Task<void> loadAmbassadorMetrics();
    QCoro::Task<Outcome> submitAmbassadorApplication(Json application);

  signals:
    // Every publish, also one that changes no value.
    void stateChanged(const MarketingWorkspaceState& previous, const MarketingWorkspaceState& current);

  private:
    // The kinds of list and search loads; a newer load of a kind supersedes the older ones.
    enum class LoadKind {
        Dashboard,
        Leads,
        Campaigns,
        CampaignAnalytics,
        Suppliers,
        Route,
        Inventory,
        Audience,
        Directives,
        Comments,
        Count
    };

    // What a running operation carries: its keep-alive and the account it runs for.
    struct Op {
        std::shared_ptr<MarketingWorkspaceController> keep;
        quint64 epoch = 0;
    };

    Op begin();
    bool live(const Op& op) const { return op.epoch == m_epoch; }
    RequestTicket startLoad(LoadKind kind) { return m_loads[static_cast<size_t>(kind)].issue(); }
    // True when the reply of this load may publish: no newer load of its kind has started since.
    bool acceptLoad(LoadKind kind, const RequestTicket& load) { return m_loads[static_cast<size_t>(kind)].accept(load); }
    bool isNewestLoad(LoadKind kind, const RequestTicket& load) const {
        return m_loads[static_cast<size_t>(kind)].isNewest(load);
    }
    const LatestRequest& leadLoads() const { return m_loads[static_cast<size_t>(LoadKind::Leads)]; }

    void publish(Changes changes);
    // Starts the leads' reload after an operation that changed them and answers done at once; its follow-up
    // tells how the reload ended.
    Outcome followedByLeadsReload(Outcome done);
    Outcome followedBy(Outcome done, QCoro::Task<Outcome> reload);
    // Publishes errorMessage = the mapped failure's message with the given changes; reports first when asked.
    // Answers the message.
    QString publishFailure(std::exception_ptr error, bool report, Changes changes = {});

    std::shared_ptr<MarketingRepository> m_repository;
    MarketingWorkspaceState m_initial;
    std::shared_ptr<const MarketingWorkspaceState> m_state;
    quint64 m_epoch = 0;
    std::array<LatestRequest, static_cast<size_t>(LoadKind::Count)> m_loads{};
    // The activity whose discussion `comments` holds, so a late post is not appended to another thread.
    std::optional<qint64> m_commentsActivity;
};
