#pragma once

// The one holder behind the three drilldown sheets of the command matrix. App-wide: its state outlives the
// sheets, and each load resets only its own result field.
//
//   auto drilldown = supervisorDrilldownEntry();
//   drilldown->loadSpecialty(QStringLiteral("cardiology"));     // started, not awaited
//
// Only the latest load publishes its outcome, so a sheet closed early cannot overwrite the one opened after
// it; and after resetForSignOut nothing that ran for the previous account publishes.

#include "core/async/latest_request.h"
#include "features/supervision/state/supervisor_drilldown_state.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <memory>

class ApiClient;

class SupervisorDrilldownController : public QObject,
                                      public std::enable_shared_from_this<SupervisorDrilldownController> {
    Q_OBJECT
  public:
    explicit SupervisorDrilldownController(std::shared_ptr<ApiClient> client);

    const SupervisorDrilldownState& state() const { return *m_state; }

    QCoro::Task<void> loadSpecialty(QString key);
    QCoro::Task<void> loadGeography(QString key);
    QCoro::Task<void> loadAgent(qint64 agentId);
    // The one procedure behind the three: dimension is a DrilldownDimension.
    QCoro::Task<void> load(QString dimension, QString key);

    // Sign-out: back to the initial state; loads still running publish nothing.
    void resetForSignOut();

  signals:
    void stateChanged(const SupervisorDrilldownState& previous, const SupervisorDrilldownState& current);

  private:
    void publish(SupervisorDrilldownState next);
    // The reset result field of a dimension, as a load leaves it before and after its reply.
    SupervisorDrilldownState::Changes resetOf(const QString& dimension) const;

    std::shared_ptr<ApiClient> m_client;
    std::shared_ptr<const SupervisorDrilldownState> m_state;
    LatestRequest m_loads;
};
