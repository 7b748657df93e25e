/*
 * Keeps one shared outreach controller for the open screens behind a lazily made slot: acquiring
 * runs the factory when a controller is needed, peeking only looks.
 */
#include "features/supervision/state/users_outreach_entry.h"

#include "features/supervision/data/supervision_services.h"

namespace {

DisposableEntry<UsersOutreachController>& usersOutreachEntrySlot() {
    // Never destroyed: a late reply may still hold the controller when the process ends.
    static auto* entry = new DisposableEntry<UsersOutreachController>([] { return createUsersOutreachController(); });
    return *entry;
}

}  // namespace

std::shared_ptr<UsersOutreachController> createUsersOutreachController() {
    auto controller = std::make_shared<UsersOutreachController>(usersOutreachRepository());
    // The returned task is dropped, so the controller is handed out while page 1 may still be
    // loading.
    controller->loadUsers();
    return controller;
}

std::shared_ptr<UsersOutreachController> usersOutreachEntry() { return usersOutreachEntrySlot().acquire(); }

std::shared_ptr<UsersOutreachController> currentUsersOutreachController() { return usersOutreachEntrySlot().peek(); }
