/*
 * Copies the territory state, setting isLoading each time and the other fields only when given.
 */
#include "features/supervision/state/territory_intelligence_state.h"

TerritoryIntelligenceState TerritoryIntelligenceState::copyWith(bool loading,
                                                                std::optional<TerritoryIntelligence> snapshot,
                                                                std::optional<QString> error, bool clearError) const {
    TerritoryIntelligenceState next = *this;
    next.isLoading = loading;
    // An absent snapshot means "keep", so a copy can replace the picture but not remove it.
    if (snapshot) next.intelligence = std::move(snapshot);
    if (error) next.errorMessage = std::move(error);
    if (clearError) next.errorMessage.reset();
    return next;
}
