/*
 * Runs one flush of the offline queue as a background task. callbackDispatcher hands
 * runBackgroundSync to the installed runner, and that coroutine takes its store and client from
 * the hooks or their defaults, then builds the sync service on them. Runner and hooks are
 * process-wide, so both must be filled in before the dispatcher runs.
 */
#include "core/offline/background_sync_worker.h"

#include "core/logging/logging.h"
#include "core/network/api_client.h"
#include "core/offline/sync_service.h"
#include "core/startup/detached_task.h"
#include "core/startup/start_up_sequence.h"
#include "core/storage/local_store.h"

namespace {
std::shared_ptr<BackgroundTaskRunner>& runnerSlot() {
    static std::shared_ptr<BackgroundTaskRunner> runner;
    return runner;
}
}  // namespace

std::shared_ptr<BackgroundTaskRunner> BackgroundTaskRunner::installed() { return runnerSlot(); }

void BackgroundTaskRunner::install(std::shared_ptr<BackgroundTaskRunner> runner) { runnerSlot() = std::move(runner); }

BackgroundSyncHooks& backgroundSyncHooks() {
    static BackgroundSyncHooks hooks;
    return hooks;
}

void callbackDispatcher() {
    if (const auto runner = BackgroundTaskRunner::installed()) runner->executeTask(&runBackgroundSync);
}

QCoro::Task<bool> runBackgroundSync(QString taskName, nlohmann::ordered_json /*inputData*/) {
    std::exception_ptr failure;
    try {
        logInfo(QStringLiteral("Background sync task started: ") + taskName);
        const BackgroundSyncHooks& hooks = backgroundSyncHooks();
        // Plug-ins come before the store is opened, because secure storage is among them.
        if (hooks.registerPlugins) hooks.registerPlugins();
        initToolkitBinding();

        LocalStore& store = hooks.store ? hooks.store() : LocalStore::instance();
        co_await initLocalStoreAdapters(store);
        co_await store.openSecureBoxes();

        std::shared_ptr<ApiClient> client = hooks.createClient ? hooks.createClient() : createApiClient();
        const std::shared_ptr<SyncService> service = SyncService::create(std::move(client), nullptr, &store);
        // The flush below is this task's own; the watch only serves later changes while the process lives.
        service->startConnectivityWatch(SyncService::WatchStart::watchOnly);
        co_await service->flush();
    } catch (...) {
        // Kept for after the handler: whatever any step above throws ends in the one report and
        // the answer false.
        failure = std::current_exception();
    }
    if (failure) {
        startDetached(reportError(failure));
        co_return false;
    }
    co_return true;
}
