/*
 * Runs the workspace's operations as coroutines over one immutable state record that is replaced,
 * never edited, and announced through stateChanged. An operation notes the session with begin(),
 * publishes a busy state where it has one, awaits the repository and then checks that its result
 * still counts before publishing it. Loads also hold a ticket for their kind, so a late reply
 * cannot overwrite a newer one. Writes keep their own outcome and then start a reload of the list
 * they changed. Signing out moves the epoch on, which cuts off whatever is still waiting.
 */
#include "features/marketing/state/marketing_workspace_controller.h"

#include "core/logging/logging.h"
#include "core/models/json_io.h"
#include "core/network/api_failure.h"

const QString MarketingWorkspaceController::kCampaignLaunched = QStringLiteral("Campaign launched successfully!");
const QString MarketingWorkspaceController::kCampaignDeleted = QStringLiteral("Campaign deleted.");
const QString MarketingWorkspaceController::kLeadCreated = QStringLiteral("Target Lead Created Successfully!");
const QString MarketingWorkspaceController::kLeadSavedOffline = QStringLiteral("Offline Mode: Lead saved locally.");
const QString MarketingWorkspaceController::kLeadDeleted = QStringLiteral("Target Lead deleted.");
const QString MarketingWorkspaceController::kVisitRecordDeleted = QStringLiteral("Visit record deleted.");
const QString MarketingWorkspaceController::kTargetsMapped = QStringLiteral("Targets mapped successfully!");
const QString MarketingWorkspaceController::kSampleRequestQueued = QStringLiteral("Sample request queued!");
const QString MarketingWorkspaceController::kDirectiveBroadcast = QStringLiteral("Mission directive broadcasted!");
const QString MarketingWorkspaceController::kAmbassadorApplicationSubmitted =
    QStringLiteral("Application submitted! Regional manager will review soon.");

// The parameter is moved into m_initial and m_state is then copied from that member, so m_initial
// must stay declared before m_state. The kept copy is what resetForSignOut() returns to.
MarketingWorkspaceController::MarketingWorkspaceController(std::shared_ptr<MarketingRepository> repository,
                                                           MarketingWorkspaceState initial)
    : m_repository(std::move(repository)),
      m_initial(std::move(initial)),
      m_state(std::make_shared<const MarketingWorkspaceState>(m_initial)) {}

MarketingWorkspaceController::~MarketingWorkspaceController() = default;

// The locked pointer keeps a shared controller alive while the coroutine is suspended, and the
// epoch records which session the operation belongs to.
MarketingWorkspaceController::Op MarketingWorkspaceController::begin() { return Op{weak_from_this().lock(), m_epoch}; }

void MarketingWorkspaceController::publish(Changes changes) {
    auto next = std::make_shared<const MarketingWorkspaceState>(m_state->copyWith(std::move(changes)));
    // Both records stay alive for the whole emission, also when a watcher publishes again from its slot.
    const auto previous = std::exchange(m_state, next);
    emit stateChanged(*previous, *next);
}

// Adds the mapped error text to the caller's other changes, so the busy flag drops and the message
// appears in one emission. The same text is returned for the caller's Outcome.
QString MarketingWorkspaceController::publishFailure(std::exception_ptr error, bool report, Changes changes) {
    if (report) reportError(error);
    const QString message = mapApiFailure(error).message();
    changes.errorMessage = message;
    publish(std::move(changes));
    return message;
}

MarketingWorkspaceState MarketingWorkspaceController::clearMessages() {
    publish({.clearError = true, .clearSuccess = true, .clearCredentials = true});
    // Read after the emission, so it includes anything a watcher published from its slot.
    return *m_state;
}

void MarketingWorkspaceController::clearProvisionedCredentials() { publish({.clearCredentials = true}); }

void MarketingWorkspaceController::resetForSignOut() {
    // The epoch and the tickets change before the signal goes out, so a load that a watcher starts
    // from its slot already belongs to the new session and is not cut off with the old ones.
    ++m_epoch;
    m_commentsActivity.reset();
    for (LatestRequest& loads : m_loads) loads.supersede();
    // Starts from the initial record instead of copyWith(), so no field of the ended session can
    // be carried over.
    auto next = std::make_shared<const MarketingWorkspaceState>(m_initial);
    const auto previous = std::exchange(m_state, next);
    emit stateChanged(*previous, *next);
}

QCoro::Task<Outcome> MarketingWorkspaceController::loadDashboard() {
    const Op op = begin();
    // The ticket is taken before the busy state is published: a watcher that starts the same load
    // from its slot then holds the newer ticket, and this one gives way.
    const RequestTicket load = startLoad(LoadKind::Dashboard);
    publish({.isLoading = true, .clearError = true});
    try {
        Json dashboard = co_await m_repository->fetchDashboard();
        // An overtaken load publishes nothing, not even isLoading = false, because the flag now
        // belongs to the newer load.
        if (!live(op) || !acceptLoad(LoadKind::Dashboard, load)) co_return Outcome::replaced();
        publish({.isLoading = false, .dashboard = std::move(dashboard)});
        co_return Outcome::success();
    } catch (...) {
        if (!live(op) || !acceptLoad(LoadKind::Dashboard, load)) co_return Outcome::replaced();
        co_return Outcome::failure(publishFailure(std::current_exception(), true, {.isLoading = false}));
    }
}

QCoro::Task<Outcome> MarketingWorkspaceController::loadCampaigns() {
    const Op op = begin();
    const RequestTicket load = startLoad(LoadKind::Campaigns);
    publish({.isLoading = true, .clearError = true});
    try {
        QList<Campaign> campaigns = co_await m_repository->fetchCampaigns();
        if (!live(op)) co_return Outcome::replaced();
        if (!acceptLoad(LoadKind::Campaigns, load)) co_return Outcome::replaced();
        publish({.isLoading = false, .campaigns = std::move(campaigns)});
        co_return Outcome::success();
    } catch (...) {
        if (!live(op)) co_return Outcome::replaced();
        // An overtaken failure is still reported, but leaves the displayed state to the newer
        // load. After a sign-out the check above returns first and nothing is reported.
        if (!acceptLoad(LoadKind::Campaigns, load)) {
            reportError(std::current_exception());
            co_return Outcome::replaced();
        }
        co_return Outcome::failure(publishFailure(std::current_exception(), true, {.isLoading = false}));
    }
}

QCoro::Task<Outcome> MarketingWorkspaceController::loadCampaignAnalytics(qint64 campaignId) {
    const Op op = begin();
    // One ticket kind serves every campaign: if campaign 9 is opened while campaign 7 is loading,
    // the late reply for 7 is dropped although the ids differ.
    const RequestTicket load = startLoad(LoadKind::CampaignAnalytics);
    publish({.isLoading = true, .clearError = true});
    try {
        Json analytics = co_await m_repository->fetchCampaignAnalytics(campaignId);
        if (!live(op)) co_return Outcome::replaced();
        if (!acceptLoad(LoadKind::CampaignAnalytics, load)) co_return Outcome::replaced();
        publish({.isLoading = false, .campaignAnalytics = std::move(analytics)});
        co_return Outcome::success();
    } catch (...) {
        if (!live(op)) co_return Outcome::replaced();
        if (!acceptLoad(LoadKind::CampaignAnalytics, load)) {
            reportError(std::current_exception());
            co_return Outcome::replaced();
        }
        co_return Outcome::failure(publishFailure(std::current_exception(), true, {.isLoading = false}));
    }
}

QCoro::Task<Outcome> MarketingWorkspaceController::createCampaign(Json fields) {
    const Op op = begin();
    // The success text is dropped first so that a second launch is a new text to every listener.
    publish({.isLoading = true, .clearError = true, .clearSuccess = true});
    // Only the request sits inside the try, so trouble in the later publishing or reload cannot
    // turn a launched campaign into a failed one.
    try {
        co_await m_repository->createCampaign(std::move(fields));
    } catch (...) {
        // The caller still learns that the write failed, but with an empty text, and the new
        // session's state stays untouched.
        if (!live(op)) co_return Outcome::failure({});
        co_return Outcome::failure(publishFailure(std::current_exception(), true, {.isLoading = false}));
    }
    // Settled before the session check: the server has accepted the campaign, so the caller hears
    // of success even when the user has signed out meanwhile.
    Outcome done = Outcome::success(kCampaignLaunched);
    if (!live(op)) co_return done;
    publish({.isLoading = false, .successMessage = kCampaignLaunched});
    // loadCampaigns() clears the error but not the success text, so the launch message survives
    // the reload.
    co_return followedBy(std::move(done), loadCampaigns());
}

QCoro::Task<Outcome> MarketingWorkspaceController::deleteCampaign(qint64 campaignId) {
    const Op op = begin();
    publish({.isLoading = true, .clearError = true, .clearSuccess = true});
    try {
        co_await m_repository->deleteCampaign(campaignId);
    } catch (...) {
        if (!live(op)) co_return Outcome::failure({});
        co_return Outcome::failure(publishFailure(std::current_exception(), true, {.isLoading = false}));
    }
    Outcome done = Outcome::success(kCampaignDeleted);
    if (!live(op)) co_return done;
    // The deleted campaign stays in the published list until the reload brings a new one.
    publish({.isLoading = false, .successMessage = kCampaignDeleted});
    co_return followedBy(std::move(done), loadCampaigns());
}

// A quiet background load: it raises no busy flag and publishes no error. A failure is only
// reported, and the suppliers already in the state remain.
QCoro::Task<void> MarketingWorkspaceController::loadAvailableSuppliers() {
    const Op op = begin();
    const RequestTicket load = startLoad(LoadKind::Suppliers);
    try {
        QList<Json> suppliers = co_await m_repository->fetchAvailableSuppliers();
        if (live(op) && acceptLoad(LoadKind::Suppliers, load)) publish({.availableSuppliers = std::move(suppliers)});
    } catch (...) {
        reportError(std::current_exception());
    }
}

QCoro::Task<Outcome> MarketingWorkspaceController::mapTargetsToCampaign(qint64 campaignId, Json filters) {
    const Op op = begin();
    publish({.isLoading = true, .clearError = true, .clearSuccess = true});
    bool mapped = false;
    try {
        mapped = co_await m_repository->importTargetsToCampaign(campaignId, std::move(filters));
    } catch (...) {
        if (!live(op)) co_return Outcome::failure({});
        co_return Outcome::failure(publishFailure(std::current_exception(), true, {.isLoading = false}));
    }
    // A "false" from the server becomes a failure without text, and no error message is published
    // for it; only an exception brings one.
    Outcome done = mapped ? Outcome::success(kTargetsMapped) : Outcome::failure({});
    if (!live(op)) co_return done;
    // The success text only when the server confirms the import.
    if (mapped) {
        publish({.isLoading = false, .successMessage = kTargetsMapped});
    } else {
        publish({.isLoading = false});
    }
    // The leads are reloaded after a refusal as well as after a confirmed import.
    co_return followedByLeadsReload(std::move(done));
}

// Hands its result to the caller alone and publishes nothing, so neither the session nor a ticket
// is checked after the wait.
QCoro::Task<MarketingWorkspaceController::Json> MarketingWorkspaceController::previewMatchCount(Json filters) {
    const Op op = begin();
    // Braced pairs that each start with a string make a JSON object here, not an array of arrays.
    const Json none{{"count", 0}, {"hot_leads_count", 0}};
    try {
        Json preview = co_await m_repository->fetchLeadCountPreview(std::move(filters));
        // The builder shows these two as whole numbers; the rest of the reply passes as it is.
        const auto count = jsonio::optInteger(preview, "count");
        const auto hot = jsonio::optInteger(preview, "hot_leads_count");
        // A count that is present but not readable as an integer voids the whole preview, while a
        // missing one merely becomes 0: {"count": 12} gives 12 and 0.
        if ((preview.contains("count") && !count) || (preview.contains("hot_leads_count") && !hot)) co_return none;
        preview["count"] = count.value_or(0);
        preview["hot_leads_count"] = hot.value_or(0);
        co_return preview;
    } catch (...) {
        // A failed request looks the same as no matches and is not reported. An array reply ends
        // here too, since it cannot be indexed by a key.
        co_return none;
    }
}
