/*
 * Derives the next workspace state by copying the current one, which shares its JSON by pointer,
 * and laying the given changes over it. Null pointers and unset optionals keep the old value.
 */
#include "features/distribution/state/supplier_workspace_state.h"

SupplierWorkspaceState SupplierWorkspaceState::copyWith(Changes changes) const {
    SupplierWorkspaceState next = *this;
    if (changes.isLoading) next.isLoading = *changes.isLoading;
    if (changes.data) next.data = std::move(changes.data);
    if (changes.catalog) next.catalog = std::move(changes.catalog);
    if (changes.error) next.error = std::move(changes.error);
    // Stands after the assignment above so that clearing wins.
    if (changes.clearError) next.error.reset();
    return next;
}

std::shared_ptr<const nlohmann::ordered_json> SupplierWorkspaceState::emptyObject() {
    static const auto empty = std::make_shared<const nlohmann::ordered_json>(nlohmann::ordered_json::object());
    return empty;
}

std::shared_ptr<const nlohmann::ordered_json> SupplierWorkspaceState::emptyList() {
    // An array, unlike emptyObject(), so the catalog has its list kind before the first load.
    static const auto empty = std::make_shared<const nlohmann::ordered_json>(nlohmann::ordered_json::array());
    return empty;
}
