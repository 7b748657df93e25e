#pragma once

// The one holder of the tenant world. The deployment form, the deployed network and the tenant proxy read it
// from turnkeyEntry and share its state while any of them is open:
//
//   auto turnkey = turnkeyEntry();
//   connect(turnkey.get(), &TurnkeyController::stateChanged, this, [this](auto& previous, auto& current) {...});
//   turnkey->loadNetwork();                                   // started, not awaited
//   bool hired = co_await turnkey->hireStaff(tenantId, body);
//
// Every operation catches its own failures: the message lands in `error` (after reportError), and the
// mutations answer false. Each publish reaches the listeners at once, before the operation goes on. Once the
// entry has retired the controller, an operation still running publishes and reports nothing.

#include "core/models/outcome.h"
#include "core/async/disposable_entry.h"
#include "core/async/latest_request.h"
#include "features/partners/data/turnkey_repository.h"
#include "features/partners/state/turnkey_state.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>

#include <exception>
#include <memory>

class TurnkeyController : public QObject, public Retirable, public std::enable_shared_from_this<TurnkeyController> {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    static const QString kFacilityDeployed;
    static const QString kWardGenerated;
    static const QString kDepartmentAdded;
    static const QString kStaffHired;

    explicit TurnkeyController(std::shared_ptr<TurnkeyRepository> repository);
    ~TurnkeyController() override;

    const TurnkeyState& state() const { return *m_state; }

    QCoro::Task<void> loadNetwork();
    // Succeeds once the tenant exists; its owner's login is then in newCredentials (empty texts when the reply
    // carried none); the network's reload follows it (Outcome::followUp). The mutations answer their own text: the success one,
    // or the failure's message.
    QCoro::Task<Outcome> deployFacility(bool hospital, DeploymentFields fields, std::optional<QString> logoPath);
    QCoro::Task<Outcome> loadProxyDashboard(QString tenantId);
    QCoro::Task<Outcome> addWard(QString tenantId, Json body);
    QCoro::Task<Outcome> addDepartment(QString tenantId, Json body);
    QCoro::Task<Outcome> hireStaff(QString tenantId, Json body);
    void clearCredentials();
    void clearMessages();
    // A tenant's proxy page opens or closes: a mutation reloads its tenant only while a page of it is open.
    void proxyOpened(const QString& tenantId);
    void proxyClosed(const QString& tenantId);

signals:
    void stateChanged(const TurnkeyState& previous, const TurnkeyState& current);

private:
    void publish(TurnkeyState::Changes changes);
    void publishFailure(std::exception_ptr error, TurnkeyState::Changes changes);
    QCoro::Task<Outcome> networkLoad();
    // The step after a proxy mutation went through: the text, with the tenant's reload behind it.
    Outcome finishProxyMutation(QString tenantId, QString text, std::optional<IssuedCredentials> login);

    std::shared_ptr<TurnkeyRepository> m_repository;
    std::shared_ptr<const TurnkeyState> m_state;
    // Only the reply to the newest load of each kind publishes (a late older network would drop a tenant just
    // deployed; a late older proxy would show another tenant).
    LatestRequest m_networkLoads;
    LatestRequest m_proxyLoads;
    // The tenant the newest proxy load asked for: the proxy page on top is that tenant's.
    QString m_proxyAsked;
    // The proxy pages open now, by tenant.
    QHash<QString, int> m_openProxies;
};

// Builds a controller in the initial state on the run's TurnkeyRepository.
std::shared_ptr<TurnkeyController> createTurnkeyController();
