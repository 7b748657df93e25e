/*
 * Runs the distributor's requests and turns each result into a new immutable state record,
 * announced through stateChanged. State changes all pass through publish, which drops them once
 * the controller has retired. A toggle or a payout answers at once with load running behind it,
 * while onboarding waits for load to end. Operations hold a shared pointer to the controller
 * across their awaits, so it must be owned by a shared_ptr before one is called.
 */
#include "features/distribution/state/distributor_controller.h"

#include "core/logging/logging.h"
#include "core/models/json_io.h"
#include "core/models/outcome_follow_up.h"
#include "core/network/api_client.h"
#include "core/network/api_response.h"
#include "features/distribution/data/distributor_repository.h"

const QString DistributorController::kPayoutSubmitted = QStringLiteral("Payout claim submitted successfully to HQ.");

DistributorController::DistributorController(std::shared_ptr<DistributorRepository> repository,
                                             std::shared_ptr<ApiClient> client)
    : m_repository(std::move(repository)),
      m_client(std::move(client)),
      m_state(std::make_shared<const DistributorDashboardState>()) {}

DistributorController::~DistributorController() = default;

// The new record is in place before the signal goes out, so a slot that calls state() already sees
// it.
void DistributorController::publish(DistributorDashboardState::Changes changes) {
    if (isRetired()) return;
    auto next = std::make_shared<const DistributorDashboardState>(m_state->copyWith(std::move(changes)));
    // Both records stay alive for the whole emission, also when a listener publishes again from its slot.
    const auto previous = std::exchange(m_state, next);
    emit stateChanged(*previous, *next);
}

// Puts the mapped message beside the caller's changes, so the error text and the lowered busy flag
// reach listeners in one emission.
void DistributorController::publishFailure(std::exception_ptr error, DistributorDashboardState::Changes changes) {
    if (isRetired()) return;
    reportError(error);
    changes.error = mapApiFailure(error).message();
    publish(std::move(changes));
}

void DistributorController::clearMessages() { publish({.clearError = true, .clearSuccess = true}); }

QCoro::Task<std::shared_ptr<const FranchiseAgentNode>> DistributorController::fetchTree() {
    try {
        const ApiReply reply = co_await m_client->get(QStringLiteral("partners/franchise/endless-tree/"));
        const jsonio::Json* data = jsonio::member(reply.body, "data");
        if (isSuccessEnvelope(reply.body) && data) {
            co_return std::make_shared<const FranchiseAgentNode>(FranchiseAgentNode::fromJson(*data));
        }
    } catch (...) {
        // The dashboard stands without its tree: the previous one stays.
        logWarning(std::current_exception());
    }
    // Null stands both for a failed request and for a reply without usable data. copyWith ignores
    // a null tree, which is how the previous one survives.
    co_return std::shared_ptr<const FranchiseAgentNode>();
}

QCoro::Task<void> DistributorController::load() {
    const auto keep = shared_from_this();
    // Issued before the first await, so tickets follow the order of the calls: once load 2 has
    // started, load 1 can no longer publish its result or its failure.
    const RequestTicket ticket = m_loads.issue();
    publish({.isLoading = true, .clearError = true, .clearSuccess = true});
    try {
        DistributorDashboardData data = co_await m_repository->fetchDashboard();
        // An overtaken load stops here and spares the second request. The ticket is accepted only
        // when a result or a failure is about to be published.
        if (isRetired() || !m_loads.isNewest(ticket)) co_return;
        std::shared_ptr<const FranchiseAgentNode> tree = co_await fetchTree();
        if (!m_loads.accept(ticket)) co_return;
        // Figures, tree and the end of loading go out in one emission, so no listener sees the new
        // figures while the tree is still being fetched.
        publish({.isLoading = false, .data = std::move(data), .tree = std::move(tree)});
    } catch (...) {
        if (!m_loads.accept(ticket)) co_return;
        publishFailure(std::current_exception(), {.isLoading = false});
    }
}

// A failure starts no reload. Its message goes to the state's error and also into the Outcome,
// which still reaches the caller when the controller has retired and publishes nothing.
QCoro::Task<Outcome> DistributorController::toggleSupplier(qint64 partnerId) {
    const auto keep = shared_from_this();
    try {
        co_await m_repository->toggleSupplier(partnerId);
    } catch (...) {
        publishFailure(std::current_exception(), {});
        co_return Outcome::failure(mapApiFailure(std::current_exception()).message());
    }
    co_return reloadedAfter(Outcome::success());
}

QCoro::Task<Outcome> DistributorController::toggleClinic(QString facilityId) {
    const auto keep = shared_from_this();
    try {
        co_await m_repository->toggleClinic(std::move(facilityId));
    } catch (...) {
        publishFailure(std::current_exception(), {});
        co_return Outcome::failure(mapApiFailure(std::current_exception()).message());
    }
    co_return reloadedAfter(Outcome::success());
}

Outcome DistributorController::reloadedAfter(Outcome done) {
    // The answer goes at once, also once the page has gone; the dashboard reloads behind it while someone shows it.
    if (isRetired()) return done;
    // load runs up to its first await while this call is being made, so its opening publish, which
    // clears both texts, comes before the caller has the Outcome.
    return followedBy(std::move(done), load(), shared_from_this());
}

QCoro::Task<Outcome> DistributorController::onboardClinic(nlohmann::ordered_json fields, std::optional<QString> logoPath) {
    return submitOnboarding(false, std::move(fields), std::move(logoPath));
}

QCoro::Task<Outcome> DistributorController::onboardPartner(nlohmann::ordered_json fields, std::optional<QString> logoPath) {
    return submitOnboarding(true, std::move(fields), std::move(logoPath));
}

// The common path of both onboarding operations; the partner flag only chooses the repository
// call. Both calls give back the server's text, which becomes the state's success text.
QCoro::Task<Outcome> DistributorController::submitOnboarding(bool partner, nlohmann::ordered_json fields,
                                                            std::optional<QString> logoPath) {
    const auto keep = shared_from_this();
    publish({.isSubmitting = true, .clearError = true});
    QString message;
    try {
        if (partner) message = co_await m_repository->onboardPartner(std::move(fields), std::move(logoPath));
        else message = co_await m_repository->onboardClinic(std::move(fields), std::move(logoPath));
    } catch (...) {
        publishFailure(std::current_exception(), {.isSubmitting = false});
        co_return Outcome::failure(mapApiFailure(std::current_exception()).message());
    }
    // The text may carry the new owner's login: the board beneath shows it in the one-time dialog as it is
    // published, and the form closes once the dashboard has reloaded.
    if (isRetired()) co_return Outcome::success();
    // Listeners must take the text from this very emission, because the load on the next line
    // starts by clearing it.
    publish({.isSubmitting = false, .successMessage = message});
    co_await load();
    co_return Outcome::success();
}

QCoro::Task<Outcome> DistributorController::requestPayout(QString justification, double amount) {
    const auto keep = shared_from_this();
    publish({.isSubmitting = true, .clearError = true});
    try {
        co_await m_repository->requestPayout(std::move(justification), amount);
    } catch (...) {
        publishFailure(std::current_exception(), {.isSubmitting = false});
        co_return Outcome::failure(mapApiFailure(std::current_exception()).message());
    }
    publish({.isSubmitting = false, .successMessage = kPayoutSubmitted});
    // The Outcome carries the text as well, since the reload started here clears the state's copy
    // at once.
    co_return reloadedAfter(Outcome::success(kPayoutSubmitted));
}
