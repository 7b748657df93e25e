#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

class ApiClient;
class LocalStore;

using BackgroundTaskHandler = std::function<QCoro::Task<bool>(QString taskName, nlohmann::ordered_json inputData)>;

// The platform's background-task runner: calls the handler once for each task its scheduler starts and hands the
// answer back to the scheduler. Nothing schedules tasks on the desktop.
class BackgroundTaskRunner {
public:
    virtual ~BackgroundTaskRunner() = default;
    virtual void executeTask(BackgroundTaskHandler handler) = 0;

    static std::shared_ptr<BackgroundTaskRunner> installed();
    static void install(std::shared_ptr<BackgroundTaskRunner> runner);
};

// What a background process brings along. The program that hosts the entry fills these in; empty members take
// the defaults.
struct BackgroundSyncHooks {
    // Installs this process's platform plug-ins (secure storage, connectivity).
    std::function<void()> registerPlugins;
    // The store of this process; the one in the user's documents folder when empty.
    std::function<LocalStore&()> store;
    // createApiClient when empty.
    std::function<std::shared_ptr<ApiClient>()> createClient;
};
BackgroundSyncHooks& backgroundSyncHooks();

// The background entry: hands runBackgroundSync to the installed runner; does nothing without one.
void callbackDispatcher();

// One background task: opens this process's own store, client and sync service and flushes the queue. True
// when the queue was flushed (or had nothing to send, or the device is offline); false after a failure, which
// has been reported.
QCoro::Task<bool> runBackgroundSync(QString taskName, nlohmann::ordered_json inputData);
