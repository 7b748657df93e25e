#pragma once

// The turnkey controller against a fresh fake REST service, with every state it publishes recorded.

#include "core/async/async_helpers.h"
#include "core/network/api_client.h"
#include "core/startup/service_locator.h"
#include "core/storage/secure_storage.h"
#include "core/storage/session_store.h"
#include "tests/support/in_memory_secure_storage.h"
#include "features/partners/state/turnkey_entry.h"
#include "tests/support/fake_rest_service.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

using Json = nlohmann::ordered_json;

inline Json turnkeySuccess(Json data) { return {{"status", "success"}, {"data", std::move(data)}}; }

// A proxy dashboard of one tenant with a department and, for a hospital, a ward.
inline Json turnkeyDashboard(const std::string& id, const std::string& type, int departments = 1) {
    Json depts = Json::array();
    for (int i = 0; i < departments; ++i) {
        depts.push_back({{"id", 40 + i}, {"name", "Cardiology"}, {"code", "CARD"}, {"is_clinical", i == 0}});
    }
    Json wards = Json::array();
    if (type == "hospital") {
        wards.push_back({{"id", 5}, {"name", "ICU Wing A"}, {"floor", "2nd Floor"}, {"total_capacity", 20},
                         {"total_beds", 12}});
    }
    return turnkeySuccess({{"clinic", {{"id", id}, {"name", "Tenant " + id}, {"facility_type", type},
                                       {"subdomain", "t" + id}}},
                           {"staff", Json::array({{{"id", 1}, {"full_name", "Huda Saleh"}, {"is_active", false}}})},
                           {"departments", depts},
                           {"wards", wards},
                           {"total_patients", 12}});
}

class TurnkeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        storage = std::make_shared<InMemorySecureStorage>();
        SecureStorage::install(storage);
        SessionStore::instance().resetMemoryForTesting();
        service = std::make_unique<FakeRestService>();
        ApiClientOptions options;
        options.serverOrigin = service->origin();
        options.signingSecret = QStringLiteral("turnkey-test-secret");
        client = std::make_shared<ApiClient>(options);
        ServiceLocator::instance().resetForTesting();
        ServiceLocator::instance().registerLazy<ApiClient>([this] { return client; });
    }

    void TearDown() override {
        recorder.reset();
        turnkey.reset();
        turnkeySettle(50);
        ServiceLocator::instance().resetForTesting();
        client.reset();
        service.reset();
        SecureStorage::install(nullptr);
    }

    void useTurnkey() {
        turnkey = turnkeyEntry();
        recorder = std::make_unique<QObject>();
        QObject::connect(turnkey.get(), &TurnkeyController::stateChanged, recorder.get(),
                         [this](const TurnkeyState&, const TurnkeyState& s) { states.push_back(s); });
    }

    template <class T>
    T run(QCoro::Task<T> task) {
        return async::waitFor(std::move(task));
    }

    void turnkeyWaitUntil(const std::function<bool()>& done, int limitMs = 5000) {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    void turnkeySettle(int ms) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    std::shared_ptr<InMemorySecureStorage> storage;
    std::unique_ptr<FakeRestService> service;
    std::shared_ptr<ApiClient> client;
    std::shared_ptr<TurnkeyController> turnkey;
    std::unique_ptr<QObject> recorder;
    std::vector<TurnkeyState> states;
};
