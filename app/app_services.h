#pragma once

class ServiceLocator;

// The features' services after core's own, in the start-up's order (the sign-in repository, which comes between
// core's client and its sync service, is registered apart).
void registerAppServices(ServiceLocator& locator);
// Makes the features' services part of the start-up's registrations.
void installAppServices();
