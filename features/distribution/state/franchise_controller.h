#pragma once

// The holder of the franchise downline, the supervisor's matrix and the management of downline agents. It talks
// to the ApiClient directly. Screens read it from franchiseEntry (which starts the matrix and tree loads when it
// makes the controller), watch stateChanged and call its operations; every failure lands in `error`.
//
//   auto franchise = franchiseEntry();
//   franchise->manageAgent(agentId, AgentAction::toggle);   // started, not awaited
//   bool hired = co_await franchise->hireAgent(body);

#include "core/async/disposable_entry.h"
#include "core/async/latest_request.h"
#include "core/models/outcome.h"
#include "features/distribution/state/franchise_state.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class ApiClient;

// What a manage request asks of the server.
namespace AgentAction {
inline const QString updateCut = QStringLiteral("update_cut");
inline const QString toggle = QStringLiteral("toggle");
}  // namespace AgentAction

class FranchiseController : public QObject, public Retirable, public std::enable_shared_from_this<FranchiseController> {
    Q_OBJECT
public:
    static const QString kAgentUpdated;
    static const QString kTeamMemberHired;

    explicit FranchiseController(std::shared_ptr<ApiClient> client);
    ~FranchiseController() override;

    const FranchiseState& state() const { return *m_state; }

    QCoro::Task<void> loadTree();
    QCoro::Task<void> loadMatrix();
    // Sends "commission_cut" only when a cut is given; the tree and the matrix reload behind the answer, which
    // carries no text on success (the reloaded tree shows it).
    QCoro::Task<Outcome> manageAgent(qint64 agentId, QString action, std::optional<double> commissionCut = std::nullopt);
    // Succeeds when the server made the account; its one-time credentials are then in newCredentials, published
    // before the answer. The matrix and the tree reload behind it.
    QCoro::Task<Outcome> hireAgent(nlohmann::ordered_json body);
    void clearMessages();
    // Drops the one-time credentials once their dialog has closed.
    void clearCredentials();

signals:
    void stateChanged(const FranchiseState& previous, const FranchiseState& current);

private:
    void publish(FranchiseState::Changes changes);
    void publishFailure(std::exception_ptr error, FranchiseState::Changes changes);

    std::shared_ptr<ApiClient> m_client;
    std::shared_ptr<const FranchiseState> m_state;
    // The reloads after a toggle or a cut overlap the ones before them; only the newest of each kind publishes.
    LatestRequest m_treeLoads;
    LatestRequest m_matrixLoads;
};
