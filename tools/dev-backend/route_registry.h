#pragma once

class DevBackend;

// Registers the endpoints of every area on the backend, area by area (route_registry.cpp lists them).
void registerDevBackendRoutes(DevBackend& backend);
