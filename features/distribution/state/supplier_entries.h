#pragma once

#include "features/distribution/state/procurement_controller.h"
#include "features/distribution/state/supplier_team_controller.h"
#include "features/distribution/state/supplier_workspace_controller.h"

#include <memory>

// The app-wide supplier workspace: made on first read, it loads nothing by itself and returns to its initial
// state when the user signs out.
std::shared_ptr<SupplierWorkspaceController> supplierWorkspaceEntry();

// Screen-bound: the first read makes the controller and starts its load; when the last screen lets go it
// retires, and the next read starts again from the initial state.
std::shared_ptr<ProcurementController> procurementEntry();
std::shared_ptr<SupplierTeamController> supplierTeamEntry();

// Drops the app-wide workspace, so that the next read makes a new one. For tests.
void resetSupplierWorkspaceEntryForTesting();
