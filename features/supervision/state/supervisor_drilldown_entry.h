#pragma once

#include "features/supervision/state/supervisor_drilldown_controller.h"

#include <memory>

// The app-wide entry of the drilldowns: built on first read over the ServiceLocator's ApiClient and kept for
// the run; signing out returns it to its initial state.
std::shared_ptr<SupervisorDrilldownController> supervisorDrilldownEntry();

// Tests start each case from a fresh holder; the application never calls this.
void resetSupervisorDrilldownEntryForTesting();
