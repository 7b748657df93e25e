/*
 * Runs the tenant operations against the repository and turns each step into a new immutable state
 * that listeners receive together with the one before. An operation publishes its busy flag, waits
 * for the repository, then publishes either the data or the failure's message, and also answers
 * its caller with an Outcome. Loads carry a ticket so that a late reply can't overwrite a newer
 * one. Mutations answer as soon as the server has accepted them and hang the matching reload
 * behind that answer.
 */
#include "features/partners/state/turnkey_controller.h"

#include "core/logging/logging.h"
#include "core/models/outcome_follow_up.h"
#include "core/network/api_failure.h"

// These texts serve twice: as successMessage in the state and as the text of the Outcome the
// caller receives.
const QString TurnkeyController::kFacilityDeployed = QStringLiteral("Facility Deployed! $100 Billed.");
const QString TurnkeyController::kWardGenerated = QStringLiteral("Ward & Beds generated.");
const QString TurnkeyController::kDepartmentAdded = QStringLiteral("Department added.");
const QString TurnkeyController::kStaffHired = QStringLiteral("Staff Deployed & Hired Successfully!");

// The state pointer is filled from the start, so state() can dereference it before anything was
// loaded.
TurnkeyController::TurnkeyController(std::shared_ptr<TurnkeyRepository> repository)
    : m_repository(std::move(repository)), m_state(std::make_shared<const TurnkeyState>()) {}

TurnkeyController::~TurnkeyController() = default;

std::shared_ptr<TurnkeyController> createTurnkeyController() {
    return std::make_shared<TurnkeyController>(turnkeyRepository());
}

// The new state is in place before the signal goes out, so a slot that calls state() sees the same
// record it gets as current.
void TurnkeyController::publish(TurnkeyState::Changes changes) {
    if (isRetired()) return;
    auto next = std::make_shared<const TurnkeyState>(m_state->copyWith(std::move(changes)));
    // Both records stay alive for the whole emission, also when a listener publishes again from its slot.
    const auto previous = std::exchange(m_state, next);
    emit stateChanged(*previous, *next);
}

// The caller passes the flags to reset and this adds the message, so the busy flag drops and the
// error appears in one emission. After retirement the error is neither reported nor shown.
void TurnkeyController::publishFailure(std::exception_ptr error, TurnkeyState::Changes changes) {
    if (isRetired()) return;
    reportError(error);
    changes.error = mapApiFailure(error).message();
    publish(std::move(changes));
}

void TurnkeyController::clearCredentials() { publish({.clearCredentials = true}); }
void TurnkeyController::clearMessages() { publish({.clearMessages = true}); }

// Drops the Outcome for callers that only watch the state.
QCoro::Task<void> TurnkeyController::loadNetwork() { co_await networkLoad(); }

QCoro::Task<Outcome> TurnkeyController::networkLoad() {
    // Holds the controller until the coroutine ends, even if the last screen lets go during the
    // wait. shared_from_this needs the object to be owned by a shared_ptr already, as
    // createTurnkeyController arranges.
    const auto keep = shared_from_this();
    // Issued before the wait, so order of asking decides and not order of arrival: if load 1
    // answers after load 2 was started, its ticket is no longer accepted and its list is dropped.
    const RequestTicket ticket = m_networkLoads.issue();
    publish({.isLoading = true, .clearMessages = true});
    try {
        QList<DeployedFacility> network = co_await m_repository->fetchNetwork();
        if (!m_networkLoads.accept(ticket)) co_return Outcome::replaced();
        publish({.isLoading = false, .network = std::move(network)});
        co_return Outcome::success();
    } catch (...) {
        // A replaced load leaves isLoading alone, because the newer load has set it and will reset
        // it.
        if (!m_networkLoads.accept(ticket)) co_return Outcome::replaced();
        publishFailure(std::current_exception(), {.isLoading = false});
        co_return Outcome::failure(mapApiFailure(std::current_exception()).message());
    }
}

QCoro::Task<Outcome> TurnkeyController::deployFacility(bool hospital, DeploymentFields fields,
                                                    std::optional<QString> logoPath) {
    const auto keep = shared_from_this();
    // The login of an earlier deployment is removed up front, so it can't be taken for this one's
    // if the request fails.
    publish({.isSubmitting = true, .clearMessages = true, .clearCredentials = true});
    Json data;
    try {
        data = co_await m_repository->deployFacility(hospital, std::move(fields), std::move(logoPath));
    } catch (...) {
        publishFailure(std::current_exception(), {.isSubmitting = false});
        co_return Outcome::failure(mapApiFailure(std::current_exception()).message());
    }
    // The tenant exists on the server by now, so the answer is still success; only the publishing
    // and the reload are skipped.
    if (isRetired()) co_return Outcome::success(kFacilityDeployed);
    // A null reply still yields a credentials record with empty fields, so newCredentials is set
    // after each published success.
    IssuedCredentials login = data.is_null() ? IssuedCredentials{} : IssuedCredentials::fromJson(data);
    publish({.isSubmitting = false, .newCredentials = std::move(login), .successMessage = kFacilityDeployed});
    // The deployment has its answer now; the network's reload follows, and its failure with it.
    co_return followedBy(Outcome::success(kFacilityDeployed), networkLoad(), keep);
}

QCoro::Task<Outcome> TurnkeyController::loadProxyDashboard(QString tenantId) {
    const auto keep = shared_from_this();
    const RequestTicket ticket = m_proxyLoads.issue();
    // Recorded before the wait, so finishProxyMutation can tell which tenant is being asked for
    // while the reply is still out.
    m_proxyAsked = tenantId;
    publish({.isLoading = true, .clearMessages = true});
    try {
        // Passed without a move, because the id is needed again as proxyTenantId once the reply is
        // in.
        TenantProxyDashboard d = co_await m_repository->fetchProxyDashboard(tenantId);
        if (!m_proxyLoads.accept(ticket)) co_return Outcome::replaced();
        // Data and tenant id change in one publish; split up, holdsTenant could vouch for one
        // tenant while the lists were another's.
        publish({.isLoading = false,
                 .facility = std::move(d.clinic),
                 .staff = std::move(d.staff),
                 .departments = std::move(d.departments),
                 .wards = std::move(d.wards),
                 .totalPatients = d.totalPatients,
                 .proxyTenantId = std::move(tenantId)});
        co_return Outcome::success();
    } catch (...) {
        // A load that a newer one replaced fails for nobody: its message would read as the newer one's.
        if (!m_proxyLoads.accept(ticket)) {
            reportError(std::current_exception());
            co_return Outcome::replaced();
        }
        publishFailure(std::current_exception(), {.isLoading = false});
        co_return Outcome::failure(mapApiFailure(std::current_exception()).message());
    }
}

// A login of nullopt leaves newCredentials as it was, which is what the ward and department paths
// rely on.
Outcome TurnkeyController::finishProxyMutation(QString tenantId, QString text, std::optional<IssuedCredentials> login) {
    if (isRetired()) return Outcome::success(std::move(text));
    publish({.isSubmitting = false, .newCredentials = std::move(login), .successMessage = text});
    // The change is answered now; the tenant reloads behind it, only for a page of it still open, and only while
    // no other tenant's proxy has taken the slot since (that tenant is loaded again when its page is shown).
    Outcome done = Outcome::success(std::move(text));
    // If a hire for tenant A returns after B's proxy was loaded, m_proxyAsked is B and nothing
    // reloads, even with A's page still open below. An empty m_proxyAsked means no proxy was asked
    // for yet, so there is nothing to displace.
    const bool shown = m_openProxies.value(tenantId) > 0 && (m_proxyAsked.isEmpty() || m_proxyAsked == tenantId);
    if (!shown) return done;
    return followedBy(std::move(done), loadProxyDashboard(std::move(tenantId)), shared_from_this());
}

void TurnkeyController::proxyOpened(const QString& tenantId) { ++m_openProxies[tenantId]; }

void TurnkeyController::proxyClosed(const QString& tenantId) {
    // Counted because one tenant may have several pages open: with two, the first close leaves 1
    // and reloads go on, the second removes the entry. A close without an open makes -1 and is
    // removed as well, so no negative count stays behind.
    if (--m_openProxies[tenantId] <= 0) m_openProxies.remove(tenantId);
}

QCoro::Task<Outcome> TurnkeyController::addWard(QString tenantId, Json body) {
    const auto keep = shared_from_this();
    publish({.isSubmitting = true, .clearMessages = true});
    try {
        // The id is copied here, since the reload after success needs it.
        co_await m_repository->addWard(tenantId, std::move(body));
    } catch (...) {
        publishFailure(std::current_exception(), {.isSubmitting = false});
        co_return Outcome::failure(mapApiFailure(std::current_exception()).message());
    }
    // Runs outside the try, so only the request itself can turn into a failure answer.
    co_return finishProxyMutation(std::move(tenantId), kWardGenerated, std::nullopt);
}

QCoro::Task<Outcome> TurnkeyController::addDepartment(QString tenantId, Json body) {
    const auto keep = shared_from_this();
    publish({.isSubmitting = true, .clearMessages = true});
    try {
        co_await m_repository->addDepartment(tenantId, std::move(body));
    } catch (...) {
        publishFailure(std::current_exception(), {.isSubmitting = false});
        co_return Outcome::failure(mapApiFailure(std::current_exception()).message());
    }
    co_return finishProxyMutation(std::move(tenantId), kDepartmentAdded, std::nullopt);
}

QCoro::Task<Outcome> TurnkeyController::hireStaff(QString tenantId, Json body) {
    const auto keep = shared_from_this();
    // Unlike the ward and department calls, a hire brings a login of its own, so the former one is
    // cleared first.
    publish({.isSubmitting = true, .clearMessages = true, .clearCredentials = true});
    IssuedCredentials login;
    try {
        login = co_await m_repository->hireStaff(tenantId, std::move(body));
    } catch (...) {
        publishFailure(std::current_exception(), {.isSubmitting = false});
        co_return Outcome::failure(mapApiFailure(std::current_exception()).message());
    }
    co_return finishProxyMutation(std::move(tenantId), kStaffHired, std::move(login));
}
