/*
 * Takes actions from the stored queue to a fake server and checks what a flush sends, deletes,
 * keeps and logs. JSON actions travel together to mobile/sync/, multipart ones go to their own
 * endpoints, and rows that cannot be sent end up in the set-aside box. A test queues its actions,
 * gives the server its replies, flushes, and then compares the recorded requests with what is left
 * in the queue. Queue, set-aside box and request list outlive a single case, so a loop that counts
 * requests empties them before each one.
 */
#include "tests/core/offline/offline_fixture.h"

#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

class SyncFlushTest : public OfflineTest {
protected:
    // The folder is made first because QFile::open creates a file but no missing directories. The
    // file is closed when `file` goes out of scope, so the bytes are on disk before a caller uses
    // the path. A failed open is an EXPECT, as ASSERT_TRUE cannot be used in a function that
    // returns a value.
    QString makeFile(const QString& name, const QByteArray& bytes) {
        const QString path = QDir(m_dir.path()).filePath("picked/" + name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

};

TEST_F(SyncFlushTest, SendsJsonActionsInOneBatchInQueueOrderAndDeletesTheConfirmed) {
    // The clock was set back between the first and the last action: the order is still the order of queueing.
    addAction("low-first", 2, 30, {{"facility_name", "Late"}});
    // Priority 5 goes ahead of both actions of priority 2, though it was queued between them. The
    // times 30, 20 and 10 run against the order of queueing, so sorting by time would put
    // low-second before low-first and fail the test.
    addAction("high", 5, 20);
    addAction("low-second", 2, 10);
    confirmEveryAction();
    LogCapture log;

    flush();

    EXPECT_EQ(batchIds(), (std::vector<QString>{"high", "low-first", "low-second"}));
    // Index 1 is low-first, the second action of the batch. The whole object is compared, so a
    // field such as the priority leaking into the request would fail here as well as a missing
    // one.
    const json sent = server->requestsTo("POST", "mobile/sync/")[0].json()["actions"][1];
    EXPECT_EQ(
        sent,
        (json{
            {"id", "low-first"}, {"endpoint", "leads/"}, {"method", "POST"}, {"payload", {{"facility_name", "Late"}}}}));
    EXPECT_TRUE(queue().isEmpty());
    EXPECT_TRUE(log.contains("🔄 Flushing 3 offline actions..."));
    EXPECT_TRUE(log.contains("✅ Sync complete: 3 items flushed."));
    EXPECT_FALSE(sync().isSyncing());
}

// Deletion hangs on the reply naming the action: status 200, a known id, and `success` being the
// JSON value true. In the first case a is confirmed, b is refused and c is not mentioned, so b and
// c stay.
TEST_F(SyncFlushTest, OnlyActionsTheBatchReplyConfirmsAreDeleted) {
    const struct {
        const char* name;
        FakeResponse reply;
        // The ids expected to remain after one flush, in queue order.
        std::vector<QString> left;
    } cases[] = {
        {"partial confirmation",
         FakeResponse::json(200, {{"data", {{{"id", "a"}, {"success", true}}, {{"id", "b"}, {"success", false}}}}}),
         {"b", "c"}},
        {"status 201 confirms nothing",
         FakeResponse::json(201, {{"data", {{{"id", "a"}, {"success", true}}, {{"id", "b"}, {"success", true}}}}}),
         {"a", "b", "c"}},
        {"no data", FakeResponse::json(200, {{"status", "success"}, {"data", nullptr}}), {"a", "b", "c"}},
        {"success only for the JSON true",
         FakeResponse::json(200, {{"data", {{{"id", "c"}, {"success", "true"}}}}}),
         {"a", "b", "c"}},
        {"an unknown id", FakeResponse::json(200, {{"data", {{{"id", "zzz"}, {"success", true}}}}}), {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        queue().clear();
        server->clearRequests();
        // All three actions are queued afresh because the case before may have had some of them
        // deleted and left others behind.
        for (const char* id : {"a", "b", "c"}) addAction(id, 2, 0);
        server->route("POST", "mobile/sync/", c.reply);
        flush();
        EXPECT_EQ(queuedIds(), c.left);
        // None of these is a failure: one run, no retry.
        EXPECT_EQ(server->requestsTo("POST", "mobile/sync/").size(), 1u);
    }
}

// A failed run is tried again 2 s and then 4 s later: three runs, and the queue is kept.
TEST_F(SyncFlushTest, AFailingBatchRunsThreeTimesWithWaitsOfTwoAndFourSeconds) {
    // Both replies make the run itself fail. A `data` that is an object counts as a failure and is
    // tried again, unlike the null `data` of the test above, which merely confirms nothing and
    // ends after one run.
    const struct {
        const char* name;
        FakeResponse reply;
    } cases[] = {
        {"server error", FakeResponse::json(500, {{"message", "boom"}})},
        {"data that is no list", FakeResponse::json(200, {{"data", {{"id", "a"}}}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        queue().clear();
        server->clearRequests();
        // The service is dropped and a new fake clock installed for each case, so that `waits()`
        // below holds the waits of this case alone and can be compared as a whole.
        service.reset();
        clock = FakeClock::install();
        addAction("a", 2, 0);
        addAction("b", 2, 1);
        std::vector<qint64> sentAt;
        // The handler notes the fake clock's time in whole seconds at each request. With waits of
        // 2 s and 4 s the three sends fall at t, t+2 and t+6, giving the differences 2 and 4
        // checked below. The reply is captured by value, so the handler owns its copy.
        server->route("POST", "mobile/sync/", [&, reply = c.reply](const RecordedRequest&) {
            sentAt.push_back(clock->microsecondsSinceEpoch() / 1000000);
            return reply;
        });

        // The task is kept instead of awaited, so that the state of a flush under way can be
        // looked at. The flush must already count as running when the call returns, before the
        // event loop has turned.
        auto running = sync().flush();
        EXPECT_TRUE(sync().isSyncing());
        // A flush asked for meanwhile returns at once and sends nothing of its own.
        QCoro::waitFor(sync().flush());
        // The task can only be moved, so it is handed over to the wait. From here the first flush
        // goes through its remaining runs on the fake clock, without the test really waiting six
        // seconds.
        QCoro::waitFor(std::move(running));

        // Three sends also show that the second call to flush added none. This is an ASSERT
        // because the next lines index into the vector.
        ASSERT_EQ(sentAt.size(), 3u);
        EXPECT_EQ(sentAt[1] - sentAt[0], 2);
        EXPECT_EQ(sentAt[2] - sentAt[1], 4);
        // The full list is compared: there is no wait after the third run, as no fourth one
        // follows.
        EXPECT_EQ(clock->waits(),
                  (std::vector<std::chrono::milliseconds>{std::chrono::seconds(2), std::chrono::seconds(4)}));
        EXPECT_EQ(queuedIds(), (std::vector<QString>{"a", "b"}));
        EXPECT_FALSE(sync().isSyncing());
    }
}

TEST_F(SyncFlushTest, WhileOfflineTheQueueIsLeftAlone) {
    addAction("a", 2, 0);
    connectivity->setOnline(false);
    // The server would confirm anything it received, so a request sent by mistake would also show
    // as an emptied queue.
    confirmEveryAction();
    flush();
    EXPECT_TRUE(server->requests().empty());
    EXPECT_EQ(queuedIds(), std::vector<QString>{"a"});
    EXPECT_FALSE(sync().isSyncing());
}

TEST_F(SyncFlushTest, MultipartActionsGoOneByOneAndOnlyA200Or201ConfirmsOne) {
    // Queueing while online starts a flush of its own, so the connection is off until all four
    // actions are stored and the replies are routed.
    connectivity->setOnline(false);
    const QString photo = makeFile("photo.jpg", "jpeg-bytes");
    const QString signature = makeFile("signature.png", "png-bytes");
    const QString visit = QCoro::waitFor(sync().queueMultipart(
        "leads/7/check_in/", {{"notes", "Met the head nurse"}, {"visit_id", 12}},
        {{"photo_proof", photo}, {"doctor_signature", signature}}));
    const QString sample = QCoro::waitFor(sync().queueMultipart("samples/", {{"qty", 3}}, {}));
    const QString rejected = QCoro::waitFor(sync().queueMultipart("returns/", {{"qty", 1}}, {}));
    addAction("json-1", 2, 0);
    EXPECT_TRUE(visit.endsWith("_MULTIPART"));

    // The payload names the copies in the buffer folder, not the picked files.
    const json payload = json::parse(queued()[0].payload.toStdString());
    // `files` maps each form field to the path of its buffered copy. The count is asserted first,
    // since the paths read from it are used in the checks that follow.
    ASSERT_EQ(payload["files"].size(), 2u);
    const QString photoCopy = QString::fromStdString(payload["files"]["photo_proof"]);
    const QString signatureCopy = QString::fromStdString(payload["files"]["doctor_signature"]);
    // In the folder of the account that queued them.
    EXPECT_EQ(QFileInfo(photoCopy).path(), QDir(sync().bufferFolder()).filePath(accountA.folderName()));
    EXPECT_TRUE(photoCopy.endsWith("_photo.jpg"));

    // One reply for each outcome: 201 confirms the visit, while 204 leaves the sample queued
    // although it is a success status in HTTP, and 500 leaves the return queued.
    server->route("POST", "leads/7/check_in/", FakeResponse::json(201, {{"status", "success"}}));
    server->route("POST", "samples/", FakeResponse::empty(204));
    server->route("POST", "returns/", FakeResponse::json(500, {{"message", "no"}}));
    confirmEveryAction();
    LogCapture log;
    connectivity->setOnline(true);
    flush();

    const auto sent = server->requestsTo("POST", "leads/7/check_in/");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].header("Content-Type").startsWith("multipart/form-data"));
    EXPECT_TRUE(sent[0].body.contains("Met the head nurse"));
    // The file name sent is that of the buffered copy, with its prefix before photo.jpg, not the
    // name of the file that was picked.
    EXPECT_TRUE(sent[0].body.contains("filename=\"" + QFileInfo(photoCopy).fileName().toUtf8() + "\""));
    EXPECT_TRUE(sent[0].body.contains("jpeg-bytes"));
    EXPECT_TRUE(sent[0].body.contains("png-bytes"));
    // A multipart action that is not confirmed is sent once in this flush. It is not repeated with
    // waits as a failing batch is, and it does not keep json-1 from going out.
    EXPECT_EQ(server->requestsTo("POST", "samples/").size(), 1u);
    EXPECT_EQ(server->requestsTo("POST", "returns/").size(), 1u);
    EXPECT_EQ(batchIds(), std::vector<QString>{"json-1"});

    EXPECT_EQ(queuedIds(), (std::vector<QString>{sample, rejected}));
    // Confirming the visit removes its buffered copies together with its queue entry. The picked
    // photo belongs to the user and must still be there.
    EXPECT_FALSE(QFile::exists(photoCopy));
    EXPECT_FALSE(QFile::exists(signatureCopy));
    EXPECT_TRUE(QFile::exists(photo));
    EXPECT_TRUE(log.contains("Multipart Sync Failed for returns/: "));
    // The two are the visit and json-1; the sample and the return stay queued and are not counted.
    EXPECT_TRUE(log.contains("✅ Sync complete: 2 items flushed."));
}

// A queue writer that cannot write says so to its caller, besides reporting it, and leaves no copies behind.
TEST_F(SyncFlushTest, AFailedQueueWriteIsReportedAndThrown) {
    const QString photo = makeFile("photo.jpg", "jpeg");
    for (const bool multipart : {false, true}) {
        SCOPED_TRACE(multipart ? "multipart" : "json");
        // No `init()` is called on this store, so the queue write must fail. The service is then
        // built on it in place of the fixture's usual one.
        LocalStore closed(m_dir.path() + "/other");
        service = SyncService::create(client, connectivity, &closed);
        LogCapture log;
        // `catching` turns the exception into an Outcome that can be checked, so the throw does
        // not end the test. Both branches of the conditional give the same task type, which lets
        // one call cover the two writers.
        const Outcome outcome = QCoro::waitFor(
            catching(multipart ? sync().queueMultipart("leads/1/check_in/", {{"notes", "x"}}, {{"photo_proof", photo}})
                               : sync().queueJson("leads/", {{"facility_name", "Al-Noor"}})));
        EXPECT_TRUE(outcome.failure);
        EXPECT_EQ(log.eventsAt(LogLevel::error).size(), 1u);
        // The message that an action was queued, such as "Offline JSON queued", must not appear
        // when nothing was stored.
        EXPECT_FALSE(log.contains("Offline"));
        EXPECT_TRUE(QDir(sync().bufferFolder()).entryList(QDir::Files).isEmpty());
        // The service holds a pointer to `closed`, which is destroyed at the end of this
        // iteration, so the service has to go first.
        service.reset();
    }
}

TEST_F(SyncFlushTest, AQueueWriteWhileOnlineStartsAFlushAndOfflineDoesNot) {
    confirmEveryAction();
    connectivity->setOnline(false);
    LogCapture log;
    const QString offlineId = QCoro::waitFor(sync().queueJson("leads/", {{"facility_name", "Offline clinic"}}));
    EXPECT_FALSE(sync().isSyncing());
    EXPECT_EQ(queuedIds(), std::vector<QString>{offlineId});
    EXPECT_TRUE(log.contains("⏳ Offline JSON queued [P2]: leads/"));
    // `queueJson` was given only an endpoint and the data, so the method POST, priority 2 and
    // limit of 5 retries are the defaults it fills in. The data is stored inside an envelope whose
    // `_is_multipart` flag tells the two kinds of payload apart.
    const SyncAction stored = queued()[0];
    EXPECT_EQ(stored.method, "POST");
    EXPECT_EQ(stored.priority, 2);
    EXPECT_EQ(stored.maxRetries, 5);
    EXPECT_EQ(json::parse(stored.payload.toStdString()),
              (json{{"_is_multipart", false}, {"data", {{"facility_name", "Offline clinic"}}}}));

    // The connection returns without a change being announced, so the flush that follows can only
    // come from the queue write itself.
    connectivity->setResults({ConnectivityResult::wifi}, false);
    const QString onlineId = QCoro::waitFor(sync().queueJson("leads/", {{"facility_name", "Online clinic"}}));
    EXPECT_NE(onlineId, offlineId);
    // The flush was started, not awaited.
    EXPECT_TRUE(sync().isSyncing());
    // Waiting with qWaitFor keeps the event loop turning, which the started flush needs in order
    // to finish. The action stored while offline goes out in the same batch as the new one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return queue().isEmpty() && !sync().isSyncing(); }, 5000));
    EXPECT_EQ(batchIds(), (std::vector<QString>{offlineId, onlineId}));

    // A write while a flush is on its way is not left for a connectivity change: another flush follows.
    const QString first = QCoro::waitFor(sync().queueJson("leads/", {{"facility_name", "First"}}));
    // The rest has a point only if the first flush is still running when the second action is
    // stored. That flush has already taken its batch, so the second action travels in a batch of
    // its own.
    ASSERT_TRUE(sync().isSyncing());
    const QString second = QCoro::waitFor(sync().queueJson("leads/", {{"facility_name", "Second"}}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return queue().isEmpty() && !sync().isSyncing(); }, 5000));
    EXPECT_EQ(batchIds(1), std::vector<QString>{first});
    EXPECT_EQ(batchIds(2), std::vector<QString>{second});
}

TEST_F(SyncFlushTest, TheWatchFlushesAtItsStartWhenOnlineAndPullsThenFlushesOnEveryReturn) {
    confirmEveryAction();
    // The pull is answered with success and empty data, so that it completes and the flush after
    // it can be observed.
    server->route("GET", "mobile/sync/pull/",
                  FakeResponse::json(200, {{"status", "success"}, {"data", json::object()}}));
    addAction("left-from-last-run", 2, 0);

    connectivity->setOnline(false);
    sync().startConnectivityWatch();
    EXPECT_FALSE(sync().isSyncing());
    EXPECT_TRUE(server->requests().empty());

    // A change that still has no connection does nothing.
    connectivity->setResults({ConnectivityResult::none});
    EXPECT_TRUE(server->requests().empty());

    connectivity->setOnline(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return queue().isEmpty() && !sync().isSyncing(); }, 5000));
    // Exactly two requests: the pull first, then the batch. The order matters, as server changes
    // are to be fetched before the queued ones are sent.
    ASSERT_EQ(server->requests().size(), 2u);
    EXPECT_EQ(server->requests()[0].method, "GET");
    EXPECT_EQ(server->requests()[1].method, "POST");

    // A service whose watch starts while online sends what is queued without waiting for a change.
    addAction("queued-later", 2, 1);
    // The next `sync()` works with a new service while the connection stays up. With no change to
    // react to, only the start of the watch can send this action.
    service.reset();
    sync().startConnectivityWatch();
    EXPECT_TRUE(QTest::qWaitFor([&] { return queue().isEmpty() && !sync().isSyncing(); }, 5000));
    EXPECT_EQ(batchIds(1), std::vector<QString>{"queued-later"});
}

}  // namespace

namespace {

// An action whose stored payload cannot be decoded goes to the set-aside box, kept and reported, and the actions
// after it still go; nothing is sent twice by the next flush.
TEST_F(SyncFlushTest, AnUndecodableActionIsSetAsideAndTheRestGoOut) {
    // Each payload fails at a different point: the text does not parse, or it parses to a list
    // where an object is needed. `kind` is the word the report must use; the multipart case also
    // carries the `_MULTIPART` ending in its id.
    const struct {
        const char* name;
        QString id;
        QString payload;
        const char* kind;
    } cases[] = {
        {"text that is no JSON", "bad-json", R"({"_is_multipart": false, "data": {"facility)", "JSON"},
        {"JSON that is no object", "bad-list", "[1, 2, 3]", "JSON"},
        {"a cut multipart payload", "1714550400_MULTIPART", R"({"_is_multipart": true, "da)", "multipart"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        queue().clear();
        // The set-aside box may not be open yet in the first case, hence the question before it is
        // fetched. Clearing it keeps the count of one below true for each case.
        if (store->isBoxOpen(SyncService::setAsideBoxName())) store->box(SyncService::setAsideBoxName())->clear();
        server->clearRequests();
        addAction("first", 2, 0);
        // The record is built by hand because its payload has to be stored exactly as given,
        // broken text included. It is added between the two healthy actions to show that the one
        // behind it is still reached.
        SyncAction bad;
        bad.id = c.id;
        bad.endpoint = "leads/";
        bad.payload = c.payload;
        bad.createdAt = QDateTime::fromSecsSinceEpoch(1714550400 + 1);
        bad.account = accountA.text();
        queue().add(StoreValue::record(bad));
        addAction("third", 2, 2);
        confirmEveryAction();
        LogCapture log;

        flush();

        EXPECT_EQ(batchIds(), (std::vector<QString>{"first", "third"}));
        EXPECT_TRUE(queue().isEmpty());
        const auto aside = store->box(SyncService::setAsideBoxName())->entries();
        ASSERT_EQ(aside.size(), 1u);
        // The record itself is intact and only its payload is broken, so it can still be read back
        // from the set-aside box with id and payload unchanged.
        EXPECT_EQ(aside[0].second.as<SyncAction>()->id, c.id);
        EXPECT_EQ(aside[0].second.as<SyncAction>()->payload, c.payload);
        const auto errors = log.eventsAt(LogLevel::error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].error.contains(c.id)) << errors[0].error.toStdString();
        EXPECT_TRUE(errors[0].error.contains(QString("Queued %1 action").arg(c.kind))) << errors[0].error.toStdString();
        EXPECT_TRUE(log.contains("✅ Sync complete: 2 items flushed."));

        // The next flush finds nothing to send; a new action goes alone.
        flush();
        EXPECT_EQ(server->requestsTo("POST", "mobile/sync/").size(), 1u);
        addAction("later", 2, 3);
        flush();
        EXPECT_EQ(batchIds(1), std::vector<QString>{"later"});
        EXPECT_EQ(store->box(SyncService::setAsideBoxName())->count(), 1);
    }
}

// A queued record whose stored bytes were damaged is moved aside with its bytes, neither dropped nor sent: also
// when the damage leaves a payload that is still valid JSON, which only the row's checksum can tell.
TEST_F(SyncFlushTest, ADamagedQueuedRecordIsMovedAsideWithItsBytes) {
    const struct {
        const char* name;
        std::function<QByteArray(QByteArray)> damage;
    } cases[] = {
        {"record cut short", [](const QByteArray& bytes) { return bytes.left(bytes.size() / 2); }},
        {"one letter of the payload changed",
         [](QByteArray bytes) {
             // Index 3 of "Al-Noor" is the N, so the name becomes "Al-Moor". The length is
             // unchanged and the JSON still parses, which leaves the checksum as the one sign of
             // damage.
             const qsizetype at = bytes.indexOf("Al-Noor");
             EXPECT_GT(at, 0);
             bytes[at + 3] = 'M';
             return bytes;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        queue().clear();
        if (store->isBoxOpen(SyncService::setAsideBoxName())) store->box(SyncService::setAsideBoxName())->clear();
        server->clearRequests();
        addAction("first", 2, 0);
        addAction("damaged", 2, 1, {{"facility_name", "Al-Noor Clinic"}});
        addAction("third", 2, 2);
        // The queue was emptied before the three actions were added, so index 1 is the one in the
        // middle.
        const qint64 damagedKey = std::get<qint64>(queue().keys()[1]);
        {
            // The damage is done straight in the file, as a failing disk would.
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(store->databasePath().toUtf8(), &db), SQLITE_OK);
            sqlite3_stmt* read = nullptr;
            sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE box = 'sync_queue' AND key = ?1", -1, &read,
                               nullptr);
            sqlite3_bind_int64(read, 1, damagedKey);
            ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
            // The pointer from sqlite3_column_blob is valid only until the statement is stepped,
            // reset or finalized, so the bytes are copied into a QByteArray before
            // sqlite3_finalize.
            const QByteArray damaged = c.damage(
                QByteArray(static_cast<const char*>(sqlite3_column_blob(read, 0)), sqlite3_column_bytes(read, 0)));
            sqlite3_finalize(read);
            sqlite3_stmt* write = nullptr;
            // Only `value` is written. The row keeps the checksum of its old bytes, and that
            // mismatch is what the flush has to notice.
            sqlite3_prepare_v2(db, "UPDATE entries SET value = ?1 WHERE box = 'sync_queue' AND key = ?2", -1, &write,
                               nullptr);
            sqlite3_bind_int64(write, 2, damagedKey);
            sqlite3_bind_blob(write, 1, damaged.constData(), int(damaged.size()), SQLITE_TRANSIENT);
            EXPECT_EQ(sqlite3_step(write), SQLITE_DONE);
            sqlite3_finalize(write);
            sqlite3_close(db);
        }
        confirmEveryAction();
        LogCapture log;

        flush();

        EXPECT_EQ(batchIds(), (std::vector<QString>{"first", "third"}));
        EXPECT_TRUE(queue().isEmpty());
        EXPECT_TRUE(log.contains("was moved to box \"sync_set_aside\"")) << log.lines().join("\n").toStdString();
        // Kept as it was: skipped when the box is read, never deleted.
        const auto aside = store->box(SyncService::setAsideBoxName());
        // `entries()` leaves out rows it cannot read while `count()` includes them, so no entries
        // and a count of one together mean that the damaged row is still stored.
        EXPECT_TRUE(aside->entries().empty());
        EXPECT_EQ(aside->count(), 1);
    }
}

}  // namespace

namespace {

// A monitor that never reports the connection's return must not strand the queue: while actions wait, the watch
// tries them again at its interval, and stops sending nothing while offline.
TEST_F(SyncFlushTest, WaitingActionsAreTriedAgainAtTheRetryIntervalWithoutAConnectivityChange) {
    confirmEveryAction();
    connectivity->setOnline(false);
    // At 20 ms, the pause of 100 ms below spans several ticks, so a retry that ignored the
    // connection would show up as a request.
    sync().setRetryInterval(std::chrono::milliseconds(20));
    sync().startConnectivityWatch();
    QCoro::waitFor(sync().queueJson("leads/", json{{"name", "offline"}}));

    // Ticks while offline send nothing.
    QTest::qWait(100);
    EXPECT_TRUE(server->requests().empty());
    ASSERT_EQ(queue().count(), 1);

    // The connection is back, but nobody says so.
    connectivity->setResults({ConnectivityResult::wifi}, /*emitChange=*/false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return queue().isEmpty() && !sync().isSyncing(); }, 5000));
    EXPECT_EQ(server->requestsTo("POST", "mobile/sync/").size(), 1u);

    // An empty queue is not sent again.
    QTest::qWait(100);
    EXPECT_EQ(server->requestsTo("POST", "mobile/sync/").size(), 1u);
}

// A record type this build does not know, as a newer build would write it into the queue.
struct NewerRecord {
    QString note;
};

class NewerRecordAdapter : public RecordAdapterFor<NewerRecord> {
public:
    // The id is stored with the record and comes back in the expected report, "stored type id 9".
    // The adapter is registered on a second store only, so the store under test does not know the
    // type.
    int typeId() const override { return 9; }

protected:
    void writeRecord(ValueWriter& writer, const NewerRecord& record) const override {
        writer.writeValue(json(record.note.toStdString()));
    }
    NewerRecord readRecord(ValueReader& reader) const override { return {reader.readText()}; }
};

// Changes one stored row straight in the file, as damage would; `withoutChecksum` makes it a row of a build
// before checksums.
void rewriteRow(const QString& path, qint64 key, const std::function<QByteArray(QByteArray)>& damage,
                bool withoutChecksum) {
    sqlite3* db = nullptr;
    // A failed ASSERT here leaves this helper, not the test that called it.
    ASSERT_EQ(sqlite3_open(path.toUtf8(), &db), SQLITE_OK);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE box = 'sync_queue' AND key = ?1", -1, &read, nullptr);
    sqlite3_bind_int64(read, 1, key);
    ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
    const QByteArray damaged =
        damage(QByteArray(static_cast<const char*>(sqlite3_column_blob(read, 0)), sqlite3_column_bytes(read, 0)));
    sqlite3_finalize(read);
    sqlite3_stmt* write = nullptr;
    // Setting `crc` to NULL takes the checksum out of play, so the damage has to be found by
    // decoding the value. Otherwise the old checksum stays and no longer fits the new bytes.
    sqlite3_prepare_v2(db,
                       withoutChecksum
                           ? "UPDATE entries SET value = ?1, crc = NULL WHERE box = 'sync_queue' AND key = ?2"
                           : "UPDATE entries SET value = ?1 WHERE box = 'sync_queue' AND key = ?2",
                       -1, &write, nullptr);
    sqlite3_bind_blob(write, 1, damaged.constData(), int(damaged.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(write, 2, key);
    EXPECT_EQ(sqlite3_step(write), SQLITE_DONE);
    sqlite3_finalize(write);
    sqlite3_close(db);
}

void runSql(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// No row blocks the others: whatever stands between two healthy actions is set aside with a report, and the
// two go out, once.
TEST_F(SyncFlushTest, ARowThatCannotBeSentIsSetAsideAndReportedAndTheRestGoOut) {
    // Gives the key of the row added last. The planting steps call it after their own `addAction`,
    // so it names the row they are about to damage.
    const auto lastKey = [this] { return std::get<qint64>(queue().keys().back()); };
    const struct {
        const char* name;
        // Runs between queueing "first" and "third", so that the bad row stands in the way of a
        // healthy one.
        std::function<void()> plant;
        const char* report;
    } cases[] = {
        {"a newer build's record type",
         [&] {
             // A second store on the same directory plays the newer build: it knows type 9 and
             // writes to the same queue, while the store under test never gets that adapter.
             LocalStore newer(m_dir.path());
             QCoro::waitFor(newer.init());
             registerSyncRecordAdapters(newer);
             newer.registerAdapter(std::make_shared<NewerRecordAdapter>());
             newer.openBox("sync_queue")->add(StoreValue::record(NewerRecord{"from a later version"}));
         },
         "no adapter registered for stored type id 9"},
        {"an old row whose record type byte flipped",
         [&] {
             addAction("old-row", 2, 1);
             // The first byte of the stored value is the record's type id, so writing 7 there
             // produces the id named in the report.
             rewriteRow(store->databasePath(), lastKey(), [](QByteArray b) { return b.replace(0, 1, "\x07"); }, true);
         },
         "no adapter registered for stored type id 7"},
        {"an old row whose status has an unknown type",
         [&] {
             addAction("old-status", 2, 1);
             rewriteRow(store->databasePath(), lastKey(),
                        [](QByteArray b) {
                            // The length 6 is given because the pattern contains zero bytes;
                            // without it QByteArray would stop at the first zero and search for
                            // three bytes only. The byte after the match's first is then set to
                            // 0x0b, which is the 11 in the report.
                            const qsizetype at = b.indexOf(QByteArray("\x08\x01\x01\x00\x00\x00", 6));
                            EXPECT_GT(at, 0);
                            b[at + 1] = '\x0b';
                            return b;
                        },
                        true);
         },
         "no adapter registered for stored type id 11"},
        {"a value that is no record", [&] { queue().add(StoreValue(json("stray text"))); }, "it is no record"},
        {"a record of another type", [&] { queue().add(StoreValue::record(SyncStatus::failed)); },
         "another type than a queued action"},
        {"a multipart action whose buffered file has gone",
         [&] {
             // A well-formed multipart action apart from its file, which is never created. The
             // report must therefore come from the missing file and not from the payload.
             SyncAction visit;
             visit.id = "1714550401_MULTIPART";
             visit.endpoint = "leads/7/check_in/";
             visit.payload = QString::fromStdString(
                 json{{"_is_multipart", true},
                      {"data", {{"notes", "seen"}}},
                      {"files", {{"photo_proof", (m_dir.path() + "/offline_sync_buffers/1_gone.jpg").toStdString()}}}}
                     .dump());
             visit.createdAt = QDateTime::fromSecsSinceEpoch(1714550401);
             visit.account = accountA.text();
             queue().add(StoreValue::record(visit));
         },
         "its buffered file"},
        {"a row whose key was changed",
         [&] {
             addAction("moved-key", 2, 1);
             // The value is left untouched and only the key moves, by 1000. The expected mismatch
             // shows that the checksum covers the key as well as the bytes.
             runSql(store->databasePath(), "UPDATE entries SET key = key + 1000 WHERE box = 'sync_queue' AND "
                                           "key = (SELECT max(key) FROM entries WHERE box = 'sync_queue')");
         },
         "its checksum does not match"},
        {"a row of another box renamed into the queue",
         [&] {
             SyncAction elsewhere;
             elsewhere.id = "elsewhere";
             elsewhere.endpoint = "leads/";
             elsewhere.payload = R"({"_is_multipart": false, "data": {}})";
             elsewhere.createdAt = QDateTime::fromSecsSinceEpoch(1714550401);
             // The row is written properly in its own box and then renamed by SQL, so value and
             // key still fit. Only the box name differs, which the checksum must cover too.
             store->openBox("scratch")->put(qint64(900), StoreValue::record(elsewhere));
             runSql(store->databasePath(), "UPDATE entries SET box = 'sync_queue' WHERE box = 'scratch'");
         },
         "its checksum does not match"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        queue().clear();
        if (store->isBoxOpen(SyncService::setAsideBoxName())) store->box(SyncService::setAsideBoxName())->clear();
        server->clearRequests();
        addAction("first", 2, 0);
        c.plant();
        addAction("third", 2, 2);
        confirmEveryAction();
        // This endpoint would confirm the visit if it were sent, so the case cannot pass merely
        // because the server refused the request.
        server->route("POST", "leads/7/check_in/", FakeResponse::json(201, {{"status", "success"}}));
        LogCapture log;

        flush();

        EXPECT_EQ(batchIds(), (std::vector<QString>{"first", "third"}));
        EXPECT_TRUE(server->requestsTo("POST", "leads/7/check_in/").empty());
        EXPECT_EQ(queue().count(), 0);
        EXPECT_EQ(store->box(SyncService::setAsideBoxName())->count(), 1);
        const auto errors = log.eventsAt(LogLevel::error);
        // Exactly one error for each bad row, so it is neither dropped without a word nor reported
        // twice.
        ASSERT_EQ(errors.size(), 1u) << log.lines().join("\n").toStdString();
        EXPECT_TRUE(errors[0].error.contains(c.report)) << errors[0].error.toStdString();
        // Two wordings are accepted, because a row may be reported as set aside or as moved to the
        // box; either way the count above shows where it went.
        EXPECT_TRUE(errors[0].error.contains("set aside") || errors[0].error.contains("moved to box"))
            << errors[0].error.toStdString();

        // Nothing goes twice, and the row stays kept.
        flush();
        EXPECT_EQ(server->requestsTo("POST", "mobile/sync/").size(), 1u);
        EXPECT_EQ(store->box(SyncService::setAsideBoxName())->count(), 1);
    }
}

}  // namespace
