#pragma once

// The supervision holders against a fresh fake REST service: the ServiceLocator's ApiClient points at it, the
// keyring is in memory, URL launches are recorded, and the app-wide drilldown holder starts anew per case.

#include "core/async/async_helpers.h"
#include "features/supervision/state/supervisor_drilldown_entry.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_backend_test.h"
#include "tests/support/qstring_printer.h"
#include "tests/support/recording_url_launcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>

using Json = nlohmann::ordered_json;


class SupervisionTest : public FakeBackendTest {
  protected:
    void SetUp() override {
        startFakeBackend(QStringLiteral("supervision-test-secret"));
        UrlLauncher::install(launcher);
        resetSupervisorDrilldownEntryForTesting();
    }

    void TearDown() override {
        resetSupervisorDrilldownEntryForTesting();
        stopFakeBackend();
        UrlLauncher::install(nullptr);
    }

    // Runs the event loop until the condition holds; the limit only ends a test that would wait for ever, so it is
    // generous enough for a busy machine.
    bool settle(const std::function<bool()>& done) { return runEventsUntil(done, 15000); }

    size_t requestsTo(const char* path) const { return service->requestsTo("GET", QString::fromLatin1(path)).size(); }

    std::shared_ptr<RecordingUrlLauncher> launcher = std::make_shared<RecordingUrlLauncher>();
};

inline Json territoryReply(Json data) { return {{"status", "success"}, {"data", std::move(data)}}; }

inline Json territoryRow(const char* en, const char* ar, int total, int hot, int conversions) {
    return {{"region__name_en", en},
            {"region__name_ar", ar},
            {"total_leads", total},
            {"hot_leads", hot},
            {"conversions", conversions}};
}
