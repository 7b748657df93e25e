#pragma once

class ServiceLocator;

// Registers the features' services in the locator (core registers its own first).
void registerAppServices(ServiceLocator& locator);
// Makes registerAppServices part of the start-up's registrations.
void installAppServices();
