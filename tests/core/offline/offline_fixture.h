#pragma once

#include "core/network/api_client.h"
#include "core/offline/sync_record_adapters.h"
#include "core/offline/sync_service.h"
#include "core/storage/local_store.h"
#include "core/storage/session_store.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_connectivity.h"
#include "tests/support/fake_rest_service.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>
#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>

using json = nlohmann::ordered_json;

// The failure a task ends with; waitFor alone never returns from a task that throws.
struct Outcome {
    std::exception_ptr failure;
};

inline QCoro::Task<Outcome> catching(QCoro::Task<QString> task) {
    Outcome outcome;
    try {
        co_await std::move(task);
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

// A store in a temporary folder with the queue box open, a fake service, a connectivity switch and a fake
// clock; the sync service is made on first use.
class OfflineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        SecureStorage::install(keyring);
        SessionStore::instance().resetMemoryForTesting();
        signIn(accountA);
        clock = FakeClock::install();
        store = std::make_unique<LocalStore>(m_dir.path());
        QCoro::waitFor(store->init());
        registerSyncRecordAdapters(*store);
        store->openBox("sync_queue");
        server = std::make_unique<FakeRestService>();
        ApiClientOptions options;
        options.serverOrigin = server->origin();
        options.signingSecret = QStringLiteral("offline-test-secret");
        client = std::make_shared<ApiClient>(std::move(options));
    }

    void TearDown() override {
        service.reset();
        client.reset();
        server.reset();
        store.reset();
        FakeClock::uninstall();
        SecureStorage::install(nullptr);
    }

    // The session of the account, as a sign-in leaves it.
    static void signIn(const QueueAccount& account) {
        SessionStore& session = SessionStore::instance();
        QCoro::waitFor(session.saveUserId(account.userId));
        // An organisation is the tenant; without one the tenant is the clinic.
        if (account.orgId) {
            QCoro::waitFor(session.saveOrganization(account.orgId, std::nullopt));
        } else {
            QCoro::waitFor(session.saveOrganization(std::nullopt, std::nullopt));
            QCoro::waitFor(session.saveTenantId(account.tenantId));
        }
        QCoro::waitFor(session.saveTokens(QStringLiteral("access-") + account.userId, QStringLiteral("refresh")));
    }
    static void signOut() { QCoro::waitFor(SessionStore::instance().clearSession()); }

    SyncService& sync() {
        if (!service) service = SyncService::create(client, connectivity, store.get());
        return *service;
    }
    LocalBox& queue() { return *store->box("sync_queue"); }

    std::vector<SyncAction> queued() {
        std::vector<SyncAction> out;
        for (const auto& [key, value] : queue().entries()) out.push_back(*value.as<SyncAction>());
        return out;
    }
    std::vector<QString> queuedIds() {
        std::vector<QString> ids;
        for (const SyncAction& action : queued()) ids.push_back(action.id);
        return ids;
    }

    // Puts an action straight into the queue, as an earlier run would have left it.
    // It belongs to the first account unless told otherwise; an action with no account is one queued by an
    // earlier build.
    QString addAction(const QString& id, int priority, qint64 createdSecs, const json& data = json::object(),
                      std::optional<QueueAccount> owner = std::nullopt, bool ownerless = false) {
        SyncAction action;
        if (!ownerless) action.account = owner.value_or(accountA).text();
        action.id = id;
        action.endpoint = "leads/";
        action.payload = QString::fromStdString(json{{"_is_multipart", false}, {"data", data}}.dump());
        action.createdAt = QDateTime::fromSecsSinceEpoch(1714550400 + createdSecs);
        action.priority = priority;
        queue().add(StoreValue::record(action));
        return id;
    }

    // A batch route that confirms every action it receives.
    void confirmEveryAction() {
        server->route("POST", "mobile/sync/", &FakeResponse::confirmingEveryAction);
    }

    void flush() { QCoro::waitFor(sync().flush()); }

    // The ids of the actions a batch request carried.
    static std::vector<QString> idsOf(const RecordedRequest& request) {
        std::vector<QString> ids;
        const json body = request.json();
        if (!body.is_object() || !body.contains("actions")) return ids;
        for (const json& action : body["actions"]) ids.push_back(QString::fromStdString(action["id"]));
        return ids;
    }
    // A batch reply confirming every one of the ids.
    static FakeResponse confirming(const std::vector<QString>& ids) {
        json results = json::array();
        for (const QString& id : ids) results.push_back({{"id", id.toStdString()}, {"success", true}});
        return FakeResponse::json(200, {{"status", "success"}, {"data", results}});
    }
    // How often each id reached the batch route.
    std::map<QString, int> arrivals() const {
        std::map<QString, int> out;
        for (const RecordedRequest& request : server->requestsTo("POST", "mobile/sync/"))
            for (const QString& id : idsOf(request)) ++out[id];
        return out;
    }

    // The ids of one batch the service received.
    std::vector<QString> batchIds(std::size_t request = 0) {
        const auto posts = server->requestsTo("POST", "mobile/sync/");
        if (posts.size() <= request) return {};
        return idsOf(posts[request]);
    }

    // Every failure reported, as one text.
    static QString reported(const LogCapture& log) {
        QStringList texts;
        for (const LogEvent& event : log.eventsAt(LogLevel::error)) texts << event.error;
        return texts.join(QStringLiteral(" | "));
    }

    const QueueAccount accountA{QStringLiteral("user-a"), QStringLiteral("org-1"), QStringLiteral("org-1")};
    const QueueAccount accountB{QStringLiteral("user-b"), QStringLiteral("clinic-2"), std::nullopt};

    QTemporaryDir m_dir;
    std::shared_ptr<InMemorySecureStorage> keyring = std::make_shared<InMemorySecureStorage>();
    std::shared_ptr<FakeConnectivity> connectivity = std::make_shared<FakeConnectivity>(true);
    std::shared_ptr<FakeClock> clock;
    std::unique_ptr<LocalStore> store;
    std::unique_ptr<FakeRestService> server;
    std::shared_ptr<ApiClient> client;
    std::shared_ptr<SyncService> service;
};
