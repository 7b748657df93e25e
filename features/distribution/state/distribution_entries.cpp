/*
 * Keeps one process-wide slot for each of the two distribution controllers and hands out shared
 * pointers to what it holds. The acquiring functions run the slot's factory when no controller is
 * live, and the other two only peek. The factories read the service locator, so the ApiClient must
 * be registered before the first acquire.
 */
#include "features/distribution/state/distribution_entries.h"

#include "core/network/api_client.h"
#include "core/startup/service_locator.h"
#include "features/distribution/data/distributor_repository.h"

namespace {

DisposableEntry<DistributorController>& distributorSlot() {
    // Never destroyed: screens may still let go of it while the process ends.
    static auto* entry = new DisposableEntry<DistributorController>([] {
        return std::make_shared<DistributorController>(distributorRepository(),
                                                       ServiceLocator::instance().get<ApiClient>());
    });
    return *entry;
}

DisposableEntry<FranchiseController>& franchiseSlot() {
    static auto* entry = new DisposableEntry<FranchiseController>([] {
        auto controller = std::make_shared<FranchiseController>(ServiceLocator::instance().get<ApiClient>());
        // The loads need the shared_ptr made above, as they call shared_from_this. Their opening
        // publishes happen before any screen can connect.
        controller->loadMatrix();
        controller->loadTree();
        return controller;
    });
    return *entry;
}

}  // namespace

std::shared_ptr<DistributorController> distributorEntry() { return distributorSlot().acquire(); }
std::shared_ptr<FranchiseController> franchiseEntry() { return franchiseSlot().acquire(); }
std::shared_ptr<DistributorController> currentDistributorController() { return distributorSlot().peek(); }
std::shared_ptr<FranchiseController> currentFranchiseController() { return franchiseSlot().peek(); }
