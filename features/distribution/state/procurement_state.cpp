/*
 * Derives the next snapshot from the current one: an unset optional or a null data pointer means
 * "keep what is there".
 */
#include "features/distribution/state/procurement_state.h"

ProcurementState ProcurementState::copyWith(Changes changes) const {
    ProcurementState next = *this;
    if (changes.isLoading) next.isLoading = *changes.isLoading;
    if (changes.isSubmitting) next.isSubmitting = *changes.isSubmitting;
    if (changes.data) next.data = std::move(changes.data);
    if (changes.error) next.error = std::move(changes.error);
    if (changes.successMessage) next.successMessage = std::move(changes.successMessage);
    // Must come last to win: with an error given beside clearMessages, the error is stored above
    // and dropped here.
    if (changes.clearMessages) {
        next.error.reset();
        next.successMessage.reset();
    }
    return next;
}

std::shared_ptr<const nlohmann::ordered_json> ProcurementState::emptyData() {
    // Made once and shared by every state that starts without data.
    static const auto empty = std::make_shared<const nlohmann::ordered_json>(nlohmann::ordered_json::object());
    return empty;
}
