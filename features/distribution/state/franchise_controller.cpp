/*
 * Loads the franchise tree and the supervisor matrix, and updates or hires agents, publishing each
 * step as a new state record. Tree and matrix loads count their tickets apart, so a newer load of
 * one kind does not cancel the other, though both use the same isLoading flag and clear the texts
 * when they start. manageAgent and hireAgent post first, publish the result, then answer while
 * both loads run one after the other behind them.
 */
#include "features/distribution/state/franchise_controller.h"

#include "core/logging/logging.h"
#include "core/models/json_io.h"
#include "core/models/outcome_follow_up.h"
#include "core/network/api_client.h"
#include "core/network/api_refusal.h"
#include "core/network/api_response.h"
#include "features/distribution/data/distribution_requests.h"

using Json = nlohmann::ordered_json;

const QString FranchiseController::kAgentUpdated = QStringLiteral("Agent status updated successfully.");
const QString FranchiseController::kTeamMemberHired = QStringLiteral("Team member hired successfully!");

namespace {

// "data" of a reply, an empty object when absent.
const Json& dataOf(const Json& body) {
    // Static because a reference is returned, which a local object would not outlive. When "data"
    // exists the reference points into body, so the reply must be kept while it is read; a null or
    // a list comes back as it is.
    static const Json empty = Json::object();
    const Json* data = jsonio::member(body, "data");
    return data ? *data : empty;
}

}  // namespace

FranchiseController::FranchiseController(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client)), m_state(std::make_shared<const FranchiseState>()) {}

FranchiseController::~FranchiseController() = default;

// The local pointers keep both records alive during the emission. Without them, a slot that
// publishes again could free the record that later slots still receive by reference.
void FranchiseController::publish(FranchiseState::Changes changes) {
    if (isRetired()) return;
    auto next = std::make_shared<const FranchiseState>(m_state->copyWith(std::move(changes)));
    const auto previous = std::exchange(m_state, next);
    emit stateChanged(*previous, *next);
}

// Sends the error and the caller's flag changes out together, so a screen never sees the busy flag
// fall without the reason.
void FranchiseController::publishFailure(std::exception_ptr error, FranchiseState::Changes changes) {
    if (isRetired()) return;
    reportError(error);
    changes.error = mapApiFailure(error).message();
    publish(std::move(changes));
}

void FranchiseController::clearMessages() { publish({.clearMessages = true}); }

void FranchiseController::clearCredentials() { publish({.clearCredentials = true}); }

QCoro::Task<void> FranchiseController::loadTree() {
    const auto keep = shared_from_this();
    const RequestTicket ticket = m_treeLoads.issue();
    publish({.isLoading = true, .clearMessages = true});
    try {
        const ApiReply reply = co_await m_client->get(QStringLiteral("partners/franchise/endless-tree/"));
        // Checked before the envelope, so an overtaken reply that was refused leaves no error in
        // the state.
        if (!m_treeLoads.accept(ticket)) co_return;
        // A refused tree is a failure like any other, so the loading flag always ends.
        if (!isSuccessEnvelope(reply.body)) refuse(reply.body, "Failed to load franchise tree");
        auto tree = std::make_shared<const FranchiseAgentNode>(FranchiseAgentNode::fromJson(dataOf(reply.body)));
        publish({.isLoading = false, .tree = std::move(tree)});
    } catch (...) {
        if (!m_treeLoads.accept(ticket)) co_return;
        publishFailure(std::current_exception(), {.isLoading = false});
    }
}

QCoro::Task<void> FranchiseController::loadMatrix() {
    const auto keep = shared_from_this();
    const RequestTicket ticket = m_matrixLoads.issue();
    publish({.isLoading = true, .clearMessages = true});
    try {
        const ApiReply reply = co_await m_client->get(QStringLiteral("partners/supervisor/matrix/"));
        if (!m_matrixLoads.accept(ticket)) co_return;
        if (!isSuccessEnvelope(reply.body)) refuse(reply.body, "Failed to load supervisor matrix");
        auto matrix = std::make_shared<const SupervisorMatrix>(SupervisorMatrix::fromJson(dataOf(reply.body)));
        // A matrix that brings its own tree replaces the current one. Otherwise the tree is taken
        // from the state as it is now, after the await, so one that loadTree published meanwhile
        // is kept. This must be read before the matrix is moved into the changes below.
        std::shared_ptr<const FranchiseAgentNode> tree = matrix->rootTree ? matrix->rootTree : m_state->tree;
        publish({.isLoading = false, .matrix = std::move(matrix), .tree = std::move(tree)});
    } catch (...) {
        if (!m_matrixLoads.accept(ticket)) co_return;
        publishFailure(std::current_exception(), {.isLoading = false});
    }
}

QCoro::Task<Outcome> FranchiseController::manageAgent(qint64 agentId, QString action, std::optional<double> commissionCut) {
    const auto keep = shared_from_this();
    publish({.isLoading = true, .clearMessages = true});
    // The inner pair makes this a JSON object: a toggle sends {"action":"toggle"}, and a cut of
    // 12.5 adds "commission_cut":12.5.
    Json body{{"action", action.toStdString()}};
    if (commissionCut) body["commission_cut"] = *commissionCut;
    try {
        const ApiReply reply = co_await m_client->post(manageAgentPath(agentId), std::move(body));
        // Any 2xx reply is taken, unless it says outright that it refused.
        const bool hasStatus = jsonio::member(reply.body, "status") != nullptr;
        if (hasStatus && !isSuccessEnvelope(reply.body)) refuse(reply.body, "Agent update failed.");
        const std::optional<QString> message = replyMessage(reply.body);
        // isLoading stays true here, because loadTree follows directly and ends it. The success
        // text has to be taken from this emission, as loadTree's opening publish clears it.
        publish({.successMessage = message.value_or(kAgentUpdated)});
    } catch (...) {
        publishFailure(std::current_exception(), {.isLoading = false});
        co_return Outcome::failure(mapApiFailure(std::current_exception()).message());
    }
    // A cut change or suspension is acknowledged by the reloaded tree, which follows the answer.
    if (isRetired()) co_return Outcome::success();
    // The lambda takes the controller as a parameter instead of capturing it: a coroutine copies
    // its parameters into its frame, while captures would be gone with the temporary lambda at the
    // first suspension. The raw pointer owns nothing, so keep is handed over beside it.
    co_return followedBy(Outcome::success(),
                         [](FranchiseController* self) -> QCoro::Task<void> {
                             co_await self->loadTree();
                             // Checked between the loads so that no second request goes out for a
                             // page that has closed.
                             if (!self->isRetired()) co_await self->loadMatrix();
                         }(this),
                         keep);
}

QCoro::Task<Outcome> FranchiseController::hireAgent(Json body) {
    const auto keep = shared_from_this();
    // The credentials of the previous hire go before the request is sent, so a failed hire cannot
    // leave them on show as its own.
    publish({.isSubmitting = true, .clearMessages = true, .clearCredentials = true});
    try {
        const ApiReply reply = co_await m_client->post(QStringLiteral("partners/franchise/endless-hire/"), std::move(body));
        if (!isSuccessEnvelope(reply.body)) refuse(reply.body, "Hire team request failed");
        const Json& data = dataOf(reply.body);
        // Data that is not an object is read as an empty one, so a hire the server accepted still
        // publishes a credentials record.
        auto credentials = std::make_shared<const IssuedCredentials>(
            IssuedCredentials::fromJson(data.is_object() ? data : Json::object()));
        publish({.isSubmitting = false, .newCredentials = std::move(credentials), .successMessage = kTeamMemberHired});
    } catch (...) {
        publishFailure(std::current_exception(), {.isSubmitting = false});
        co_return Outcome::failure(mapApiFailure(std::current_exception()).message());
    }
    // The hire is acknowledged by its credentials dialog, opened from the publish above; the reloads follow.
    if (isRetired()) co_return Outcome::success();
    co_return followedBy(Outcome::success(),
                         [](FranchiseController* self) -> QCoro::Task<void> {
                             // The matrix comes first here, the reverse of manageAgent, so a
                             // successful tree load has the last word on the tree.
                             co_await self->loadMatrix();
                             if (!self->isRetired()) co_await self->loadTree();
                         }(this),
                         keep);
}
