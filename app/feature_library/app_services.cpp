// The features' services, registered at start-up where the fixed order puts them among core's own
// (core/startup/register_services.cpp): each holds only the one ApiClient. An accessor whose service is missing (a
// test without this start-up) registers it itself.
#include "app/app_services.h"

#include "core/startup/register_services.h"
#include "core/startup/service_locator.h"
#include "features/distribution/data/distributor_repository.h"
#include "features/marketing/data/marketing_repository.h"
#include "features/partners/data/turnkey_repository.h"
#include "features/partners/state/partner_dashboard_entries.h"
#include "features/supervision/data/supervision_services.h"
#include "shell/auth/auth_services.h"

void registerAppServices(ServiceLocator& locator) {
    registerProfileRepository(locator);         // ProfileRepository
    registerMarketingRepository(locator);       // MarketingRepository
    registerSupervisionServices(locator);       // UsersOutreachRepository (and the dossiers' repository)
    registerTurnkeyRepository(locator);         // TurnkeyRepository
    registerDistributorRepository(locator);     // DistributorRepository
    registerPartnerDashboardServices(locator);  // Pharmacy, Laboratory, Radiology, Hospital, Doctor, Aggregator
}

void installAppServices() { setFeatureServiceRegistrar({&registerAuthRepository, &registerAppServices}); }
