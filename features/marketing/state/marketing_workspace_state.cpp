/*
 * Produces the next workspace state out of the current one. copyWith copies the whole value, lets
 * each value set in Changes overwrite its field in the copy, and returns the copy, so the state it
 * was called on stays as it was.
 */
#include "features/marketing/state/marketing_workspace_state.h"

#include <utility>

namespace {
template <class T>
void take(T& field, std::optional<T>& given) {
    // The test is for presence, not for truth: a given false, 0 or empty list replaces the field
    // too, so {.isLoading = false} does switch the flag off.
    if (given) field = std::move(*given);
}
}  // namespace

MarketingWorkspaceState MarketingWorkspaceState::copyWith(Changes changes) const {
    MarketingWorkspaceState next = *this;
    take(next.isLoading, changes.isLoading);
    take(next.isLoadingMore, changes.isLoadingMore);
    take(next.leadsPage, changes.leadsPage);
    take(next.hasMoreLeads, changes.hasMoreLeads);
    take(next.leadsFailed, changes.leadsFailed);
    take(next.leadFilters, changes.leadFilters);
    take(next.dashboard, changes.dashboard);
    take(next.campaignAnalytics, changes.campaignAnalytics);
    take(next.leads, changes.leads);
    take(next.campaigns, changes.campaigns);
    take(next.routeStops, changes.routeStops);
    take(next.availableSuppliers, changes.availableSuppliers);
    take(next.inventory, changes.inventory);
    take(next.sampleRequests, changes.sampleRequests);
    take(next.directives, changes.directives);
    take(next.comments, changes.comments);
    take(next.audienceFacilities, changes.audienceFacilities);
    take(next.ambassadorMetrics, changes.ambassadorMetrics);
    // These three fields are optionals themselves, so an unset change can only mean "keep";
    // absence needs its own flag. take does not fit them, as its field is the plain value type.
    if (changes.clearError) {
        next.errorMessage.reset();
    } else if (changes.errorMessage) {
        next.errorMessage = std::move(changes.errorMessage);
    }
    if (changes.clearSuccess) {
        next.successMessage.reset();
    } else if (changes.successMessage) {
        next.successMessage = std::move(changes.successMessage);
    }
    if (changes.clearCredentials) {
        next.provisionedCredentials.reset();
    } else if (changes.provisionedCredentials) {
        next.provisionedCredentials = std::move(changes.provisionedCredentials);
    }
    return next;
}
