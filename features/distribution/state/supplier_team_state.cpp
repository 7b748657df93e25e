/*
 * Builds the next team state from the current one, setting the rows here and leaving flags, texts
 * and login to the shared helper.
 */
#include "features/distribution/state/supplier_team_state.h"

#include "features/distribution/state/request_outcome_changes.h"

SupplierTeamState SupplierTeamState::copyWith(Changes changes) const {
    SupplierTeamState next = *this;
    if (changes.reps) next.reps = std::move(changes.reps);
    applyRequestOutcomeChanges(next, changes);
    return next;
}

std::shared_ptr<const nlohmann::ordered_json> SupplierTeamState::emptyReps() {
    // An empty array, so hasReps() needs no null check and answers false.
    static const auto empty = std::make_shared<const nlohmann::ordered_json>(nlohmann::ordered_json::array());
    return empty;
}
