#pragma once

// The holder of the supplier's purchase orders, screen-bound: procurementEntry makes it (and starts a load)
// when the procurement screen opens, and it retires with the screen. Nothing is reported: failures stay in
// `error`, which the screen shows.
//
//   auto procurement = procurementEntry();
//   const Outcome fulfilled = co_await procurement->fulfillOrder(poNumber);

#include "core/async/disposable_entry.h"
#include "core/async/latest_request.h"
#include "core/models/outcome.h"
#include "features/distribution/state/procurement_state.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <memory>

class SupplierRepository;

class ProcurementController : public QObject,
                              public Retirable,
                              public std::enable_shared_from_this<ProcurementController> {
    Q_OBJECT
public:
    static const QString kOrderFulfilled;

    explicit ProcurementController(std::shared_ptr<SupplierRepository> repository);

    const ProcurementState& state() const { return *m_state; }

    QCoro::Task<void> load();
    // Answers how the fulfilment went as soon as the server has; the list reloads behind the answer.
    QCoro::Task<Outcome> fulfillOrder(QString poNumber);
    void clearMessages();

signals:
    void stateChanged(const ProcurementState& previous, const ProcurementState& current);

private:
    void publish(ProcurementState::Changes changes);

    std::shared_ptr<SupplierRepository> m_repository;
    std::shared_ptr<const ProcurementState> m_state;
    // A reload after a fulfilment may overlap the one before it; only the newest publishes.
    LatestRequest m_loads;
};
