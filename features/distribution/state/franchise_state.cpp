#include "features/distribution/state/franchise_state.h"

FranchiseState FranchiseState::copyWith(Changes changes) const {
    FranchiseState next = *this;
    if (changes.isLoading) next.isLoading = *changes.isLoading;
    if (changes.isSubmitting) next.isSubmitting = *changes.isSubmitting;
    if (changes.matrix) next.matrix = std::move(changes.matrix);
    if (changes.tree) next.tree = std::move(changes.tree);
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
