/*
 * Gives screens their supplier controllers, with two lifetimes. The workspace sits in a plain
 * shared slot, filled on the first read and tied to sign-out by a hook. The two screen-bound
 * controllers come from disposable entries, whose factories build the controller and start its
 * first load.
 */
#include "features/distribution/state/supplier_entries.h"

#include "core/network/api_client.h"
#include "core/startup/service_locator.h"
#include "features/distribution/data/supplier_repository.h"
#include "shell/auth/auth_controller.h"

namespace {

// Never destroyed: the workspace lives to the end of the process, past the application object.
std::shared_ptr<SupplierWorkspaceController>& supplierWorkspaceSlot() {
    static auto* slot = new std::shared_ptr<SupplierWorkspaceController>();
    return *slot;
}

DisposableEntry<ProcurementController>& procurementSlot() {
    static auto* entry = new DisposableEntry<ProcurementController>([] {
        auto repository = std::make_shared<SupplierRepository>(ServiceLocator::instance().get<ApiClient>());
        auto controller = std::make_shared<ProcurementController>(std::move(repository));
        // The load starts here rather than in the constructor because it calls shared_from_this(),
        // which works only once make_shared has finished. The task is dropped on purpose: the
        // coroutine keeps the controller alive itself, and its failures end up in the state.
        controller->load();
        return controller;
    });
    return *entry;
}

DisposableEntry<SupplierTeamController>& supplierTeamSlot() {
    static auto* entry = new DisposableEntry<SupplierTeamController>([] {
        auto controller = std::make_shared<SupplierTeamController>(ServiceLocator::instance().get<ApiClient>());
        controller->load();
        return controller;
    });
    return *entry;
}

}  // namespace

std::shared_ptr<SupplierWorkspaceController> supplierWorkspaceEntry() {
    auto& slot = supplierWorkspaceSlot();
    // The hook is added only when the slot is filled, so repeated reads do not pile up hooks for
    // the same controller.
    if (!slot) {
        slot = std::make_shared<SupplierWorkspaceController>(ServiceLocator::instance().get<ApiClient>());
        // The next account never sees this supplier's figures or catalog.
        authEntry()->addSignOutHook([weak = std::weak_ptr(slot)] {
            // The weak pointer keeps the hook from owning the controller; once the slot was reset
            // and the controller is gone, the old hook does nothing.
            if (auto controller = weak.lock()) controller->resetForSignOut();
        });
    }
    return slot;
}

std::shared_ptr<ProcurementController> procurementEntry() { return procurementSlot().acquire(); }
std::shared_ptr<SupplierTeamController> supplierTeamEntry() { return supplierTeamSlot().acquire(); }

void resetSupplierWorkspaceEntryForTesting() { supplierWorkspaceSlot().reset(); }
