#pragma once

#include "features/distribution/state/distributor_controller.h"
#include "features/distribution/state/franchise_controller.h"

#include <memory>

// The screen-bound entries of the distribution controllers. The first read makes the controller; every read
// while a screen still holds one gives the same; when the last screen lets go the controller retires and the
// next read starts from the initial state again.

// Makes a DistributorController on the run's repository and ApiClient; it loads nothing by itself.
std::shared_ptr<DistributorController> distributorEntry();
// Makes a FranchiseController and at once starts loadMatrix, then (without waiting) loadTree.
std::shared_ptr<FranchiseController> franchiseEntry();

// The controller that the open screens share, without making one.
std::shared_ptr<DistributorController> currentDistributorController();
std::shared_ptr<FranchiseController> currentFranchiseController();
