#include "core/network/api_client.h"
#include "core/offline/sync_record_adapters.h"
#include "core/offline/sync_service.h"
#include "core/storage/local_store.h"
#include "core/storage/store_files.h"
#include "tests/support/fake_connectivity.h"
#include "tests/support/in_memory_secure_storage.h"

#include <gtest/gtest.h>
#include <QCoro/QCoroTask>

#include <csignal>
#include <cstdio>

namespace {

QCoro::Task<void> writeUntilKilled(SyncService& sync) {
    for (int i = 0; i < 200000; ++i) {
        nlohmann::ordered_json body = nlohmann::ordered_json::object();
        body["n"] = i;
        body["note"] = "written by the child";
        const QString id = co_await sync.queueJson(QStringLiteral("leads/"), std::move(body));
        // Printed only once the write has returned, so every printed id must survive a kill.
        std::printf("ID %s\n", qPrintable(id));
        std::fflush(stdout);
    }
}

// The helper process of the reliability tests; it runs only when started by them.
TEST(ReliabilityChild, DISABLED_Run) {
    const QString mode = qEnvironmentVariable("TRELLON_RELIABILITY_CHILD");
    if (mode.isEmpty()) GTEST_SKIP();
    SecureStorage::install(InMemorySecureStorage::signedIn());
    if (mode == "carry") {
        // Opens a damaged store, which carries its queue into a new file; killed at the given step of the
        // carry's file steps, or, without one, counts them.
        const int killAt = qEnvironmentVariableIntValue("TRELLON_CHILD_KILL_AT");
        const bool counting = !qEnvironmentVariableIsSet("TRELLON_CHILD_KILL_AT");
        int steps = 0;
        StoreFiles::setGateForTesting([&](const char*, const QString&) {
            if (!counting && steps == killAt) ::raise(SIGKILL);
            ++steps;
            return true;
        });
        LocalStore store(qEnvironmentVariable("TRELLON_CHILD_STORE_DIR"));
        QCoro::waitFor(store.init());
        std::printf("STEPS %d\n", steps);
        std::fflush(stdout);
        return;
    }
    const bool online = mode == "flush";
    auto connectivity = std::make_shared<FakeConnectivity>(online);

    LocalStore store(qEnvironmentVariable("TRELLON_CHILD_STORE_DIR"));
    QCoro::waitFor(store.init());
    registerSyncRecordAdapters(store);
    store.openBox("sync_queue");

    ApiClientOptions options;
    options.serverOrigin = online ? qEnvironmentVariable("TRELLON_CHILD_ORIGIN") : QStringLiteral("http://127.0.0.1:9");
    options.signingSecret = QStringLiteral("reliability-secret");
    const auto sync = SyncService::create(std::make_shared<ApiClient>(options), connectivity, &store);

    std::printf("READY\n");
    std::fflush(stdout);
    if (mode == "write") QCoro::waitFor(writeUntilKilled(*sync));
    if (mode == "flush") {
        QCoro::waitFor(sync->flush());
        std::printf("LEFT %d\n", store.box("sync_queue")->count());
        std::fflush(stdout);
    }
}

}  // namespace
