/*
 * Derives the next franchise state from a copy; a null matrix or tree in the changes keeps the
 * current one.
 */
#include "features/distribution/state/franchise_state.h"

#include "features/distribution/state/request_outcome_changes.h"

FranchiseState FranchiseState::copyWith(Changes changes) const {
    FranchiseState next = *this;
    if (changes.matrix) next.matrix = std::move(changes.matrix);
    if (changes.tree) next.tree = std::move(changes.tree);
    applyRequestOutcomeChanges(next, changes);
    return next;
}
