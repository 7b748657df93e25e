#include "shell/auth/queued_work.h"

#include "core/logging/logging.h"
#include "core/offline/sync_service.h"
#include "core/startup/detached_task.h"
#include "core/startup/service_locator.h"
#include "core/storage/local_store.h"

void sendQueuedWorkOfSignedInAccount() {
    ServiceLocator& locator = ServiceLocator::instance();
    LocalStore& store = LocalStore::instance();
    if (!locator.isRegistered<SyncService>() || !store.isBoxOpen(SyncService::queueBoxName())) return;
    try {
        if (store.box(SyncService::queueBoxName())->isEmpty()) return;
        const bool madeBefore = locator.isCreated<SyncService>();
        const std::shared_ptr<SyncService> sync = locator.get<SyncService>();
        // A new service's watch sends on its own; one already watching would wait for its next retry.
        if (madeBefore) startDetached(sync->flush());
    } catch (...) {
        startDetached(reportError(std::current_exception()));
    }
}
