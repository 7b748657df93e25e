/*
 * Lets two child processes flush the same queue at once against a fake server in this process,
 * then compares what the server received with what is still queued. The children share the store
 * folder and the server's origin through their environment, and the handlers here record each
 * action by id. The first test keeps adding actions while the flushes run and has the server
 * refuse some; the second spoils the lock file that keeps the two flushes apart. The queue is
 * judged only after both children have ended, as until then its contents still change.
 */
#include "core/offline/sync_record_adapters.h"
#include "core/storage/local_store.h"
#include "tests/reliability/child_process.h"
#include "tests/support/fake_rest_service.h"

#include <gtest/gtest.h>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <set>

namespace {

using json = nlohmann::ordered_json;

// Returns the id it was given, so that a caller can queue an action and note it as expected in one
// expression.
QString addAction(LocalBox& queue, const QString& id) {
    SyncAction action;
    action.id = id;
    action.endpoint = "leads/";
    action.payload = R"({"_is_multipart":false,"data":{"facility_name":"Clinic"}})";
    action.createdAt = QDateTime::currentDateTime();
    queue.add(StoreValue::record(action));
    return id;
}

// Two processes flush one queue while a third keeps queueing: what the server confirmed leaves the queue, and
// everything it did not confirm is still there.
TEST(ConcurrentFlush, EachConfirmedActionLeavesOnceAndNothingIsLost) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LocalStore store(dir.path());
    QCoro::waitFor(store.init());
    registerSyncRecordAdapters(store);
    const auto queue = store.openBox("sync_queue");
    // Every id ever queued, early or late; the checks at the end go through this set.
    std::set<QString> all;
    for (int i = 0; i < 300; ++i) all.insert(addAction(*queue, QString("early-%1").arg(i)));

    FakeRestService server;
    std::map<QString, int> confirmed;
    // Counts on across requests so that no id repeats: the first request queues late-0 to late-4,
    // the second late-5 to late-9.
    int late = 0;
    server.route("POST", "mobile/sync/", [&](const RecordedRequest& request) {
        const json body = request.json();
        json results = json::array();
        for (const json& action : body["actions"]) {
            // The last digit decides: early-3, early-13 and so on up to early-293 are refused, 30
            // of the 300 early ids, and late ids follow the same rule.
            const QString id = QString::fromStdString(action["id"]);
            // Every third action is refused and must stay queued.
            const bool accept = !id.endsWith('3');
            if (accept) ++confirmed[id];
            results.push_back({{"id", action["id"]}, {"success", accept}});
        }
        // Actions queued while the flushes run are no one's to delete.
        for (int i = 0; i < 5; ++i) all.insert(addAction(*queue, QString("late-%1").arg(late++)));
        return FakeResponse::json(200, {{"status", "success"}, {"data", results}}).after(30);
    });

    QProcessEnvironment env;
    env.insert("TRELLON_CHILD_STORE_DIR", dir.path());
    env.insert("TRELLON_CHILD_ORIGIN", server.origin());
    QProcess first;
    QProcess second;
    startChild(first, "flush", env);
    startChild(second, "flush", env);
    // qWaitFor keeps the event loop of this process running while it waits, and through it both
    // QProcess objects learn that their child has ended.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return first.state() == QProcess::NotRunning && second.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    // An exit code of 0 is not enough, since a test program whose filter matches no test also ends
    // with 0. The LEFT line shows that the child did its work.
    EXPECT_FALSE(linesWith(first.readAllStandardOutput(), "LEFT ").isEmpty());
    EXPECT_FALSE(linesWith(second.readAllStandardOutput(), "LEFT ").isEmpty());
    EXPECT_GE(server.requestsTo("POST", "mobile/sync/").size(), 2u);

    std::map<QString, int> left;
    // Read through the box opened before the children started, so deletions made by other
    // processes have to show up in it.
    for (const auto& [key, value] : queue->entries()) ++left[value.as<SyncAction>()->id];
    for (const QString& id : all) {
        SCOPED_TRACE(id.toStdString());
        if (confirmed.count(id)) {
            // Looked up with count, because left[id] would add the id and spoil the sum below.
            EXPECT_EQ(left.count(id), 0u);
        } else {
            EXPECT_EQ(left[id], 1);
        }
    }
    // The loop asks only about known ids; this sum also notices a strange one in the queue or in a
    // request. With 300 early and 20 late ids, 290 confirmed must leave 30.
    EXPECT_EQ(left.size() + confirmed.size(), all.size());
    EXPECT_EQ(store.integrityCheck(), QStringList{"ok"});
}

// The flush lock in the ways it can go wrong, each with two real processes flushing one queue of 40: a lock file
// only readable, a folder in its place, and the file deleted while the first process holds it. No action reaches
// the server twice; where the lock cannot be had, nothing is sent and the queue is kept.
TEST(ConcurrentFlush, ALockFileReadOnlyAFolderOrDeletedWhileHeldLetsNoActionGoTwice) {
    enum class Lock { readOnly, folder, deletedWhileHeld };
    const struct {
        const char* name;
        Lock lock;
        // True where all 40 actions must arrive and the queue end empty, false where no request
        // may arrive and all 40 must stay.
        bool sends;
    } cases[] = {
        {"read-only", Lock::readOnly, true},
        {"a folder", Lock::folder, false},
        {"deleted while held", Lock::deletedWhileHeld, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        {
            // The store lives in a block of its own, so this process has let go of it before the
            // children open the folder.
            LocalStore store(dir.path());
            QCoro::waitFor(store.init());
            registerSyncRecordAdapters(store);
            const auto queue = store.openBox("sync_queue");
            for (int i = 0; i < 40; ++i) addAction(*queue, QString("x-%1").arg(i));
        }
        // Has to be the very name the flush uses for its lock; with another one the three cases
        // would all test an ordinary flush.
        const QString lockPath = QDir(dir.path()).filePath("offline_sync_flush.lock");
        if (c.lock == Lock::readOnly) {
            QFile file(lockPath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.close();
            // The permissions come after the file is made, as it could not be opened for writing
            // once it is read-only.
            ASSERT_TRUE(QFile::setPermissions(lockPath, QFileDevice::ReadOwner));
        } else if (c.lock == Lock::folder) {
            ASSERT_TRUE(QDir().mkpath(lockPath));
        }
        FakeRestService server;
        std::map<QString, int> arrived;
        server.route("POST", "mobile/sync/", [&](const RecordedRequest& request) {
            const json body = request.json();
            // Counted on arrival, before any reply, so an action sent by both processes shows as 2
            // whatever became of the answers.
            for (const json& action : body["actions"]) ++arrived[QString::fromStdString(action["id"])];
            return FakeResponse::confirmingEveryAction(request).after(400);
        });
        QProcessEnvironment env;
        env.insert("TRELLON_CHILD_STORE_DIR", dir.path());
        env.insert("TRELLON_CHILD_ORIGIN", server.origin());
        QProcess first;
        QProcess second;
        startChild(first, "flush", env);
        if (c.lock == Lock::deletedWhileHeld) {
            // A request at the server shows that the first process is already flushing. Deleting
            // the file then leaves its lock on a file without a name, while the second process can
            // make and lock a new one at the same path.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests().empty(); }, 30000));
            ASSERT_TRUE(QFile::remove(lockPath));
        }
        startChild(second, "flush", env);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return first.state() == QProcess::NotRunning && second.state() == QProcess::NotRunning; }, 60000));
        // Demanded in the folder case too: a flush that cannot get its lock must still end
        // normally.
        EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
        EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
        for (const auto& [id, times] : arrived) EXPECT_EQ(times, 1) << id.toStdString();
        // A store opened after both children have ended, so the count is what they left on disk.
        LocalStore store(dir.path());
        QCoro::waitFor(store.init());
        registerSyncRecordAdapters(store);
        const int left = store.openBox("sync_queue")->count();
        if (c.sends) {
            // The loop over arrived sees only ids that came, so this size is what notices one that
            // never did.
            EXPECT_EQ(arrived.size(), 40u);
            EXPECT_EQ(left, 0);
        } else {
            EXPECT_TRUE(server.requests().empty());
            EXPECT_EQ(left, 40);
        }
    }
}

}  // namespace
