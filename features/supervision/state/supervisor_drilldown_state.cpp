/*
 * Copies a drilldown state with chosen fields replaced, and supplies the shared empty row lists
 * that a default state starts from.
 */
#include "features/supervision/state/supervisor_drilldown_state.h"

SupervisorDrilldownState SupervisorDrilldownState::copyWith(bool loading, Changes changes) const {
    SupervisorDrilldownState next = *this;
    next.isLoading = loading;
    if (changes.dimension) next.dimension = std::move(*changes.dimension);
    if (changes.key) next.key = std::move(*changes.key);
    if (changes.doctors) next.doctors = std::move(changes.doctors);
    if (changes.facilities) next.facilities = std::move(changes.facilities);
    if (changes.agentPortfolio) next.agentPortfolio = std::move(changes.agentPortfolio);
    // Runs after the assignment above, so the clear flag wins when a portfolio is given as well;
    // clearError below works the same way.
    if (changes.clearAgentPortfolio) next.agentPortfolio.reset();
    if (changes.errorMessage) next.errorMessage = std::move(changes.errorMessage);
    if (changes.clearError) next.errorMessage.reset();
    return next;
}

// One empty vector, made on the first call and shared by the default states, so their row pointer
// is not null.
std::shared_ptr<const std::vector<DoctorPortfolioRow>> SupervisorDrilldownState::emptyDoctors() {
    static const auto none = std::make_shared<const std::vector<DoctorPortfolioRow>>();
    return none;
}

std::shared_ptr<const std::vector<TenantFacilityRow>> SupervisorDrilldownState::emptyFacilities() {
    static const auto none = std::make_shared<const std::vector<TenantFacilityRow>>();
    return none;
}
