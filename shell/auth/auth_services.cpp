/*
 * Registers the two session repositories in a ServiceLocator as lazy factories and hands them out.
 * Both accessors register before they get, so they work whether or not start-up did it first.
 */
#include "shell/auth/auth_services.h"

#include "core/network/api_client.h"
#include "core/startup/service_locator.h"
#include "shell/auth/auth_repository.h"
#include "shell/auth/profile_repository.h"

void registerAuthRepository(ServiceLocator& locator) {
    // An earlier registration stays in place, which also makes repeated calls harmless. The
    // factory holds the locator by reference, so the locator must outlive it.
    if (!locator.isRegistered<AuthRepository>())
        locator.registerLazy<AuthRepository>(
            [&locator] { return std::make_shared<AuthRepository>(locator.get<ApiClient>()); });
}

void registerProfileRepository(ServiceLocator& locator) {
    if (!locator.isRegistered<ProfileRepository>())
        locator.registerLazy<ProfileRepository>(
            [&locator] { return std::make_shared<ProfileRepository>(locator.get<ApiClient>()); });
}

void registerAuthServices(ServiceLocator& locator) {
    registerAuthRepository(locator);
    registerProfileRepository(locator);
}

std::shared_ptr<AuthRepository> authRepository() {
    ServiceLocator& locator = ServiceLocator::instance();
    registerAuthServices(locator);
    return locator.get<AuthRepository>();
}

std::shared_ptr<ProfileRepository> profileRepository() {
    ServiceLocator& locator = ServiceLocator::instance();
    registerAuthServices(locator);
    return locator.get<ProfileRepository>();
}
