/*
 * Derives the next dashboard record from a copy of the current one, leaving the original untouched
 * for listeners that compare the two.
 */
#include "features/distribution/state/distributor_dashboard_state.h"

DistributorDashboardState DistributorDashboardState::copyWith(Changes changes) const {
    DistributorDashboardState next = *this;
    if (changes.isLoading) next.isLoading = *changes.isLoading;
    if (changes.isSubmitting) next.isSubmitting = *changes.isSubmitting;
    // A load replaces every list and figure together, so a list that comes back empty also empties
    // the one on screen.
    if (changes.data) {
        DistributorDashboardData& d = *changes.data;
        next.agreement = d.agreement;
        next.clinics = std::move(d.clinics);
        next.myPartners = std::move(d.myPartners);
        next.suppliers = std::move(d.suppliers);
        next.pharmacies = std::move(d.pharmacies);
        next.labs = std::move(d.labs);
        next.rads = std::move(d.rads);
        next.subDistributors = std::move(d.subDistributors);
        next.payoutsLedger = std::move(d.payoutsLedger);
        next.saasComm = d.saasComm;
        next.posComm = d.posComm;
        next.supComm = d.supComm;
        next.grossCommission = d.grossCommission;
        next.pendingPayoutTotal = d.pendingPayoutTotal;
        next.availableBalance = d.availableBalance;
    }
    // Null means unchanged, so a change can replace the tree but cannot remove it.
    if (changes.tree) next.tree = std::move(changes.tree);
    if (changes.error) next.error = std::move(changes.error);
    if (changes.successMessage) next.successMessage = std::move(changes.successMessage);
    // The resets must stay below the assignments; above them, a text given beside its flag would
    // survive.
    if (changes.clearError) next.error.reset();
    if (changes.clearSuccess) next.successMessage.reset();
    return next;
}
