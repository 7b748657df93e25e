/*
 * Makes new session states without changing existing ones: the signed-out state from the defaults,
 * others by copying and replacing the given fields.
 */
#include "shell/auth/auth_state.h"

AuthState AuthState::signedOut() {
    AuthState state;
    // The defaults describe a start-up that is still loading, so only this field differs.
    state.isLoading = false;
    return state;
}

AuthState AuthState::copyWith(std::optional<bool> isLoading, std::optional<bool> isAuthenticated,
                              std::optional<AppUser> user, std::optional<QString> role, std::optional<QString> error,
                              bool clearError) const {
    AuthState next = *this;
    if (isLoading) next.isLoading = *isLoading;
    if (isAuthenticated) next.isAuthenticated = *isAuthenticated;
    if (user) next.user = std::move(user);
    if (role) next.role = *role;
    if (clearError) {
        next.error.reset();
    } else if (error) {
        next.error = std::move(error);
    }
    return next;
}
