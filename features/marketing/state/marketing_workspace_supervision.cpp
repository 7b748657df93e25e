// The directive, discussion and ambassador operations of the workspace. None of them hands its failures to
// reportError: a supervisor's screen shows the text, or nothing at all.
#include "features/marketing/state/marketing_workspace_controller.h"

#include "core/logging/logging.h"
#include "core/network/api_failure.h"

QCoro::Task<void> MarketingWorkspaceController::loadDirectives() {
    const Op op = begin();
    const RequestTicket load = startLoad(LoadKind::Directives);
    try {
        QList<Directive> directives = co_await m_repository->fetchDirectives();
        if (live(op) && acceptLoad(LoadKind::Directives, load)) publish({.directives = std::move(directives)});
    } catch (...) {
        // The dashboard keeps the list it shows; the next refresh tries again.
        logWarning(QStringLiteral("Directives load deferred: ") + errorText(std::current_exception()),
                   std::current_exception());
    }
}

QCoro::Task<Outcome> MarketingWorkspaceController::acknowledgeDirective(qint64 directiveId) {
    const Op op = begin();
    try {
        const bool accepted = co_await m_repository->acknowledgeDirective(directiveId);
        if (!accepted) co_return Outcome::failure({});
    } catch (...) {
        co_return Outcome::failure(mapApiFailure(std::current_exception()).message());
    }
    // The acknowledgement shows only through the reloaded list, as the server has it.
    if (live(op)) co_await loadDirectives();
    co_return Outcome::success();
}

QCoro::Task<Outcome> MarketingWorkspaceController::broadcastDirective(QString title, QString instructions,
                                                                      QString priority) {
    const Op op = begin();
    // Both texts go first: a second broadcast is a new text to every listener, also when the first one was made
    // where nobody shows workspace texts.
    publish({.isLoading = true, .clearError = true, .clearSuccess = true});
    bool accepted = false;
    try {
        accepted =
            co_await m_repository->dispatchDirective(std::move(title), std::move(instructions), std::move(priority));
    } catch (...) {
        if (!live(op)) co_return Outcome::failure({});
        co_return Outcome::failure(publishFailure(std::current_exception(), false, {.isLoading = false}));
    }
    if (!accepted) {
        if (live(op)) publish({.isLoading = false});
        co_return Outcome::failure({});
    }
    if (!live(op)) co_return Outcome::success(kDirectiveBroadcast);
    publish({.isLoading = false, .successMessage = kDirectiveBroadcast});
    // The broadcast is answered now; the directive list reloads behind it (a failed reload is only logged).
    co_return followedBy(Outcome::success(kDirectiveBroadcast),
                         [](MarketingWorkspaceController* self) -> QCoro::Task<Outcome> {
                             co_await self->loadDirectives();
                             co_return Outcome::success();
                         }(this));
}

QCoro::Task<Outcome> MarketingWorkspaceController::loadComments(qint64 activityId) {
    const Op op = begin();
    const RequestTicket load = startLoad(LoadKind::Comments);
    m_commentsActivity = activityId;
    publish({.isLoading = true, .comments = QList<DiscussionComment>{}, .clearError = true});
    try {
        QList<DiscussionComment> comments = co_await m_repository->fetchComments(activityId);
        if (!live(op)) co_return Outcome::replaced();
        if (!acceptLoad(LoadKind::Comments, load)) co_return Outcome::replaced();
        publish({.isLoading = false, .comments = std::move(comments)});
        co_return Outcome::success();
    } catch (...) {
        if (!live(op)) co_return Outcome::replaced();
        if (!acceptLoad(LoadKind::Comments, load)) co_return Outcome::replaced();
        co_return Outcome::failure(publishFailure(std::current_exception(), false, {.isLoading = false}));
    }
}

QCoro::Task<Outcome> MarketingWorkspaceController::postComment(qint64 activityId, QString message,
                                                               bool isDirective) {
    const Op op = begin();
    try {
        DiscussionComment posted = co_await m_repository->postComment(activityId, std::move(message), isDirective);
        if (!live(op)) co_return Outcome::success();
        // The entry is stored either way; it joins the list only while that list is this activity's thread.
        if (m_commentsActivity == activityId) {
            QList<DiscussionComment> comments = m_state->comments;
            comments.push_back(std::move(posted));
            publish({.comments = std::move(comments)});
        }
        co_return Outcome::success();
    } catch (...) {
        if (!live(op)) co_return Outcome::failure({});
        co_return Outcome::failure(publishFailure(std::current_exception(), false));
    }
}

QCoro::Task<void> MarketingWorkspaceController::loadAmbassadorMetrics() {
    const Op op = begin();
    publish({.isLoading = true});
    try {
        Json metrics = co_await m_repository->fetchAmbassadorMetrics();
        if (live(op)) publish({.isLoading = false, .ambassadorMetrics = std::move(metrics)});
    } catch (...) {
        // The hub keeps showing the figures it has; a failed load says nothing.
        if (live(op)) publish({.isLoading = false});
    }
}

QCoro::Task<Outcome> MarketingWorkspaceController::submitAmbassadorApplication(Json application) {
    const Op op = begin();
    // The success text goes first as well, so a second application is confirmed again.
    publish({.isLoading = true, .clearError = true, .clearSuccess = true});
    try {
        co_await m_repository->submitAmbassadorApplication(std::move(application));
    } catch (...) {
        // A refusal by the server arrives here too, with its message, so it never reads as submitted.
        if (!live(op)) co_return Outcome::failure({});
        co_return Outcome::failure(publishFailure(std::current_exception(), false, {.isLoading = false}));
    }
    if (live(op)) publish({.isLoading = false, .successMessage = kAmbassadorApplicationSubmitted});
    co_return Outcome::success(kAmbassadorApplicationSubmitted);
}
