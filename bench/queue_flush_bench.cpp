// A queue of 100,000 actions flushed to the fake REST service in bounded batches, with the memory the flush
// takes above what the process held before it, beside a plain SQLite read of the same rows.
#include "core/network/api_client.h"
#include "core/offline/sync_record_adapters.h"
#include "core/offline/sync_service.h"
#include "core/storage/local_store.h"
#include "tests/support/fake_connectivity.h"
#include "tests/support/fake_rest_service.h"
#include "tests/support/in_memory_secure_storage.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <QCoro/QCoroTask>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

using json = nlohmann::ordered_json;

constexpr int kActions = 100000;

// The process's resident memory now and its peak, in KiB, from /proc.
qint64 statusField(const char* name) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name)) return line.mid(qstrlen(name)).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// From here on the peak is measured anew (Linux 4.0 and later).
void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// A store in a memory-backed folder holding the queue, made once: its commits are not what is measured.
struct QueueOfActions {
    QueueOfActions() : dir(QStringLiteral("/dev/shm/trellon-queue-bench-XXXXXX")), store(dir.path()) {
        auto keyring = std::make_shared<InMemorySecureStorage>();
        keyring->set(QStringLiteral("user_id"), QStringLiteral("bench-user"));
        keyring->set(QStringLiteral("access_token"), QStringLiteral("bench-token"));
        SecureStorage::install(keyring);
        QCoro::waitFor(store.init());
        registerSyncRecordAdapters(store);
        store.openBox(QStringLiteral("sync_queue"));
    }
    void fill(const QueueAccount& account) {
        const auto queue = store.box(QStringLiteral("sync_queue"));
        for (int i = 0; i < kActions; ++i) {
            SyncAction action;
            action.id = QStringLiteral("%1_bench").arg(i);
            action.endpoint = QStringLiteral("leads/");
            action.payload = QString::fromStdString(
                json{{"_is_multipart", false},
                     {"data", {{"facility_name", "Clinic " + std::to_string(i)}, {"notes", std::string(200, 'n')}}}}
                    .dump());
            action.createdAt = QDateTime::currentDateTime();
            action.account = account.text();
            queue->add(StoreValue::record(action));
        }
    }
    QTemporaryDir dir;
    LocalStore store;
};

void BM_FlushHundredThousandActions(benchmark::State& state) {
    FakeRestService server;
    server.route("POST", "mobile/sync/", [&server](const RecordedRequest& request) {
        // The service keeps no copy of what it received: only the flush's own memory is measured.
        server.clearRequests();
        return FakeResponse::confirmingEveryAction(request);
    });
    ApiClientOptions options;
    options.serverOrigin = server.origin();
    options.signingSecret = "bench-secret";
    const auto client = std::make_shared<ApiClient>(options);
    const auto connectivity = std::make_shared<FakeConnectivity>(true);
    for (auto _ : state) {
        state.PauseTiming();
        QueueOfActions bench;
        bench.fill(QueueAccount{QStringLiteral("bench-user"), std::nullopt, std::nullopt});
        const auto sync = SyncService::create(client, connectivity, &bench.store);
        const qint64 before = statusField("VmRSS:");
        resetPeak();
        state.ResumeTiming();
        while (!bench.store.box(QStringLiteral("sync_queue"))->isEmpty()) QCoro::waitFor(sync->flush());
        state.PauseTiming();
        state.counters["peak_above_start_MiB"] = double(statusField("VmHWM:") - before) / 1024.0;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kActions);
}

// The floor: SQLite alone reading every row of the same queue, each value's bytes touched once.
void BM_PlainSqliteReadOfTheSameRows(benchmark::State& state) {
    QueueOfActions bench;
    bench.fill(QueueAccount{QStringLiteral("bench-user"), std::nullopt, std::nullopt});
    const QByteArray path = bench.store.databasePath().toUtf8();
    for (auto _ : state) {
        const qint64 before = statusField("VmRSS:");
        resetPeak();
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, value, crc FROM entries WHERE box = 'sync_queue' ORDER BY key", -1, &stmt,
                           nullptr);
        qint64 bytes = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* value = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, 1));
            const int size = sqlite3_column_bytes(stmt, 1);
            bytes += size > 0 ? value[size - 1] + size : 0;
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        benchmark::DoNotOptimize(bytes);
        state.counters["peak_above_start_MiB"] = double(statusField("VmHWM:") - before) / 1024.0;
    }
    state.SetItemsProcessed(state.iterations() * kActions);
}

BENCHMARK(BM_FlushHundredThousandActions)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PlainSqliteReadOfTheSameRows)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
