// The features' services, registered at start-up after core's own (core/startup/register_services.cpp), in this
// order: each holds only the one ApiClient. An accessor whose service is missing (a test without this start-up)
// registers it itself.
#include "app/app_services.h"

#include "core/startup/register_services.h"
#include "core/startup/service_locator.h"
#include "features/distribution/data/distributor_repository.h"
#include "features/marketing/data/marketing_repository.h"
#include "features/partners/data/turnkey_repository.h"
#include "features/supervision/data/supervision_services.h"
#include "shell/auth/auth_services.h"

void registerAppServices(ServiceLocator& locator) {
    registerAuthServices(locator);              // AuthRepository, ProfileRepository
    registerMarketingRepository(locator);       // MarketingRepository
    registerSupervisionServices(locator);       // UsersOutreachRepository (and the dossiers' repository)
    registerTurnkeyRepository(locator);         // TurnkeyRepository
    registerDistributorRepository(locator);     // DistributorRepository
}

void installAppServices() { setFeatureServiceRegistrar(&registerAppServices); }
