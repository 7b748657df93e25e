/*
 * Runs pulls against the fixture's fake server and checks the three places a pull touches: the
 * last_sync value in the request, the timestamp in the keyring and the record lists in the offline
 * cache box. A table of replies goes through one shared store and keyring, so each round resets
 * both before it pulls. The last test swaps in a service over a store whose cache box was not
 * opened.
 */
#include "tests/core/offline/offline_fixture.h"

namespace {

class SyncPullTest : public OfflineTest {
protected:
    // The base set-up must run first, because it provides the store used here. cache()
    // dereferences the box without a check, so the box has to be open before a test body starts.
    void SetUp() override {
        OfflineTest::SetUp();
        QCoro::waitFor(store->openSecureBoxes());
    }
    LocalBox& cache() { return *store->box("emr_offline_cache"); }
    // Requests pile up over the table's rounds, so the last one belongs to the latest pull. Call
    // this only after a pull, since back() needs at least one request. Full decoding lets the
    // result be compared with plain timestamp text.
    QString lastSyncAsked() {
        return server->requestsTo("GET", "mobile/sync/pull/")
            .back()
            .query.queryItemValue("last_sync", QUrl::FullyDecoded);
    }
};

TEST_F(SyncPullTest, TheTimestampDecidesWhatIsAskedForAndTheReplyDecidesWhatIsKept) {
    // Compared to the millisecond, hence taken from the fixture's clock; it is local time without
    // a zone suffix.
    const QString weekAgo = clock->now().toLocalTime().addDays(-7).toString("yyyy-MM-ddTHH:mm:ss.zzz");
    const json patients = json::array({{{"id", 1}, {"name", "Huda"}}});
    // An empty stored means no keyring entry before the pull, and an empty storedAfter means none
    // after it. The refusal comes with HTTP 200 and carries both patients and a timestamp "x", so
    // only its status field can stop them from being kept.
    const struct {
        const char* name;
        std::optional<QString> stored;
        FakeResponse reply;
        QString asked;
        std::optional<QString> storedAfter;
        bool keepsPatients;
    } cases[] = {
        {"first pull asks for seven days and keeps the server's time", std::nullopt,
         FakeResponse::json(
             200,
             {{"status", "success"},
              {"data",
               {{"patients", patients}, {"appointments", nullptr}, {"server_timestamp", "2024-05-01T09:00:00Z"}}}}),
         weekAgo, QString("2024-05-01T09:00:00Z"), true},
        {"a reply without a server time deletes the entry", QString("2024-04-30T00:00:00Z"),
         FakeResponse::json(200, {{"status", "success"}, {"data", {{"patients", patients}}}}), "2024-04-30T00:00:00Z",
         std::nullopt, true},
        {"a refusal changes nothing", QString("2024-04-30T00:00:00Z"),
         FakeResponse::json(200, {{"status", "error"}, {"data", {{"patients", patients}, {"server_timestamp", "x"}}}}),
         "2024-04-30T00:00:00Z", QString("2024-04-30T00:00:00Z"), false},
        {"a failed request changes nothing", QString("2024-04-30T00:00:00Z"),
         FakeResponse::json(500, {{"message", "down"}}), "2024-04-30T00:00:00Z", QString("2024-04-30T00:00:00Z"),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the patients kept by an earlier case would still be there when a refusal
        // is checked for keeping none.
        cache().clear();
        // Records the signed-in account pulled before.
        cache().put(SyncService::cacheOwnerKey(), json(accountA.text().toStdString()));
        cache().put(QString("appointments"), json::array({"kept"}));
        if (c.stored) {
            keyring->set("last_sync_timestamp", *c.stored);
        } else {
            QCoro::waitFor(keyring->remove("last_sync_timestamp"));
        }
        server->route("GET", "mobile/sync/pull/", c.reply);
        LogCapture log;

        QCoro::waitFor(sync().pull());

        EXPECT_EQ(lastSyncAsked(), c.asked);
        EXPECT_EQ(keyring->value("last_sync_timestamp"), c.storedAfter);
        EXPECT_EQ(cache().contains(QString("patients")), c.keepsPatients);
        if (c.keepsPatients) {
            EXPECT_EQ(cache().get(QString("patients"))->plain(), patients);
        }
        // A null list leaves what the cache held.
        EXPECT_EQ(cache().get(QString("appointments"))->plain(), json::array({"kept"}));
        EXPECT_TRUE(log.eventsAt(LogLevel::error).empty());
    }
}

// Without the store key the cache box is not open: the pull keeps nothing and leaves the timestamp, so the next
// pull asks for the same records again.
TEST_F(SyncPullTest, WithoutTheEncryptedCacheNothingIsKept) {
    // A directory of its own and init() without openSecureBoxes() leave the cache box closed.
    LocalStore keyless(m_dir.path() + "/keyless");
    QCoro::waitFor(keyless.init());
    service = SyncService::create(client, connectivity, &keyless);
    keyring->set("last_sync_timestamp", "2024-04-30T00:00:00Z");
    // The reply is a full success with a new server time, so the closed box is the only reason for
    // the old timestamp to stay.
    server->route("GET", "mobile/sync/pull/",
                  FakeResponse::json(200, {{"status", "success"},
                                           {"data", {{"patients", json::array()}, {"server_timestamp", "new"}}}}));
    QCoro::waitFor(sync().pull());
    EXPECT_EQ(keyring->value("last_sync_timestamp"), QString("2024-04-30T00:00:00Z"));
    EXPECT_FALSE(keyless.isBoxOpen("emr_offline_cache"));
}

}  // namespace
