/*
 * Loads the territory picture through the repository and publishes each stage as a new immutable
 * state. A load takes a ticket, raises isLoading and, if it is still the latest and the holder has
 * not retired, stores either the snapshot or an error text.
 */
#include "features/supervision/state/territory_intelligence_controller.h"

#include "core/network/api_failure.h"

TerritoryIntelligenceController::TerritoryIntelligenceController(std::shared_ptr<MarketingRepository> repository,
                                                                 TerritoryIntelligenceState initial)
    : m_repository(std::move(repository)),
      m_state(std::make_shared<const TerritoryIntelligenceState>(std::move(initial))) {}

void TerritoryIntelligenceController::publish(TerritoryIntelligenceState next) {
    auto record = std::make_shared<const TerritoryIntelligenceState>(std::move(next));
    // Both records stay alive for the whole emission, also when a watcher starts a load from its slot.
    const auto previous = std::exchange(m_state, record);
    emit stateChanged(*previous, *record);
}

QCoro::Task<void> TerritoryIntelligenceController::load(Json filters) {
    const auto keep = shared_from_this();
    const RequestTicket ticket = m_loads.issue();
    // Drops the previous failure's text as the load starts; the old snapshot stays in the state
    // until a new one replaces it.
    publish(m_state->copyWith(true, {}, {}, true));
    try {
        TerritoryIntelligence snapshot = co_await m_repository->fetchSupervisorIntelligence(std::move(filters));
        if (!m_loads.accept(ticket) || isRetired()) co_return;
        publish(m_state->copyWith(false, std::move(snapshot)));
    } catch (...) {
        if (!m_loads.accept(ticket) || isRetired()) co_return;
        QString message = mapApiFailure(std::current_exception()).message();
        // Takes out every occurrence of the text, not only a leading one.
        message.remove(QStringLiteral("Exception: "));
        publish(m_state->copyWith(false, {}, std::move(message)));
    }
}
