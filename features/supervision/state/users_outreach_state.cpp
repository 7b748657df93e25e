/*
 * Builds the next outreach state from a copy of the current one and a set of optional overrides,
 * leaving the original untouched.
 */
#include "features/supervision/state/users_outreach_state.h"

UsersOutreachState UsersOutreachState::copyWith(Changes c) const {
    UsersOutreachState next = *this;
    // These tests ask whether a value was given, so an explicit false or an empty list still
    // overwrites.
    if (c.isLoading) next.isLoading = *c.isLoading;
    if (c.isLoadingMore) next.isLoadingMore = *c.isLoadingMore;
    if (c.isSubmitting) next.isSubmitting = *c.isSubmitting;
    if (c.page) next.page = *c.page;
    if (c.hasMore) next.hasMore = *c.hasMore;
    if (c.filters) next.filters = std::move(*c.filters);
    if (c.users) next.users = std::move(*c.users);
    if (c.usersFailed) next.usersFailed = *c.usersFailed;
    if (c.selectedUserIds) next.selectedUserIds = std::move(*c.selectedUserIds);
    if (c.kpis) next.kpis = std::move(*c.kpis);
    if (c.clearMessages) {
        next.errorMessage.reset();
        next.successMessage.reset();
    } else {
        // A new error leaves an earlier success text standing.
        if (c.errorMessage) next.errorMessage = std::move(c.errorMessage);
        if (c.successMessage) next.successMessage = std::move(c.successMessage);
    }
    return next;
}
