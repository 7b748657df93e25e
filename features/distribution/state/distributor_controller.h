#pragma once

// The holder of the distributor's dashboard. Screens read it from distributorEntry, watch stateChanged and
// call its operations:
//
//   auto distributor = distributorEntry();
//   connect(distributor.get(), &DistributorController::stateChanged, this, [this](auto& previous, auto& current) {...});
//   distributor->load();                                  // started, not awaited
//   const Outcome claimed = co_await distributor->requestPayout(notes, amount);
//
// Every operation catches its own failures and keeps the message in `error`. Each publish reaches the
// listeners at once, before the operation goes on. Once the entry has retired the controller, an operation
// still running publishes and reports nothing.

#include "core/async/disposable_entry.h"
#include "core/async/latest_request.h"
#include "core/models/outcome.h"
#include "features/distribution/state/distributor_dashboard_state.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class ApiClient;
class DistributorRepository;

class DistributorController : public QObject,
                              public Retirable,
                              public std::enable_shared_from_this<DistributorController> {
    Q_OBJECT
public:
    static const QString kPayoutSubmitted;

    DistributorController(std::shared_ptr<DistributorRepository> repository, std::shared_ptr<ApiClient> client);
    ~DistributorController() override;

    const DistributorDashboardState& state() const { return *m_state; }

    // The dashboard, then the downline (a failure of the downline step keeps the previous tree).
    QCoro::Task<void> load();
    // The server flips the status; the reload that follows the answer shows it.
    QCoro::Task<Outcome> toggleSupplier(qint64 partnerId);
    QCoro::Task<Outcome> toggleClinic(QString facilityId);
    // Succeeds when the claim was accepted, with its text; the dashboard reloads behind the answer. The amount is
    // checked by the screen.
    QCoro::Task<Outcome> requestPayout(QString justification, double amount);
    // Succeeds when the facility or partner was registered; its message (and any one-time login in it) is then the
    // state's success text, for the board's one-time dialog, and the dashboard reloads before this answers. The
    // form keeps its entries on a failure.
    QCoro::Task<Outcome> onboardClinic(nlohmann::ordered_json fields, std::optional<QString> logoPath);
    QCoro::Task<Outcome> onboardPartner(nlohmann::ordered_json fields, std::optional<QString> logoPath);
    void clearMessages();

signals:
    void stateChanged(const DistributorDashboardState& previous, const DistributorDashboardState& current);

private:
    void publish(DistributorDashboardState::Changes changes);
    void publishFailure(std::exception_ptr error, DistributorDashboardState::Changes changes);
    QCoro::Task<std::shared_ptr<const FranchiseAgentNode>> fetchTree();
    // done, with the dashboard's reload behind it.
    Outcome reloadedAfter(Outcome done);
    QCoro::Task<Outcome> submitOnboarding(bool partner, nlohmann::ordered_json fields, std::optional<QString> logoPath);

    std::shared_ptr<DistributorRepository> m_repository;
    std::shared_ptr<ApiClient> m_client;
    std::shared_ptr<const DistributorDashboardState> m_state;
    // A reload after a toggle may overlap the one before it; only the newest publishes.
    LatestRequest m_loads;
};
