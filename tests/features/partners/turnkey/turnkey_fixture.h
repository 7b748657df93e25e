/*
 * Starts a fake backend before a test and stops it after, and builds the JSON replies that the
 * tests route to it. A test takes the shared controller with useTurnkey, which also records its
 * states, or straight from turnkeyEntry. Tasks and delayed replies are then waited for with run,
 * turnkeyWaitUntil and turnkeySettle.
 */
#pragma once

// The turnkey controller against a fresh fake REST service, with every state it publishes recorded.

#include "core/async/async_helpers.h"
#include "features/partners/state/turnkey_entry.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_backend_test.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

using Json = nlohmann::ordered_json;

inline Json turnkeySuccess(Json data) { return {{"status", "success"}, {"data", std::move(data)}}; }

// A proxy dashboard of one tenant with a department and, for a hospital, a ward.
inline Json turnkeyDashboard(const std::string& id, const std::string& type, int departments = 1) {
    Json depts = Json::array();
    // Ids count up from 40 and only the first department is clinical: two give 40 and 41, and zero
    // leaves an empty list.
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

class TurnkeyTest : public FakeBackendTest {
protected:
    void SetUp() override { startFakeBackend(QStringLiteral("turnkey-test-secret")); }

    // The recorder goes first because its connection captures this fixture. The loop then runs on
    // for a moment, so that work still pending can end before the backend stops.
    void TearDown() override {
        recorder.reset();
        turnkey.reset();
        turnkeySettle(50);
        stopFakeBackend();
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

    // Returns nothing when the time runs out either, so a test checks the condition again
    // afterwards.
    void turnkeyWaitUntil(const std::function<bool()>& done, int limitMs = 5000) { runEventsUntil(done, limitMs); }

    void turnkeySettle(int ms) { runEventsFor(ms); }

    std::shared_ptr<TurnkeyController> turnkey;
    std::unique_ptr<QObject> recorder;
    std::vector<TurnkeyState> states;
};
