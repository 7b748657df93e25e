#include "features/partners/state/turnkey_state.h"

TurnkeyState TurnkeyState::copyWith(Changes changes) const {
    TurnkeyState next = *this;
    if (changes.isLoading) next.isLoading = *changes.isLoading;
    if (changes.isSubmitting) next.isSubmitting = *changes.isSubmitting;
    if (changes.network) next.network = std::move(*changes.network);
    if (changes.facility) next.facility = std::move(changes.facility);
    if (changes.staff) next.staff = std::move(*changes.staff);
    if (changes.departments) next.departments = std::move(*changes.departments);
    if (changes.wards) next.wards = std::move(*changes.wards);
    if (changes.totalPatients) next.totalPatients = *changes.totalPatients;
    if (changes.proxyTenantId) next.proxyTenantId = std::move(changes.proxyTenantId);
    if (changes.newCredentials) next.newCredentials = std::move(changes.newCredentials);
    if (changes.error) next.error = std::move(changes.error);
    if (changes.successMessage) next.successMessage = std::move(changes.successMessage);
    if (changes.clearMessages) {
        next.error.reset();
        next.successMessage.reset();
    }
    if (changes.clearCredentials) next.newCredentials.reset();
    return next;
}
