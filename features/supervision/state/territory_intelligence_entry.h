#pragma once

#include "features/supervision/state/territory_intelligence_controller.h"

#include <memory>

// The screen-bound entry of the territory picture: the first read makes a controller over a repository of its
// own on the ServiceLocator's ApiClient and starts a load without filters; the controller goes with the last
// screen that holds the pointer, and the next read starts afresh.
std::shared_ptr<TerritoryIntelligenceController> territoryIntelligenceEntry();

// The controller the open screens share, without making one; null when no screen is open.
std::shared_ptr<TerritoryIntelligenceController> currentTerritoryIntelligenceController();
