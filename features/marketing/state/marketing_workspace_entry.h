#pragma once

#include "features/marketing/state/marketing_workspace_controller.h"

#include <memory>

// The app-wide entry of the workspace: the first call builds the controller, every later call, from any
// screen, gives the same one for the rest of the run. Screens watch it through stateChanged and keep the
// pointer while they are open.
std::shared_ptr<MarketingWorkspaceController> marketingWorkspaceEntry();

// A controller over a new MarketingRepository on the ServiceLocator's ApiClient, in the initial state. It
// starts no request.
std::shared_ptr<MarketingWorkspaceController> createMarketingWorkspaceController();

// Tests start each case from a fresh workspace; the application never calls this.
void resetMarketingWorkspaceEntryForTesting();
