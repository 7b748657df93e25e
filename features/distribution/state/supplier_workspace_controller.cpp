/*
 * Keeps the supplier's dashboard and catalog in one app-wide state and places catalog orders. The
 * two loads have separate tickets, so either can be repeated without cancelling the other. Since
 * the controller outlives a sign-out, work begun for one account must be kept from the next: loads
 * are stopped by superseding their tickets, orders by comparing session numbers.
 */
#include "features/distribution/state/supplier_workspace_controller.h"

#include "core/network/api_client.h"
#include "core/network/api_failure.h"
#include "core/network/api_response.h"

using Json = nlohmann::ordered_json;

namespace {

// The reply's "data" when it has the expected kind; nothing otherwise, so the previous figures stay.
std::shared_ptr<const Json> supplierWorkspaceDataOf(const Json& body, bool wantList) {
    if (!body.is_object()) return nullptr;
    const auto it = body.find("data");
    if (it == body.end()) return nullptr;
    if (wantList ? !it->is_array() : !it->is_object()) return nullptr;
    // Copied once out of the reply; from here on, states share this one object by pointer.
    return std::make_shared<const Json>(*it);
}

}  // namespace

SupplierWorkspaceController::SupplierWorkspaceController(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client)), m_state(std::make_shared<const SupplierWorkspaceState>()) {}

// Nothing is filtered here, so a caller resuming from a wait must first check its ticket or
// session.
void SupplierWorkspaceController::publish(SupplierWorkspaceState::Changes changes) {
    auto next = std::make_shared<const SupplierWorkspaceState>(m_state->copyWith(std::move(changes)));
    const auto previous = std::exchange(m_state, next);
    emit stateChanged(*previous, *next);
}

void SupplierWorkspaceController::resetForSignOut() {
    // Sessions and tickets move on before the signal, so a load that a slot starts in answer to
    // the reset gets a fresh ticket and is not superseded with the old ones.
    ++m_session;
    m_dashboardLoads.supersede();
    m_catalogLoads.supersede();
    const auto previous = std::exchange(m_state, std::make_shared<const SupplierWorkspaceState>());
    emit stateChanged(*previous, *m_state);
}

QCoro::Task<void> SupplierWorkspaceController::loadDashboard() {
    const auto keep = shared_from_this();
    const RequestTicket ticket = m_dashboardLoads.issue();
    publish({.isLoading = true, .clearError = true});
    try {
        const ApiReply reply = co_await m_client->get(QStringLiteral("marketing/supplier/dashboard/"));
        if (!m_dashboardLoads.accept(ticket)) co_return;
        // A null from the helper means "keep" to copyWith: a reply without a "data" object ends
        // the loading, leaves the old figures and sets no error.
        publish({.isLoading = false, .data = supplierWorkspaceDataOf(reply.body, false)});
    } catch (...) {
        if (!m_dashboardLoads.accept(ticket)) co_return;
        publish({.isLoading = false, .error = mapApiFailure(std::current_exception()).message()});
    }
}

QCoro::Task<void> SupplierWorkspaceController::loadCatalog() {
    const auto keep = shared_from_this();
    const RequestTicket ticket = m_catalogLoads.issue();
    publish({.isLoading = true, .clearError = true});
    try {
        const ApiReply reply = co_await m_client->get(QStringLiteral("marketing/supplier/b2b-catalog/"));
        if (!m_catalogLoads.accept(ticket)) co_return;
        // The same rule with a list: an empty "data" list replaces the catalog, while a missing
        // one keeps it.
        publish({.isLoading = false, .catalog = supplierWorkspaceDataOf(reply.body, true)});
    } catch (...) {
        if (!m_catalogLoads.accept(ticket)) co_return;
        publish({.isLoading = false, .error = mapApiFailure(std::current_exception()).message()});
    }
}

QCoro::Task<bool> SupplierWorkspaceController::placeOrder(Json items) {
    const auto keep = shared_from_this();
    // Taken before the wait. If it is 3 here and a sign-out makes it 4 before the reply, the order
    // answers false and publishes no error.
    const quint64 session = m_session;
    publish({.clearError = true});
    try {
        Json body = Json::object();
        body["items"] = std::move(items);
        const ApiReply reply = co_await m_client->post(QStringLiteral("marketing/supplier/b2b-catalog/"), std::move(body));
        // A refusal by the server also answers false, but only an exception fills `error`.
        co_return session == m_session && isSuccessEnvelope(reply.body);
    } catch (...) {
        if (session == m_session) publish({.error = mapApiFailure(std::current_exception()).message()});
        co_return false;
    }
}
