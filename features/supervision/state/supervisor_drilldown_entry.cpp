#include "features/supervision/state/supervisor_drilldown_entry.h"

#include "core/network/api_client.h"
#include "core/startup/service_locator.h"
#include "shell/auth/auth_controller.h"

namespace {
// Never destroyed: the holder lives to the end of the process, past the application object.
std::shared_ptr<SupervisorDrilldownController>& drilldownEntrySlot() {
    static auto* holder = new std::shared_ptr<SupervisorDrilldownController>();
    return *holder;
}
}  // namespace

std::shared_ptr<SupervisorDrilldownController> supervisorDrilldownEntry() {
    auto& holder = drilldownEntrySlot();
    if (!holder) {
        holder = std::make_shared<SupervisorDrilldownController>(ServiceLocator::instance().get<ApiClient>());
        // Nothing of one account's drilldowns is left for the next.
        authEntry()->addSignOutHook([weak = std::weak_ptr(holder)] {
            if (auto controller = weak.lock()) controller->resetForSignOut();
        });
    }
    return holder;
}

void resetSupervisorDrilldownEntryForTesting() { drilldownEntrySlot().reset(); }
