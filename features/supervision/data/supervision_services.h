#pragma once

#include <memory>

class DossierRepository;
class ServiceLocator;
class UsersOutreachRepository;

// Registers the supervision repositories as lazy singletons over the locator's ApiClient; a repository already
// registered is left as it is.
void registerSupervisionServices(ServiceLocator& locator);

// The one DossierRepository (registered on first use).
std::shared_ptr<DossierRepository> dossierRepositoryEntry();
// The one UsersOutreachRepository (registered on first use).
std::shared_ptr<UsersOutreachRepository> usersOutreachRepository();
