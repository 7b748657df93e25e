#pragma once

// The supervision holders against a fresh fake REST service: the ServiceLocator's ApiClient points at it, the
// keyring is in memory, URL launches are recorded, and the app-wide drilldown holder starts anew per case.

#include "core/async/async_helpers.h"
#include "tests/support/qstring_printer.h"
#include "core/network/api_client.h"
#include "core/platform/url_launcher.h"
#include "core/startup/service_locator.h"
#include "core/storage/secure_storage.h"
#include "core/storage/session_store.h"
#include "features/supervision/state/supervisor_drilldown_entry.h"
#include "tests/support/fake_rest_service.h"
#include "tests/support/in_memory_secure_storage.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>

using Json = nlohmann::ordered_json;


class RecordingLauncher : public UrlLauncher {
  public:
    QCoro::Task<bool> launchExternal(QUrl url) override {
        opened.push_back(url);
        co_return true;
    }
    QList<QUrl> opened;
};

class SupervisionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        storage = std::make_shared<InMemorySecureStorage>();
        SecureStorage::install(storage);
        SessionStore::instance().resetMemoryForTesting();
        UrlLauncher::install(launcher);
        service = std::make_unique<FakeRestService>();
        ApiClientOptions options;
        options.serverOrigin = service->origin();
        options.signingSecret = QStringLiteral("supervision-test-secret");
        client = std::make_shared<ApiClient>(options);
        ServiceLocator::instance().resetForTesting();
        ServiceLocator::instance().registerLazy<ApiClient>([this] { return client; });
        resetSupervisorDrilldownEntryForTesting();
    }

    void TearDown() override {
        resetSupervisorDrilldownEntryForTesting();
        ServiceLocator::instance().resetForTesting();
        client.reset();
        service.reset();
        UrlLauncher::install(nullptr);
        SecureStorage::install(nullptr);
    }

    // Runs the event loop until the condition holds or two seconds pass.
    bool settle(const std::function<bool()>& done) {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }

    size_t requestsTo(const char* path) const { return service->requestsTo("GET", QString::fromLatin1(path)).size(); }

    std::shared_ptr<InMemorySecureStorage> storage;
    std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
    std::unique_ptr<FakeRestService> service;
    std::shared_ptr<ApiClient> client;
};

inline Json territoryReply(Json data) { return {{"status", "success"}, {"data", std::move(data)}}; }

inline Json territoryRow(const char* en, const char* ar, int total, int hot, int conversions) {
    return {{"region__name_en", en},
            {"region__name_ar", ar},
            {"total_leads", total},
            {"hot_leads", hot},
            {"conversions", conversions}};
}
