// Cost of the local store: encrypted against plain boxes for 10,000 values, committed single writes (and the
// checksum each queued row carries, on its own), and flushing 1,000 queued actions to the fake REST service.
#include "core/network/api_client.h"
#include "core/offline/sync_record_adapters.h"
#include "core/offline/sync_service.h"
#include "core/storage/local_store.h"
#include "core/storage/value_checksum.h"
#include "tests/support/fake_connectivity.h"
#include "tests/support/fake_rest_service.h"
#include "tests/support/in_memory_secure_storage.h"

#include <benchmark/benchmark.h>
#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <memory>

namespace {

using json = nlohmann::ordered_json;

constexpr int kValues = 10000;

// A record of the size the offline cache holds: one patient.
json patient(int i) {
    return {{"id", i},
            {"full_name", "Patient " + std::to_string(i)},
            {"phone_number", "+967 1 234 567"},
            {"governorate", "Sana'a"},
            {"last_visit", "2024-05-01T08:30:00Z"},
            {"notes", "Follow-up in two weeks; allergic to penicillin."}};
}

// A fresh store in a temporary folder with the encrypted boxes open and one plain box.
struct BenchStore {
    BenchStore() : store(dir.path()) {
        auto keyring = std::make_shared<InMemorySecureStorage>();
        // Queued work belongs to a signed-in account.
        keyring->set("user_id", "bench-user");
        SecureStorage::install(keyring);
        QCoro::waitFor(store.init());
        registerSyncRecordAdapters(store);
        store.openBox("sync_queue");
        store.openBox("plain_cache");
        QCoro::waitFor(store.openSecureBoxes());
    }
    QTemporaryDir dir;
    LocalStore store;
};

void writeValues(benchmark::State& state, const char* box) {
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<BenchStore>();
        const auto target = bench->store.box(box);
        state.ResumeTiming();
        for (int i = 0; i < kValues; ++i) target->put(QString::number(i), patient(i));
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

void readValues(benchmark::State& state, const char* box) {
    BenchStore bench;
    const auto source = bench.store.box(box);
    {
        // The fill is not timed; only the reads are.
        for (int i = 0; i < kValues; ++i) source->put(QString::number(i), patient(i));
    }
    for (auto _ : state) {
        for (int i = 0; i < kValues; ++i) benchmark::DoNotOptimize(source->get(QString::number(i)));
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_EncryptedBoxWrite(benchmark::State& state) { writeValues(state, "emr_offline_cache"); }
void BM_PlainBoxWrite(benchmark::State& state) { writeValues(state, "plain_cache"); }
void BM_EncryptedBoxRead(benchmark::State& state) { readValues(state, "emr_offline_cache"); }
void BM_PlainBoxRead(benchmark::State& state) { readValues(state, "plain_cache"); }

// One queued action written and committed to disk, as the queue writers do it.
void BM_CommittedSingleWrite(benchmark::State& state) {
    BenchStore bench;
    const auto queue = bench.store.box("sync_queue");
    SyncAction action;
    action.endpoint = "leads/";
    action.payload = QString::fromStdString(json{{"_is_multipart", false}, {"data", patient(1)}}.dump());
    action.createdAt = QDateTime::currentDateTime();
    int n = 0;
    for (auto _ : state) {
        action.id = QString::number(++n) + "_bench";
        queue->add(StoreValue::record(action));
    }
    state.SetItemsProcessed(state.iterations());
}

// The part of a committed single write that the row's checksum adds: the CRC of the action's stored bytes.
void BM_QueuedRowChecksum(benchmark::State& state) {
    BenchStore bench;
    SyncAction action;
    action.id = "1_bench";
    action.endpoint = "leads/";
    action.payload = QString::fromStdString(json{{"_is_multipart", false}, {"data", patient(1)}}.dump());
    action.createdAt = QDateTime::currentDateTime();
    const QByteArray stored = bench.store.adapters().encode(StoreValue::record(action));
    for (auto _ : state) benchmark::DoNotOptimize(valueChecksum(stored));
    state.SetBytesProcessed(state.iterations() * stored.size());
}

void BM_FlushThousandActions(benchmark::State& state) {
    FakeRestService server;
    server.route("POST", "mobile/sync/", &FakeResponse::confirmingEveryAction);
    ApiClientOptions options;
    options.serverOrigin = server.origin();
    options.signingSecret = "bench-secret";
    const auto client = std::make_shared<ApiClient>(options);
    const auto connectivity = std::make_shared<FakeConnectivity>(false);
    for (auto _ : state) {
        state.PauseTiming();
        BenchStore bench;
        const auto sync = SyncService::create(client, connectivity, &bench.store);
        for (int i = 0; i < 1000; ++i) QCoro::waitFor(sync->queueJson("leads/", patient(i)));
        connectivity->setResults({ConnectivityResult::wifi}, false);
        state.ResumeTiming();
        while (!bench.store.box("sync_queue")->isEmpty()) QCoro::waitFor(sync->flush());
        state.PauseTiming();
        connectivity->setResults({ConnectivityResult::none}, false);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

BENCHMARK(BM_EncryptedBoxWrite)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_PlainBoxWrite)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_EncryptedBoxRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainBoxRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CommittedSingleWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_QueuedRowChecksum)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_FlushThousandActions)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
