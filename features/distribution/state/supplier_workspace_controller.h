#pragma once

// The app-wide holder of the supplier's command centre and the B2B catalog. It talks to the ApiClient
// directly and reports nothing: failures stay in `error`, which the dashboard does not show.
//
//   auto workspace = supplierWorkspaceEntry();
//   workspace->loadDashboard();                         // started, not awaited
//   bool placed = co_await workspace->placeOrder(items);

#include "core/async/latest_request.h"
#include "features/distribution/state/supplier_workspace_state.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <memory>
#include <nlohmann/json.hpp>

class ApiClient;

class SupplierWorkspaceController : public QObject,
                                    public std::enable_shared_from_this<SupplierWorkspaceController> {
    Q_OBJECT
public:
    explicit SupplierWorkspaceController(std::shared_ptr<ApiClient> client);

    const SupplierWorkspaceState& state() const { return *m_state; }

    QCoro::Task<void> loadDashboard();
    QCoro::Task<void> loadCatalog();
    // True only when the server answers "status" "success".
    QCoro::Task<bool> placeOrder(nlohmann::ordered_json items);

    // Back to the initial state; whatever is still running for the previous account publishes nothing.
    void resetForSignOut();

signals:
    void stateChanged(const SupplierWorkspaceState& previous, const SupplierWorkspaceState& current);

private:
    void publish(SupplierWorkspaceState::Changes changes);

    std::shared_ptr<ApiClient> m_client;
    std::shared_ptr<const SupplierWorkspaceState> m_state;
    // Bumped on sign-out, so replies to the previous account's requests are dropped.
    quint64 m_session = 0;
    // Only the newest load of each kind publishes; a sign-out supersedes them all.
    LatestRequest m_dashboardLoads;
    LatestRequest m_catalogLoads;
};
