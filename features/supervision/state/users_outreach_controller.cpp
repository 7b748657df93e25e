/*
 * Pages and filters a list of users, keeps a selection of their ids and runs outreach actions
 * through the repository. State changes go through publish, which does nothing once the holder has
 * retired, so the coroutines can call it after an await without asking first. List loads take
 * tickets, and a superseded reply is dropped. Creating leads or logging outreach publishes its own
 * result first and, on success, goes through reloadedAfter to fetch page 1 again.
 */
#include "features/supervision/state/users_outreach_controller.h"

#include "core/logging/logging.h"
#include "core/models/outcome_follow_up.h"
#include "core/network/api_failure.h"

UsersOutreachController::UsersOutreachController(std::shared_ptr<UsersOutreachRepository> repository,
                                                 UsersOutreachState initial)
    : m_repository(std::move(repository)), m_state(std::make_shared<const UsersOutreachState>(std::move(initial))) {}

void UsersOutreachController::publish(UsersOutreachState::Changes changes) {
    if (isRetired()) return;
    auto record = std::make_shared<const UsersOutreachState>(m_state->copyWith(std::move(changes)));
    // Both records stay alive for the whole emission, also when a watcher starts a load from its slot.
    const auto previous = std::exchange(m_state, record);
    emit stateChanged(*previous, *record);
}

// Call it only inside a catch block, since it reads the exception being handled. The text is
// returned after retirement too, because actions still answer their caller; only the reporting
// stops.
QString UsersOutreachController::failureText() {
    const std::exception_ptr error = std::current_exception();
    if (!isRetired()) reportError(error);
    return mapApiFailure(error).message();
}

QCoro::Task<void> UsersOutreachController::loadUsers(bool loadMore) {
    const auto keep = shared_from_this();
    int page = 1;
    if (loadMore) {
        // While page 1 is on its way the list is being replaced: a next page would land on the wrong one.
        if (!m_state->hasMore || m_state->isLoadingMore || m_listLoads.isWaiting()) co_return;
        // Counted from the last page that arrived, so a failed next page is asked for again under
        // the same number.
        page = m_state->page + 1;
    }
    // Page 1 supersedes a next page still on its way.
    const RequestTicket ticket = m_listLoads.issue();
    if (loadMore) {
        publish({.isLoadingMore = true});
    } else {
        // isLoadingMore is lowered here because a superseded next page returns without publishing.
        // The selection is left as it is, so chosen ids survive a plain reload.
        publish({.isLoading = true, .isLoadingMore = false, .users = QList<FollowUpUser>{}, .usersFailed = false});
    }
    Json query = Json::object();
    query["page"] = page;
    for (const auto& [key, value] : m_state->filters.items()) query[key] = value;
    try {
        FollowUpPage reply = co_await m_repository->fetchUsers(std::move(query));
        if (!m_listLoads.accept(ticket)) co_return;
        // Read after the await: an accepted next page is added behind the rows held now, while
        // page 1 starts from an empty list.
        QList<FollowUpUser> rows = loadMore ? m_state->users : QList<FollowUpUser>{};
        rows.append(std::move(reply.users));
        UsersOutreachState::Changes changes{.isLoading = false,
                                            .isLoadingMore = false,
                                            .page = page,
                                            .hasMore = reply.hasMore,
                                            .users = std::move(rows)};
        // With empty kpis the field stays absent from the changes, and copyWith is then given
        // nothing to replace the earlier figures with.
        if (!reply.kpis.empty()) changes.kpis = std::move(reply.kpis);
        publish(std::move(changes));
    } catch (...) {
        if (!m_listLoads.accept(ticket)) co_return;
        QString message = failureText();
        // usersFailed is set only for page 1; a failed next page keeps the rows already loaded.
        publish({.isLoading = false,
                 .isLoadingMore = false,
                 .usersFailed = !loadMore,
                 .errorMessage = std::move(message)});
    }
}

// A null or an empty string removes its key, while 0 and false are kept as real values. With {"a":
// "x"} held, the filters {"a": "", "b": 0} leave {"b": 0}.
void UsersOutreachController::applyFilters(const Json& filters) {
    Json merged = m_state->filters;
    for (const auto& [key, value] : filters.items()) merged[key] = value;
    Json kept = Json::object();
    for (const auto& [key, value] : merged.items()) {
        if (value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty())) continue;
        kept[key] = value;
    }
    // The selection is emptied together with the filter change, so ids chosen in the old list
    // cannot slip into a bulk action on the new one. The filters must be published before
    // loadUsers reads them.
    publish({.page = 1, .filters = std::move(kept), .selectedUserIds = QList<qint64>{}, .clearMessages = true});
    loadUsers();
}

// removeOne tells whether the id was there, which decides the direction: with [4, 7] selected, 7
// gives [4] and 9 gives [4, 7, 9].
void UsersOutreachController::toggleSelection(qint64 userId) {
    QList<qint64> selection = m_state->selectedUserIds;
    if (!selection.removeOne(userId)) selection.append(userId);
    publish({.selectedUserIds = std::move(selection)});
}

// Covers only the rows loaded so far and replaces the selection, so an id chosen earlier that is
// no longer among the rows drops out. A user listed twice is selected once.
void UsersOutreachController::selectAll() {
    QList<qint64> selection;
    for (const FollowUpUser& user : m_state->users)
        if (!selection.contains(user.id)) selection.append(user.id);
    publish({.selectedUserIds = std::move(selection)});
}

void UsersOutreachController::clearSelection() { publish({.selectedUserIds = QList<qint64>{}}); }

QCoro::Task<Outcome> UsersOutreachController::bulkCreateLeads(std::optional<qint64> campaignId, QString classification) {
    const auto keep = shared_from_this();
    // Refused with an empty text and without publishing, so texts already on show stay.
    // isSubmitting is shared with createLeadForUser, so the two keep each other out while one is
    // running.
    if (m_state->selectedUserIds.isEmpty() || m_state->isSubmitting) co_return Outcome::failure({});
    publish({.isSubmitting = true, .clearMessages = true});
    QString text;
    try {
        text = co_await m_repository->bulkCreateLeads(m_state->selectedUserIds, campaignId, classification);
        // The selection is emptied only on success; a failure below keeps it, so the same users
        // can be submitted again.
        publish({.isSubmitting = false, .selectedUserIds = QList<qint64>{}, .successMessage = text});
    } catch (...) {
        QString message = failureText();
        publish({.isSubmitting = false, .errorMessage = message});
        co_return Outcome::failure(std::move(message));
    }
    co_return reloadedAfter(Outcome::success(std::move(text)));
}

// Works on the given user alone: the selection is neither read nor changed, unlike in
// bulkCreateLeads.
QCoro::Task<Outcome> UsersOutreachController::createLeadForUser(qint64 userId, std::optional<qint64> campaignId,
                                                                QString classification) {
    const auto keep = shared_from_this();
    if (m_state->isSubmitting) co_return Outcome::failure({});
    publish({.isSubmitting = true, .clearMessages = true});
    QString text;
    try {
        text = co_await m_repository->createLeadForUser(userId, campaignId, classification);
        publish({.isSubmitting = false, .successMessage = text});
    } catch (...) {
        QString message = failureText();
        publish({.isSubmitting = false, .errorMessage = message});
        co_return Outcome::failure(std::move(message));
    }
    co_return reloadedAfter(Outcome::success(std::move(text)));
}

// Neither checks nor raises isSubmitting, so it can run while leads are being created.
QCoro::Task<Outcome> UsersOutreachController::logOutreach(qint64 userId, QString status, QString notes) {
    const auto keep = shared_from_this();
    publish({.clearMessages = true});
    QString text;
    try {
        text = co_await m_repository->logOutreach(userId, status, notes);
        publish({.successMessage = text});
    } catch (...) {
        QString message = failureText();
        publish({.errorMessage = message});
        co_return Outcome::failure(std::move(message));
    }
    co_return reloadedAfter(Outcome::success(std::move(text)));
}

// Expects an outcome that has already been published. The reload asks for page 1, so a list that
// had grown to several pages starts again from the first.
Outcome UsersOutreachController::reloadedAfter(Outcome done) {
    // The answer goes at once, also once the centre has closed; its list reloads behind it while it is open.
    if (isRetired()) return done;
    return followedBy(std::move(done), loadUsers(), shared_from_this());
}

// On success nothing is published and the payload goes only to the caller. On failure the caller
// gets nullopt, and the reason is found in the state's errorMessage while the holder is not
// retired.
QCoro::Task<std::optional<WhatsAppOutreachPayload>> UsersOutreachController::fetchWhatsAppPayload(
    qint64 userId, QString templateKind) {
    const auto keep = shared_from_this();
    try {
        co_return co_await m_repository->fetchWhatsAppPayload(userId, templateKind);
    } catch (...) {
        QString message = failureText();
        publish({.errorMessage = std::move(message)});
        co_return std::nullopt;
    }
}

void UsersOutreachController::clearMessages() { publish({.clearMessages = true}); }
