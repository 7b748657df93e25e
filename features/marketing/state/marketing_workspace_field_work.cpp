// The representative's field work in the workspace: visit check-ins and sample requests (always through the
// offline queue), the smart route, the car inventory and the audience drilldown.
#include "features/marketing/state/marketing_workspace_controller.h"

#include "core/logging/logging.h"
#include "core/network/api_failure.h"
#include "core/offline/sync_service.h"
#include "core/startup/detached_task.h"
#include "core/startup/service_locator.h"
#include "features/marketing/data/marketing_paths.h"

QCoro::Task<Outcome> MarketingWorkspaceController::submitVisitCheckIn(QString leadId, QString notes, QString position,
                                                                   std::optional<QString> photoPath,
                                                                   std::optional<QString> signature,
                                                                   QueueOwner owner) {
    const Op op = begin();
    publish({.isLoading = true});
    try {
        if (leadId.isEmpty()) throw ApiFailure(ErrorType::validation, QStringLiteral("Invalid lead id."));
        const QString endpoint = checkInEndpoint(leadId);
        Json fields = Json::object();
        fields["notes"] = notes.toStdString();
        fields["gps_location"] = position.toStdString();
        if (signature && !signature->isEmpty()) fields["signature_b64"] = signature->toStdString();

        // Queued also while online: the check-in and its photo survive a lost connection or a restart.
        auto sync = ServiceLocator::instance().get<SyncService>();
        if (photoPath && !photoPath->isEmpty()) {
            std::map<QString, QString> files;
            files.emplace(QStringLiteral("photo_proof"), *photoPath);
            co_await sync->queueMultipart(std::move(owner), endpoint, std::move(fields), std::move(files));
        } else {
            co_await sync->queueJson(std::move(owner), endpoint, std::move(fields));
        }
    } catch (...) {
        // Not stored: the screen keeps the report and shows why instead of its "logged" text.
        if (!live(op)) co_return Outcome::failure({});
        co_return Outcome::failure(publishFailure(std::current_exception(), true, {.isLoading = false}));
    }
    Outcome done = Outcome::success();
    if (!live(op)) co_return done;
    publish({.isLoading = false});
    // The check-in is stored: it is confirmed now, and the reloads run on behind; their failure follows.
    co_return followedBy(std::move(done), [](MarketingWorkspaceController* self, Op op) -> QCoro::Task<Outcome> {
        const Outcome dashboard = co_await self->loadDashboard();
        if (!self->live(op)) co_return dashboard;
        const Outcome leads = co_await self->loadLeads();
        co_return !dashboard && !dashboard.superseded ? dashboard : leads;
    }(this, op));
}

QCoro::Task<void> MarketingWorkspaceController::optimizeRoute(Json filters) {
    const Op op = begin();
    const RequestTicket load = startLoad(LoadKind::Route);
    publish({.isLoading = true, .clearError = true});
    try {
        QList<Lead> stops = co_await m_repository->optimizeRoute(std::move(filters));
        if (!live(op)) co_return;
        if (!acceptLoad(LoadKind::Route, load)) co_return;
        publish({.isLoading = false, .routeStops = std::move(stops)});
    } catch (...) {
        if (!live(op)) co_return;
        if (!acceptLoad(LoadKind::Route, load)) {
            reportError(std::current_exception());
            co_return;
        }
        publishFailure(std::current_exception(), true, {.isLoading = false});
    }
}

QCoro::Task<Outcome> MarketingWorkspaceController::loadInventory() {
    const Op op = begin();
    const RequestTicket load = startLoad(LoadKind::Inventory);
    publish({.isLoading = true, .clearError = true});
    try {
        // Stock first; a failed stock load asks nothing further.
        QList<InventoryItem> inventory = co_await m_repository->fetchInventory();
        if (!live(op) || !isNewestLoad(LoadKind::Inventory, load)) co_return Outcome::replaced();
        QList<SampleRequest> requests = co_await m_repository->fetchSampleRequests();
        if (!live(op)) co_return Outcome::replaced();
        if (!acceptLoad(LoadKind::Inventory, load)) co_return Outcome::replaced();
        publish({.isLoading = false, .inventory = std::move(inventory), .sampleRequests = std::move(requests)});
        co_return Outcome::success();
    } catch (...) {
        if (!live(op)) co_return Outcome::replaced();
        if (!acceptLoad(LoadKind::Inventory, load)) {
            reportError(std::current_exception());
            co_return Outcome::replaced();
        }
        co_return Outcome::failure(publishFailure(std::current_exception(), true, {.isLoading = false}));
    }
}

QCoro::Task<Outcome> MarketingWorkspaceController::requestSample(qint64 itemId, qint64 quantity) {
    QueueOwner owner = QueueOwner::now();
    const Op op = begin();
    publish({.isLoading = true, .clearError = true, .clearSuccess = true});
    try {
        Json payload = Json::object();
        payload["collateral"] = itemId;
        payload["requested_qty"] = quantity;
        // No online attempt: the queue delivers it with the next sync.
        auto sync = ServiceLocator::instance().get<SyncService>();
        co_await sync->queueJson(std::move(owner), QStringLiteral("marketing/sample-requests/"), std::move(payload));
    } catch (...) {
        if (!live(op)) co_return Outcome::failure({});
        co_return Outcome::failure(publishFailure(std::current_exception(), true, {.isLoading = false}));
    }
    Outcome done = Outcome::success(kSampleRequestQueued);
    if (!live(op)) co_return done;
    publish({.isLoading = false, .successMessage = kSampleRequestQueued});
    // The request is stored: its caller is done. The lists follow on their own, however slow the server; a failed
    // reload reaches the screens through the state's error, after this success.
    startDetached([](QCoro::Task<Outcome> reload) -> QCoro::Task<void> { co_await std::move(reload); }(loadInventory()));
    co_return done;
}

QCoro::Task<void> MarketingWorkspaceController::loadAudienceDrilldown(QString sector, std::optional<QString> search) {
    const Op op = begin();
    // Every keystroke of the sheet's search starts a load; only the newest one fills the list.
    const RequestTicket load = startLoad(LoadKind::Audience);
    publish({.isLoading = true, .audienceFacilities = QList<FacilitySummary>{}, .clearError = true});
    try {
        QList<FacilitySummary> rows =
            co_await m_repository->fetchAudienceDrilldown(std::move(sector), std::move(search));
        if (!live(op)) co_return;
        if (!acceptLoad(LoadKind::Audience, load)) co_return;
        publish({.isLoading = false, .audienceFacilities = std::move(rows)});
    } catch (...) {
        if (!live(op)) co_return;
        if (!acceptLoad(LoadKind::Audience, load)) co_return;
        publishFailure(std::current_exception(), false, {.isLoading = false});
    }
}
