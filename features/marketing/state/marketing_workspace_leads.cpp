// The lead operations of the workspace: paging, filters, creation online or through the offline queue, stage
// moves, deletions and the conversion into a tenant.
#include "features/marketing/state/marketing_workspace_controller.h"

#include "core/logging/logging.h"
#include "core/models/json_io.h"
#include "core/models/outcome_follow_up.h"
#include "core/network/api_failure.h"
#include "core/network/api_refusal.h"
#include "core/offline/sync_service.h"
#include "core/startup/detached_task.h"
#include "core/startup/service_locator.h"

namespace {

using Json = nlohmann::ordered_json;

bool isBlank(const Json& value) {
    return value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty());
}

}  // namespace

QCoro::Task<Outcome> MarketingWorkspaceController::loadLeads(bool loadMore) {
    // While a first page is on its way the list is being replaced, so a next page asked now would land on the
    // list before it: it is not asked at all (the paging asks again once the first page has landed).
    if (loadMore && (!m_state->hasMoreLeads || m_state->isLoadingMore || leadLoads().isWaiting()))
        co_return Outcome::replaced();
    const Op op = begin();
    // Each lead request supersedes the ones before it: a first page replaces the list that a next page still on
    // its way belongs to, and that page's reply then publishes nothing, not even the end of its busy flag.
    const RequestTicket load = startLoad(LoadKind::Leads);
    const int page = loadMore ? m_state->leadsPage + 1 : 1;
    if (loadMore) {
        publish({.isLoadingMore = true});
    } else {
        publish({.isLoading = true, .isLoadingMore = false, .leadsFailed = false, .leads = QList<Lead>{}});
    }

    // "page" first; a filter of that name would replace it in place.
    Json query = Json::object();
    query["page"] = page;
    for (const auto& [key, value] : m_state->leadFilters.items()) query[key] = value;

    try {
        QList<Lead> fetched = co_await m_repository->fetchLeads(std::move(query));
        if (!live(op) || !acceptLoad(LoadKind::Leads, load)) co_return Outcome::replaced();
        const bool more = !fetched.isEmpty();
        Changes changes{.isLoading = false, .isLoadingMore = false, .leadsPage = page, .hasMoreLeads = more};
        if (!loadMore) {
            changes.leads = std::move(fetched);
        } else if (more) {
            QList<Lead> leads = m_state->leads;
            leads.append(std::move(fetched));
            changes.leads = std::move(leads);
        }
        publish(std::move(changes));
        co_return Outcome::success();
    } catch (...) {
        if (!live(op)) co_return Outcome::replaced();
        if (!acceptLoad(LoadKind::Leads, load)) {
            reportError(std::current_exception());
            co_return Outcome::replaced();
        }
        Changes failed{.isLoading = false, .isLoadingMore = false};
        if (!loadMore) failed.leadsFailed = true;
        co_return Outcome::failure(publishFailure(std::current_exception(), true, std::move(failed)));
    }
}

QCoro::Task<Outcome> MarketingWorkspaceController::createLead(Json fields) {
    // The lead is the work of whoever pressed, even when it is queued after a sign-out began.
    QueueOwner owner = QueueOwner::now();
    const Op op = begin();
    publish({.isLoading = true, .clearError = true, .clearSuccess = true});
    bool queued = false;
    try {
        auto sync = ServiceLocator::instance().get<SyncService>();
        const bool online = co_await sync->isOnline();
        // Signed out meanwhile: the lead belongs to the account that left, so it goes nowhere.
        if (!live(op)) co_return Outcome::failure({});
        if (online) {
            co_await m_repository->createLead(std::move(fields));
        } else {
            co_await sync->queueJson(std::move(owner), QStringLiteral("leads/"), std::move(fields));
            queued = true;
        }
    } catch (...) {
        if (!live(op)) co_return Outcome::failure({});
        co_return Outcome::failure(publishFailure(std::current_exception(), true, {.isLoading = false}));
    }
    if (queued) {
        if (live(op)) publish({.isLoading = false, .successMessage = kLeadSavedOffline});
        co_return Outcome::success(kLeadSavedOffline);
    }
    if (!live(op)) co_return Outcome::success(kLeadCreated);
    publish({.isLoading = false, .successMessage = kLeadCreated});
    co_return followedByLeadsReload(Outcome::success(kLeadCreated));
}

QCoro::Task<Outcome> MarketingWorkspaceController::updateLeadStage(QString leadId, QString stage) {
    const Op op = begin();
    try {
        co_await m_repository->updateLeadStage(std::move(leadId), std::move(stage));
    } catch (...) {
        if (!live(op)) co_return Outcome::failure({});
        co_return Outcome::failure(publishFailure(std::current_exception(), true));
    }
    if (!live(op)) co_return Outcome::success();
    co_return followedByLeadsReload(Outcome::success());
}

QCoro::Task<Outcome> MarketingWorkspaceController::deleteLead(QString leadId) {
    const Op op = begin();
    publish({.isLoading = true, .clearError = true, .clearSuccess = true});
    try {
        co_await m_repository->deleteLead(std::move(leadId));
    } catch (...) {
        if (!live(op)) co_return Outcome::failure({});
        co_return Outcome::failure(publishFailure(std::current_exception(), true, {.isLoading = false}));
    }
    if (!live(op)) co_return Outcome::success(kLeadDeleted);
    publish({.isLoading = false, .successMessage = kLeadDeleted});
    co_return followedByLeadsReload(Outcome::success(kLeadDeleted));
}

QCoro::Task<Outcome> MarketingWorkspaceController::deleteVisitRecord(qint64 activityId) {
    const Op op = begin();
    publish({.isLoading = true, .clearError = true, .clearSuccess = true});
    try {
        co_await m_repository->deleteActivity(activityId);
    } catch (...) {
        if (!live(op)) co_return Outcome::failure({});
        co_return Outcome::failure(publishFailure(std::current_exception(), true, {.isLoading = false}));
    }
    if (!live(op)) co_return Outcome::success(kVisitRecordDeleted);
    publish({.isLoading = false, .successMessage = kVisitRecordDeleted});
    co_return followedByLeadsReload(Outcome::success(kVisitRecordDeleted));
}

QCoro::Task<Outcome> MarketingWorkspaceController::applyLeadFilters(const Json& filters) {
    Json merged = m_state->leadFilters.is_object() ? m_state->leadFilters : Json::object();
    if (filters.is_object()) {
        for (const auto& [key, value] : filters.items()) merged[key] = value;
    }
    Json kept = Json::object();
    for (const auto& [key, value] : merged.items()) {
        if (!isBlank(value)) kept[key] = value;
    }
    publish({.leadsPage = 1, .leadFilters = std::move(kept)});
    return loadLeads();
}

QCoro::Task<Outcome> MarketingWorkspaceController::clearLeadFilters() {
    publish({.leadsPage = 1, .leadFilters = Json::object()});
    return loadLeads();
}

QCoro::Task<Outcome> MarketingWorkspaceController::convertLeadToTenant(QString leadId, Json fields) {
    const Op op = begin();
    publish({.isLoading = true, .clearError = true, .clearSuccess = true, .clearCredentials = true});
    Json reply;
    try {
        reply = co_await m_repository->convertLeadToNode(std::move(leadId), std::move(fields));
    } catch (...) {
        if (!live(op)) co_return Outcome::failure({});
        co_return Outcome::failure(publishFailure(std::current_exception(), true, {.isLoading = false}));
    }
    Changes changes{.isLoading = false};
    changes.successMessage = replyMessage(reply);
    if (!live(op)) co_return Outcome::success(changes.successMessage.value_or(QString()));
    // Shown once by the conversion screen, then dropped with clearProvisionedCredentials. Credentials of another
    // shape are a tenant made without a readable login: an empty one, whose dialog says no password came back.
    if (const Json* credentials = jsonio::member(reply, "credentials"); credentials && !credentials->is_null())
        changes.provisionedCredentials = credentials->is_object() ? *credentials : Json::object();
    Outcome done = Outcome::success(changes.successMessage.value_or(QString()));
    publish(std::move(changes));
    co_return followedByLeadsReload(std::move(done));
}

Outcome MarketingWorkspaceController::followedByLeadsReload(Outcome done) {
    return followedBy(std::move(done), loadLeads());
}

Outcome MarketingWorkspaceController::followedBy(Outcome done, QCoro::Task<Outcome> reload) {
    return ::followedBy(std::move(done), std::move(reload), shared_from_this());
}
