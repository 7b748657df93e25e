#pragma once

#include <memory>

class AuthRepository;
class ProfileRepository;
class ServiceLocator;

// Records the factories of the session's repositories in the locator (each a new repository around the
// locator's ApiClient). Types already registered are left as they are.
void registerAuthServices(ServiceLocator& locator);
// The same one at a time, for the start-up's order.
void registerAuthRepository(ServiceLocator& locator);
void registerProfileRepository(ServiceLocator& locator);

// The locator's repositories, registered on first use when the start-up has not registered them.
std::shared_ptr<AuthRepository> authRepository();
std::shared_ptr<ProfileRepository> profileRepository();
