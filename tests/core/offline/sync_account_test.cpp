#include "tests/core/offline/offline_fixture.h"

#include <QDir>
#include <QFile>

namespace {

class SyncAccountTest : public OfflineTest {
protected:
    // The ids each batch carried, with the headers it went out with.
    struct Sent {
        std::vector<QString> ids;
        QByteArray authorization;
        QByteArray tenant;
    };
    std::vector<Sent> sent() {
        std::vector<Sent> out;
        for (const RecordedRequest& request : server->requestsTo("POST", "mobile/sync/")) {
            out.push_back({idsOf(request), request.header("Authorization"), request.header("X-Tenant-ID")});
        }
        return out;
    }

    // A new process on the same folder: the store opened again and a new service.
    void restart() {
        service.reset();
        store->close();
        store = std::make_unique<LocalStore>(m_dir.path());
        QCoro::waitFor(store->init());
        registerSyncRecordAdapters(*store);
        store->openBox("sync_queue");
        SessionStore::instance().resetMemoryForTesting();
    }
};

TEST_F(SyncAccountTest, EachAccountsFlushSendsOnlyItsOwnActionsUnderItsOwnSessionAcrossARestart) {
    confirmEveryAction();
    addAction("a-1", 2, 0);
    addAction("b-1", 2, 1, json::object(), accountB);
    addAction("a-2", 2, 2);
    // The same user under another organisation is another account.
    addAction("a-elsewhere", 2, 3, json::object(), QueueAccount{accountA.userId, QString("org-9"), QString("org-9")});

    flush();
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].ids, (std::vector<QString>{"a-1", "a-2"}));
    EXPECT_EQ(sent()[0].authorization, "Bearer access-user-a");
    EXPECT_EQ(sent()[0].tenant, "org-1");
    EXPECT_EQ(queuedIds(), (std::vector<QString>{"b-1", "a-elsewhere"}));

    // A sign-out deletes nothing; with nobody signed in nothing goes, and a restart keeps every action.
    signOut();
    restart();
    flush();
    EXPECT_EQ(sent().size(), 1u);
    EXPECT_EQ(queuedIds(), (std::vector<QString>{"b-1", "a-elsewhere"}));

    signIn(accountB);
    flush();
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[1].ids, std::vector<QString>{"b-1"});
    EXPECT_EQ(sent()[1].authorization, "Bearer access-user-b");
    EXPECT_EQ(sent()[1].tenant, "clinic-2");
    EXPECT_EQ(queuedIds(), std::vector<QString>{"a-elsewhere"});
}

TEST_F(SyncAccountTest, ActionsQueuedWithoutAnAccountBelongToTheFirstAccountSignedInAndTheReportSaysSo) {
    confirmEveryAction();
    server->route("POST", "mobile/sync/", FakeResponse::json(500, {{"message", "down"}}));
    addAction("old-1", 2, 0, json::object(), std::nullopt, true);
    signOut();
    LogCapture log;
    flush();
    // Nobody signed in: they stay nobody's.
    EXPECT_TRUE(server->requests().empty());
    ASSERT_EQ(queued().size(), 1u);
    EXPECT_FALSE(queued()[0].account);

    signIn(accountB);
    flush();
    ASSERT_EQ(queued().size(), 1u);
    EXPECT_EQ(queued()[0].account, accountB.text());
    EXPECT_TRUE(reported(log).contains("1 offline actions queued before actions recorded their account were given to "
                                       "the account signed in now (user user-b)"))
        << reported(log).toStdString();

    // Now B's: not sent for A.
    signIn(accountA);
    confirmEveryAction();
    server->clearRequests();
    flush();
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(SyncAccountTest, QueuedWorkAndItsFilesRecordTheAccountThatQueuedThem) {
    connectivity->setOnline(false);
    const QString photo = QDir(m_dir.path()).filePath("photo.jpg");
    {
        QFile file(photo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("jpeg");
    }
    QCoro::waitFor(sync().queueJson("leads/", {{"facility_name", "A"}}));
    QCoro::waitFor(sync().queueMultipart("leads/7/check_in/", {{"notes", "n"}}, {{"photo_proof", photo}}));
    signIn(accountB);
    QCoro::waitFor(sync().queueJson("leads/", {{"facility_name", "B"}}));
    const std::vector<SyncAction> actions = queued();
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_EQ(actions[0].account, accountA.text());
    EXPECT_EQ(actions[1].account, accountA.text());
    EXPECT_EQ(actions[2].account, accountB.text());
    const json files = json::parse(actions[1].payload.toStdString())["files"];
    EXPECT_TRUE(QString::fromStdString(files["photo_proof"]).contains("/" + accountA.folderName() + "/"));

    // Nobody signed in: no owner to record, so nothing is queued, and the caller is told. No row is written
    // without its owner.
    signOut();
    const Outcome outcome = QCoro::waitFor(catching(sync().queueJson("leads/", json::object())));
    EXPECT_TRUE(outcome.failure);
    EXPECT_EQ(queued().size(), 3u);
}

TEST_F(SyncAccountTest, CachedRecordsOfOneAccountAreNotKeptForAnother) {
    QCoro::waitFor(store->openSecureBoxes());
    LocalBox& cache = *store->box("emr_offline_cache");
    LocalBox& profiles = *store->box("user_profiles");
    const json patients = json::array({{{"id", 1}}});
    server->route("GET", "mobile/sync/pull/",
                  FakeResponse::json(200, {{"status", "success"},
                                           {"data", {{"patients", patients}, {"server_timestamp", "t-a"}}}}));
    QCoro::waitFor(sync().pull());
    profiles.put(QString("me"), json("A's profile"));
    cache.put(QString("appointments"), json::array({"A's"}));
    EXPECT_EQ(cache.get(QString("patients"))->plain(), patients);

    // The next pull for A asks from A's time and keeps A's records.
    QCoro::waitFor(sync().pull());
    EXPECT_EQ(server->lastRequest().query.queryItemValue("last_sync"), "t-a");
    EXPECT_TRUE(profiles.contains(QString("me")));

    // B's first pull asks for B's week, not from A's time, and nothing of A's is left.
    signIn(accountB);
    server->route("GET", "mobile/sync/pull/",
                  FakeResponse::json(200, {{"status", "success"}, {"data", {{"server_timestamp", "t-b"}}}}));
    QCoro::waitFor(sync().pull());
    EXPECT_NE(server->lastRequest().query.queryItemValue("last_sync"), "t-a");
    EXPECT_FALSE(cache.contains(QString("patients")));
    EXPECT_FALSE(cache.contains(QString("appointments")));
    EXPECT_FALSE(profiles.contains(QString("me")));
}

}  // namespace

namespace {

// The session cannot be read: the flush ends at once, sends nothing, keeps every action and is free again.
TEST_F(SyncAccountTest, ASessionThatCannotBeReadEndsTheFlushWithItsActionsKept) {
    confirmEveryAction();
    addAction("kept", 2, 0);
    keyring->setFailReads(true);
    LogCapture log;
    flush();
    EXPECT_FALSE(sync().isSyncing());
    EXPECT_TRUE(server->requests().empty());
    // Says why, once.
    EXPECT_TRUE(log.contains("The session could not be read, so the offline queue is not sent now: "));
    keyring->setFailReads(false);
    EXPECT_EQ(queuedIds(), std::vector<QString>{"kept"});
    flush();
    EXPECT_TRUE(queue().isEmpty());
}

}  // namespace
