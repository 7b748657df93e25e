#pragma once

// The outreach and dossier holders against a fresh fake REST service: the ServiceLocator's ApiClient points at
// it, the keyring is in memory, URL launches are recorded, and the workspace starts anew per case.

#include "core/network/api_client.h"
#include "core/platform/url_launcher.h"
#include "core/startup/service_locator.h"
#include "core/storage/secure_storage.h"
#include "core/storage/session_store.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "tests/support/fake_rest_service.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

class OutreachRecordingLauncher : public UrlLauncher {
  public:
    QCoro::Task<bool> launchExternal(QUrl url) override {
        opened.push_back(url);
        co_return true;
    }
    QList<QUrl> opened;
};

class OutreachTest : public ::testing::Test {
  protected:
    void SetUp() override {
        storage = std::make_shared<InMemorySecureStorage>();
        SecureStorage::install(storage);
        SessionStore::instance().resetMemoryForTesting();
        UrlLauncher::install(launcher);
        service = std::make_unique<FakeRestService>();
        ApiClientOptions options;
        options.serverOrigin = service->origin();
        options.signingSecret = QStringLiteral("outreach-test-secret");
        client = std::make_shared<ApiClient>(options);
        ServiceLocator::instance().resetForTesting();
        ServiceLocator::instance().registerLazy<ApiClient>([this] { return client; });
        resetMarketingWorkspaceEntryForTesting();
    }

    void TearDown() override {
        // Lets retired holders' last replies land before the service goes.
        QCoreApplication::processEvents();
        resetMarketingWorkspaceEntryForTesting();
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

    // Runs the event loop for a while, for requests that must not be sent.
    void spin(int milliseconds = 150) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    size_t count(const char* method, const QString& path) const { return service->requestsTo(method, path).size(); }

    std::shared_ptr<InMemorySecureStorage> storage;
    std::shared_ptr<OutreachRecordingLauncher> launcher = std::make_shared<OutreachRecordingLauncher>();
    std::unique_ptr<FakeRestService> service;
    std::shared_ptr<ApiClient> client;
};

inline const QString kFollowUpPath = QStringLiteral("marketing/users/follow-up/");

inline Json followUpUserJson(qint64 id, const char* name, const char* role = "SURGEON") {
    return {{"id", id},       {"full_name", name},  {"phone_code", "+967"}, {"phone_number", "77 123-4567"},
            {"role", role},   {"role_display", role}, {"is_active", true},  {"date_joined", "2026-03-05"}};
}

inline Json followUpPage(Json users, bool hasMore = false, Json kpis = Json::object()) {
    return {{"status", "success"}, {"data", {{"users", std::move(users)}, {"kpis", std::move(kpis)}, {"has_more", hasMore}}}};
}

inline Json followUpUsers(qint64 first, int count) {
    Json users = Json::array();
    for (int i = 0; i < count; ++i) users.push_back(followUpUserJson(first + i, "User"));
    return users;
}
