#pragma once

#include <utility>

// The part of copyWith every hiring state shares: the two busy flags, the one-time credentials of a hire and the
// two texts. A value left unset keeps the current one; clearMessages and clearCredentials win over values given
// beside them. The state's own fields are the caller's.
template <typename State, typename Changes>
void applyRequestOutcomeChanges(State& next, Changes& changes) {
    if (changes.isLoading) next.isLoading = *changes.isLoading;
    if (changes.isSubmitting) next.isSubmitting = *changes.isSubmitting;
    if (changes.newCredentials) next.newCredentials = std::move(changes.newCredentials);
    if (changes.error) next.error = std::move(changes.error);
    if (changes.successMessage) next.successMessage = std::move(changes.successMessage);
    if (changes.clearMessages) {
        next.error.reset();
        next.successMessage.reset();
    }
    if (changes.clearCredentials) next.newCredentials.reset();
}
