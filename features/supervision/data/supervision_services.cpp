/*
 * Registers the supervision repositories with the service locator and hands them out. The
 * accessors register first, so they work without an earlier setup call.
 */
#include "features/supervision/data/supervision_services.h"

#include "core/network/api_client.h"
#include "core/startup/service_locator.h"
#include "features/supervision/data/dossier_repository.h"
#include "features/supervision/data/users_outreach_repository.h"

// The checks make repeated calls harmless and keep an existing registration. The factories hold
// the locator by reference, so it must outlive them, and they ask for the API client when run, not
// at registration.
void registerSupervisionServices(ServiceLocator& locator) {
    if (!locator.isRegistered<UsersOutreachRepository>())
        locator.registerLazy<UsersOutreachRepository>(
            [&locator] { return std::make_shared<UsersOutreachRepository>(locator.get<ApiClient>()); });
    if (!locator.isRegistered<DossierRepository>())
        locator.registerLazy<DossierRepository>(
            [&locator] { return std::make_shared<DossierRepository>(locator.get<ApiClient>()); });
}

std::shared_ptr<DossierRepository> dossierRepositoryEntry() {
    ServiceLocator& locator = ServiceLocator::instance();
    registerSupervisionServices(locator);
    return locator.get<DossierRepository>();
}

std::shared_ptr<UsersOutreachRepository> usersOutreachRepository() {
    ServiceLocator& locator = ServiceLocator::instance();
    registerSupervisionServices(locator);
    return locator.get<UsersOutreachRepository>();
}
