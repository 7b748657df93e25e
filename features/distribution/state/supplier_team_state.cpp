#include "features/distribution/state/supplier_team_state.h"

SupplierTeamState SupplierTeamState::copyWith(Changes changes) const {
    SupplierTeamState next = *this;
    if (changes.isLoading) next.isLoading = *changes.isLoading;
    if (changes.isSubmitting) next.isSubmitting = *changes.isSubmitting;
    if (changes.reps) next.reps = std::move(changes.reps);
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

std::shared_ptr<const nlohmann::ordered_json> SupplierTeamState::emptyReps() {
    static const auto empty = std::make_shared<const nlohmann::ordered_json>(nlohmann::ordered_json::array());
    return empty;
}
