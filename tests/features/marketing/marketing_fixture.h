#pragma once

// A marketing workspace against a fresh fake REST service, with a real offline queue in a temporary store and a
// connectivity switch, and a record of every state the controller publishes.

#include "core/async/async_helpers.h"
#include "tests/support/qstring_printer.h"
#include "core/network/api_client.h"
#include "core/offline/sync_record_adapters.h"
#include "core/offline/sync_service.h"
#include "core/startup/service_locator.h"
#include "core/storage/local_store.h"
#include "core/storage/secure_storage.h"
#include "core/storage/session_store.h"
#include "features/marketing/data/marketing_repository.h"
#include "features/marketing/state/marketing_workspace_controller.h"
#include "tests/support/fake_connectivity.h"
#include "tests/support/fake_rest_service.h"
#include "tests/support/in_memory_secure_storage.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

using Json = nlohmann::ordered_json;

// Readable texts in test failures.

inline Json leadJson(const std::string& id, const std::string& stage = "new") {
    return {{"id", id}, {"facility_name", "Facility " + id}, {"phy_name", "Dr " + id}, {"pipeline_stage", stage}};
}

// A success envelope around a list of leads with the given ids.
inline Json leadsPage(std::vector<std::string> ids) {
    Json list = Json::array();
    for (const auto& id : ids) list.push_back(leadJson(id));
    return {{"status", "success"}, {"data", list}};
}

inline QStringList idsOf(const QList<Lead>& leads) {
    QStringList ids;
    for (const Lead& lead : leads) ids << lead.id;
    return ids;
}

class MarketingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        storage = std::make_shared<InMemorySecureStorage>();
        // A representative is signed in: queued work records whose it is.
        storage->set(QStringLiteral("user_id"), QStringLiteral("rep-1"));
        SecureStorage::install(storage);
        SessionStore::instance().resetMemoryForTesting();
        connectivity = FakeConnectivity::install(true);
        service = std::make_unique<FakeRestService>();
        // The flush that every queue write starts while online finds nothing to confirm.
        service->route("POST", "mobile/sync/",
                       FakeResponse::json(200, {{"status", "success"}, {"data", Json::array()}}));

        ApiClientOptions options;
        options.serverOrigin = service->origin();
        options.signingSecret = QStringLiteral("marketing-test-secret");
        client = std::make_shared<ApiClient>(options);
        repository = std::make_shared<MarketingRepository>(client);
        useController();

        ASSERT_TRUE(folder.isValid());
        store = std::make_unique<LocalStore>(folder.path());
        async::waitFor(store->init());
        registerSyncRecordAdapters(*store);
        if (openQueue) store->openBox(SyncService::queueBoxName());

        ServiceLocator::instance().resetForTesting();
        ServiceLocator::instance().registerLazy<ApiClient>([this] { return client; });
        ServiceLocator::instance().registerLazy<SyncService>(
            [this] { return SyncService::create(client, connectivity, store.get()); });
    }

    void TearDown() override {
        // A flush started by a queue write must end before its store goes away.
        if (ServiceLocator::instance().isRegistered<SyncService>()) {
            auto sync = ServiceLocator::instance().get<SyncService>();
            QElapsedTimer timer;
            timer.start();
            while (sync->isSyncing() && timer.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        recorder.reset();
        ServiceLocator::instance().resetForTesting();
        controller.reset();
        repository.reset();
        client.reset();
        service.reset();
        store.reset();
        FakeConnectivity::uninstall();
        SecureStorage::install(nullptr);
    }

    // A new controller (recorded from now on) that starts from the given state.
    void useController(MarketingWorkspaceState initial = {}) {
        controller = std::make_shared<MarketingWorkspaceController>(repository, std::move(initial));
        published.clear();
        // A load still running when the case ends may publish later; it must not reach this fixture then.
        recorder = std::make_unique<QObject>();
        QObject::connect(controller.get(), &MarketingWorkspaceController::stateChanged, recorder.get(),
                         [this](const MarketingWorkspaceState&, const MarketingWorkspaceState& current) {
                             published.push_back(current);
                         });
    }

    // Runs an operation to its answer and, for one that answers before its reloads end, lets the reloads end too:
    // the cases read the state the whole operation leaves.
    template <class T>
    T run(QCoro::Task<T> task) {
        if constexpr (std::is_same_v<T, Outcome>) {
            Outcome outcome = async::waitFor(std::move(task));
            awaitFollowUp(outcome);
            return outcome;
        } else {
            return async::waitFor(std::move(task));
        }
    }
    static void awaitFollowUp(const Outcome& outcome) {
        if (!outcome.followUp) return;
        QElapsedTimer waited;
        waited.start();
        while (!outcome.followUp->isDone() && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    // The actions in the offline queue, as stored.
    std::vector<SyncAction> queued() {
        std::vector<SyncAction> actions;
        for (auto& [key, value] : store->box(SyncService::queueBoxName())->entries()) {
            if (const auto* action = value.as<SyncAction>()) actions.push_back(*action);
        }
        return actions;
    }

    const MarketingWorkspaceState& state() const { return controller->state(); }

    // Clear before a step to see only what that step published.
    std::vector<MarketingWorkspaceState> published;
    std::unique_ptr<QObject> recorder;
    bool openQueue = true;

    std::shared_ptr<InMemorySecureStorage> storage;
    std::shared_ptr<FakeConnectivity> connectivity;
    std::unique_ptr<FakeRestService> service;
    std::shared_ptr<ApiClient> client;
    std::shared_ptr<MarketingRepository> repository;
    std::shared_ptr<MarketingWorkspaceController> controller;
    QTemporaryDir folder;
    std::unique_ptr<LocalStore> store;
};
