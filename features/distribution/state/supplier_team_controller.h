#pragma once

// The holder of the supplier's field team, screen-bound: supplierTeamEntry makes it (and starts a load) when
// the team screen opens, and it retires with the screen. Failures land in `error`; nothing is reported.
//
//   auto team = supplierTeamEntry();
//   const RepHire hire = co_await team->provisionRep(name, phone, generateRepPassword(), QStringLiteral("MED_REP"));
//   if (hire.login) ProvisionedAccountDialog::show(this, hire.login->name, hire.login->username, hire.login->password);

#include "core/async/disposable_entry.h"
#include "core/async/latest_request.h"
#include "core/models/outcome.h"
#include "features/distribution/state/supplier_team_state.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <memory>

class ApiClient;

// What a hire answers as soon as the server has: how it went, and the new representative's login when the
// server made the account. The team's reload follows behind it.
struct RepHire {
    Outcome outcome;
    std::shared_ptr<const IssuedCredentials> login;
    explicit operator bool() const { return outcome.ok; }
};

class SupplierTeamController : public QObject,
                               public Retirable,
                               public std::enable_shared_from_this<SupplierTeamController> {
    Q_OBJECT
public:
    static const QString kRepProvisioned;

    explicit SupplierTeamController(std::shared_ptr<ApiClient> client);

    const SupplierTeamState& state() const { return *m_state; }

    QCoro::Task<void> load();
    // Answers once the server has: a made account's login is in the answer (and in newCredentials); the list
    // reloads after the answer.
    QCoro::Task<RepHire> provisionRep(QString name, QString phone, QString password, QString role);
    // Suspends an active representative or activates a suspended one; the list reloads behind the answer.
    QCoro::Task<Outcome> toggleRep(qint64 id);

    void clearMessages();
    // Drops the one-time login once its dialog holds it.
    void clearCredentials();

signals:
    void stateChanged(const SupplierTeamState& previous, const SupplierTeamState& current);

private:
    void publish(SupplierTeamState::Changes changes);

    std::shared_ptr<ApiClient> m_client;
    std::shared_ptr<const SupplierTeamState> m_state;
    // A reload after a toggle or a hire may overlap the one before it; only the newest publishes.
    LatestRequest m_loads;
};
