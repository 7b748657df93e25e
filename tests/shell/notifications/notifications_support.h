/*
 * Supplies the pieces the notification tests share: a timer driven by hand, a client pointed at
 * the fake service, fresh in-memory storage and JSON in the service's reply form. A controller
 * starts the timer as it would a real one, and the test then fires the stored tick itself, so no
 * test waits for a real interval. Storage has to be installed before anything reads the session.
 */
#pragma once

#include "core/network/api_client.h"
#include "core/storage/session_store.h"
#include "shell/notifications/poll_timer.h"
#include "tests/support/fake_rest_service.h"
#include "tests/support/in_memory_secure_storage.h"

#include <memory>
#include <nlohmann/json.hpp>

// A poll timer that ticks only when the test says so.
class ManualPollTimer : public PollTimer {
public:
    void start(std::chrono::milliseconds interval, std::function<void()> tick) override {
        m_interval = interval;
        m_tick = std::move(tick);
        m_active = true;
        ++m_starts;
    }
    // The tick is kept but no longer runs, since fire checks the active flag first.
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    void fire() {
        if (m_active && m_tick) m_tick();
    }
    std::chrono::milliseconds interval() const { return m_interval; }
    int starts() const { return m_starts; }

private:
    std::function<void()> m_tick;
    std::chrono::milliseconds m_interval{0};
    bool m_active = false;
    int m_starts = 0;
};

inline std::shared_ptr<ApiClient> makeTestClient(const FakeRestService& service) {
    ApiClientOptions options;
    options.serverOrigin = service.origin();
    options.signingSecret = QStringLiteral("test-signing-secret");
    return std::make_shared<ApiClient>(options);
}

inline std::shared_ptr<InMemorySecureStorage> installFreshStorage() {
    auto storage = std::make_shared<InMemorySecureStorage>();
    SecureStorage::install(storage);
    // The session store is a singleton, so values cached by an earlier test would otherwise hide
    // the new storage.
    SessionStore::instance().resetMemoryForTesting();
    return storage;
}

inline nlohmann::ordered_json notificationJson(int id, bool read, const char* category = "MARKETING") {
    // Only six keys are set; the rest are left to the reader's defaults. Id 3 gives the title
    // "Note 3".
    return {{"id", id},         {"title", "Note " + std::to_string(id)}, {"message", "Body"},
            {"category", category}, {"is_read", read},                        {"created_at", "2024-05-01T09:05:00"}};
}

inline nlohmann::ordered_json pageJson(std::vector<nlohmann::ordered_json> items, int unread, bool hasMore) {
    // Starting from an explicit array makes an empty page write [] and not null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (auto& item : items) list.push_back(std::move(item));
    return {{"status", "success"},
            {"data", {{"notifications", list}, {"unread_count", unread}, {"has_more", hasMore}}}};
}
