/*
 * Runs dashboard loads and order fulfilments as coroutines on the repository and turns their
 * progress into immutable state snapshots, each announced by stateChanged. A load takes a ticket,
 * marks itself busy, waits, and publishes only while its ticket is still accepted. A fulfilment
 * publishes its result first and then starts a load, so the caller has its answer without waiting
 * for the fresh list.
 */
#include "features/distribution/state/procurement_controller.h"

#include "core/models/outcome_follow_up.h"
#include "core/network/api_failure.h"
#include "features/distribution/data/supplier_repository.h"

using Json = nlohmann::ordered_json;

const QString ProcurementController::kOrderFulfilled = QStringLiteral("Order Fulfilled & Inventory Synced!");

ProcurementController::ProcurementController(std::shared_ptr<SupplierRepository> repository)
    : m_repository(std::move(repository)), m_state(std::make_shared<const ProcurementState>()) {}

// The new snapshot is in place before the signal, so a slot that calls state() reads the same
// state it is handed. The local pointers keep both snapshots alive while the slots run, even if
// one of them publishes again.
void ProcurementController::publish(ProcurementState::Changes changes) {
    if (isRetired()) return;
    auto next = std::make_shared<const ProcurementState>(m_state->copyWith(std::move(changes)));
    const auto previous = std::exchange(m_state, next);
    emit stateChanged(*previous, *next);
}

void ProcurementController::clearMessages() { publish({.clearMessages = true}); }

QCoro::Task<void> ProcurementController::load() {
    // Holds the controller while the coroutine is suspended, since the caller may let go
    // meanwhile. It needs a shared_ptr owner, so load() cannot be called from the constructor.
    const auto keep = shared_from_this();
    const RequestTicket ticket = m_loads.issue();
    publish({.isLoading = true, .clearMessages = true});
    try {
        Json data = co_await m_repository->fetchDashboard();
        // An overtaken load leaves isLoading alone, because the flag now belongs to the newer
        // load.
        if (!m_loads.accept(ticket)) co_return;
        publish({.isLoading = false, .data = std::make_shared<const Json>(std::move(data))});
    } catch (...) {
        if (!m_loads.accept(ticket)) co_return;
        publish({.isLoading = false, .error = mapApiFailure(std::current_exception()).message()});
    }
}

QCoro::Task<Outcome> ProcurementController::fulfillOrder(QString poNumber) {
    const auto keep = shared_from_this();
    publish({.isSubmitting = true, .clearMessages = true});
    try {
        const bool fulfilled = co_await m_repository->fulfillOrder(std::move(poNumber));
        // False without an exception brings no text, so only the busy flag changes and `error`
        // stays empty.
        if (!fulfilled) {
            publish({.isSubmitting = false});
            co_return Outcome::failure({});
        }
        publish({.isSubmitting = false, .successMessage = kOrderFulfilled});
    } catch (...) {
        // A refusal arrives here too, with the server's message, and is shown like any failure.
        QString message = mapApiFailure(std::current_exception()).message();
        publish({.isSubmitting = false, .error = message});
        co_return Outcome::failure(std::move(message));
    }
    // Answered also once the page has gone: the user hears it wherever they are; the list reloads behind it.
    if (isRetired()) co_return Outcome::success(kOrderFulfilled);
    // load() clears both texts as it starts, so the success text stays in the state only briefly;
    // the returned Outcome is what carries it to the caller.
    co_return followedBy(Outcome::success(kOrderFulfilled), load(), keep);
}
