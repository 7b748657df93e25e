/*
 * Builds the next feed state as a full copy in which only the given fields are replaced.
 */
#include "features/supervision/state/team_activity_feed_state.h"

TeamActivityFeedState TeamActivityFeedState::copyWith(Changes changes) const {
    TeamActivityFeedState next = *this;
    // The test asks whether a value was given, not what it is: an optional holding false lowers
    // the flag, an empty one leaves it alone.
    if (changes.isLoading) next.isLoading = *changes.isLoading;
    if (changes.isLoadingMore) next.isLoadingMore = *changes.isLoadingMore;
    if (changes.isSubmittingFeedback) next.isSubmittingFeedback = *changes.isSubmittingFeedback;
    if (changes.page) next.page = *changes.page;
    if (changes.hasMore) next.hasMore = *changes.hasMore;
    if (changes.kpis) next.kpis = *changes.kpis;
    if (changes.activities) next.activities = std::move(*changes.activities);
    if (changes.activitiesFailed) next.activitiesFailed = *changes.activitiesFailed;
    if (changes.filters) next.filters = std::move(*changes.filters);
    // An absent text means "keep", so a text can be removed only through clearMessages below.
    if (changes.errorMessage) next.errorMessage = std::move(changes.errorMessage);
    if (changes.successMessage) next.successMessage = std::move(changes.successMessage);
    if (changes.clearMessages) {
        next.errorMessage.reset();
        next.successMessage.reset();
    }
    return next;
}
