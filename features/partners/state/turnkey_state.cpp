/*
 * Derives the next state from the current one by copying it whole and overwriting just what the
 * changes carry.
 */
#include "features/partners/state/turnkey_state.h"

#include "features/distribution/state/request_outcome_changes.h"

TurnkeyState TurnkeyState::copyWith(Changes changes) const {
    TurnkeyState next = *this;
    if (changes.network) next.network = std::move(*changes.network);
    // Moved as an optional, since the target is one too; an unset change therefore can't empty the
    // facility.
    if (changes.facility) next.facility = std::move(changes.facility);
    if (changes.staff) next.staff = std::move(*changes.staff);
    if (changes.departments) next.departments = std::move(*changes.departments);
    if (changes.wards) next.wards = std::move(*changes.wards);
    if (changes.totalPatients) next.totalPatients = *changes.totalPatients;
    if (changes.proxyTenantId) next.proxyTenantId = std::move(changes.proxyTenantId);
    // The flags, messages and credentials are left to this shared helper.
    applyRequestOutcomeChanges(next, changes);
    return next;
}
