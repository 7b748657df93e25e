#include "features/marketing/state/marketing_workspace_entry.h"

#include "core/network/api_client.h"
#include "core/startup/service_locator.h"
#include "shell/auth/auth_controller.h"

namespace {
// Never destroyed: the workspace lives to the end of the process, past the application object.
std::shared_ptr<MarketingWorkspaceController>& marketingWorkspaceEntrySlot() {
    static auto* slot = new std::shared_ptr<MarketingWorkspaceController>();
    return *slot;
}
}  // namespace

std::shared_ptr<MarketingWorkspaceController> createMarketingWorkspaceController() {
    return std::make_shared<MarketingWorkspaceController>(marketingRepository());
}

std::shared_ptr<MarketingWorkspaceController> marketingWorkspaceEntry() {
    auto& slot = marketingWorkspaceEntrySlot();
    if (!slot) {
        slot = createMarketingWorkspaceController();
        // Nothing of one user's work stays in the workspace for the next user.
        authEntry()->addSignOutHook([weak = std::weak_ptr(slot)] {
            if (auto controller = weak.lock()) controller->resetForSignOut();
        });
    }
    return slot;
}

void resetMarketingWorkspaceEntryForTesting() { marketingWorkspaceEntrySlot().reset(); }
