/*
 * Registers one repository factory per dashboard record type, using a single template so that the
 * six registrations follow the same rule.
 */
#include "features/partners/state/partner_dashboard_entries.h"

namespace {

template <class Record>
void registerPartnerDashboardRepository(ServiceLocator& locator) {
    if (locator.isRegistered<PartnerDashboardRepository<Record>>()) return;
    // The factory keeps a reference to the locator, so the locator must outlive it. The ApiClient
    // is looked up when the factory runs, not here.
    locator.registerLazy<PartnerDashboardRepository<Record>>(
        [&locator] { return std::make_shared<PartnerDashboardRepository<Record>>(locator.get<ApiClient>()); });
}

}  // namespace

void registerPartnerDashboardServices(ServiceLocator& locator) {
    registerPartnerDashboardRepository<PharmacyDashboard>(locator);
    registerPartnerDashboardRepository<LaboratoryDashboard>(locator);
    registerPartnerDashboardRepository<RadiologyDashboard>(locator);
    registerPartnerDashboardRepository<HospitalDashboard>(locator);
    registerPartnerDashboardRepository<DoctorDashboard>(locator);
    registerPartnerDashboardRepository<AggregatorDashboard>(locator);
}
