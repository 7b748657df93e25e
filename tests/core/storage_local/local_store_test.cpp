/*
 * Runs the local store against a real SQLite file in a temporary folder, with an in-memory keyring
 * in place of the system one. Most tests follow one pattern: fill a store, let it close at the end
 * of a scope, change the file, the keyring or the clock, then open a second store on the same
 * folder and check what survived. The plain queue box opens without a key, while the encrypted
 * boxes open only through openSecureBoxes. The keyring and the fake clock are installed
 * process-wide, so the fixture installs one and removes both around each test.
 */
#include "core/storage/local_store.h"
#include "core/offline/sync_record_adapters.h"
#include "tests/support/fake_clock.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

namespace {

using json = nlohmann::ordered_json;

// The keyring entry that holds the store's key. It has to match the name the store itself uses,
// since the tests read, preset and compare the key through it.
const QString kKeyEntry = QStringLiteral("vantora_store_key");

// The failure a task ends with, or null; waitFor alone never returns from a task that throws.
struct Outcome {
    std::exception_ptr failure;
};

// Takes the task by value, so the coroutine's own frame keeps it alive until the await ends. The
// exception travels out as a value in the Outcome, and the returned task itself completes
// normally.
QCoro::Task<Outcome> catching(QCoro::Task<void> task) {
    Outcome outcome;
    try {
        co_await std::move(task);
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

bool failsWithStoreError(QCoro::Task<void> task) {
    // Rethrowing the stored exception is how its type is tested. A task that succeeds and a task
    // that throws something other than LocalStoreError both give false, so a failure of the wrong
    // kind doesn't pass.
    const std::exception_ptr failure = QCoro::waitFor(catching(std::move(task))).failure;
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const LocalStoreError&) {
        return true;
    } catch (...) {
    }
    return false;
}

class LocalStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running without a folder to write in.
        ASSERT_TRUE(m_dir.isValid());
        SecureStorage::install(m_keyring);
    }
    // Runs even when a test stops early at an ASSERT, so neither the keyring nor a fake clock
    // leaks into the next test. Tests may therefore install a clock and leave its removal to this.
    void TearDown() override {
        SecureStorage::install(nullptr);
        FakeClock::uninstall();
    }

    // A store in the test's folder with the queue box open, as start-up leaves it.
    std::unique_ptr<LocalStore> openStore() {
        // The file is initialised before any box opens, and the adapters are registered before
        // queued actions are read, because reading a record of an unknown type throws. The
        // encrypted boxes stay closed: tests that need them await openSecureBoxes themselves.
        auto store = std::make_unique<LocalStore>(m_dir.path());
        QCoro::waitFor(store->init());
        registerSyncRecordAdapters(*store);
        store->openBox("sync_queue");
        return store;
    }

    // Builds an action in which only the id is chosen by the caller, so tests recognise a queued
    // action by its id alone.
    static SyncAction action(const QString& id) {
        SyncAction made;
        made.id = id;
        made.endpoint = "leads/";
        made.payload = R"({"_is_multipart":false,"data":{"facility_name":"Al-Noor"}})";
        made.createdAt = QDateTime::currentDateTime();
        return made;
    }

    // Runs SQL straight on the store's file, as something outside the store would.
    void rawSql(const char* sql) {
        sqlite3* db = nullptr;
        // SQLite expects the path in UTF-8. The temporary byte array lives until the call returns,
        // which is long enough for sqlite3_open.
        ASSERT_EQ(sqlite3_open(QDir(m_dir.path()).filePath(LocalStore::fileName()).toUtf8(), &db), SQLITE_OK);
        char* error = nullptr;
        // sqlite3_exec runs several statements separated by semicolons in one call. It allocates
        // the error text itself, so that text goes back through sqlite3_free, which accepts null.
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    // Joins the database file and its write-ahead log, because committed rows can still sit in the
    // log and not yet in the main file. A file that can't be opened, such as a log already
    // removed, adds nothing.
    QByteArray fileBytes() {
        QByteArray all;
        for (const QString& name : {LocalStore::fileName(), LocalStore::fileName() + "-wal"}) {
            QFile file(QDir(m_dir.path()).filePath(name));
            if (file.open(QIODevice::ReadOnly)) all += file.readAll();
        }
        return all;
    }

    QTemporaryDir m_dir;
    // Outlives the individual stores of a test, so a second store finds the key the first one
    // saved, as after a restart.
    std::shared_ptr<InMemorySecureStorage> m_keyring = std::make_shared<InMemorySecureStorage>();
};

TEST_F(LocalStoreTest, FirstRunMakesTheKeyAndLaterRunsReuseIt) {
    {
        auto store = openStore();
        QCoro::waitFor(store->openSecureBoxes());
        const std::optional<QString> key = m_keyring->value(kKeyEntry);
        ASSERT_TRUE(key);
        // 32 key bytes make 11 base64 groups of 4 characters, which is 44. The last group holds
        // only 2 bytes, hence 43 characters and one "=". The pattern below accepts the URL-safe
        // alphabet, with "-" and "_".
        EXPECT_EQ(key->size(), 44);
        EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9_-]{43}=$").match(*key).hasMatch()) << key->toStdString();
        for (const char* name : {"settings", "user_profiles", "emr_offline_cache"})
            EXPECT_TRUE(store->box(name)->isEncrypted()) << name;
        EXPECT_FALSE(store->box("sync_queue")->isEncrypted());
        store->box("emr_offline_cache")->put(QString("patients"), json::array({{{"id", 7}, {"name", "Huda"}}}));

        // A second call in the same process does nothing.
        m_keyring->clearCalls();
        QCoro::waitFor(store->openSecureBoxes());
        EXPECT_TRUE(m_keyring->calls().empty());
    }
    const QString firstKey = *m_keyring->value(kKeyEntry);
    auto store = openStore();
    QCoro::waitFor(store->openSecureBoxes());
    EXPECT_EQ(m_keyring->value(kKeyEntry), firstKey);
    // The call log was cleared before the repeated open above, so an empty list covers that call
    // and this second store: neither wrote a key.
    EXPECT_TRUE(m_keyring->keysOf(InMemorySecureStorage::Op::write).empty());
    const auto patients = store->box("emr_offline_cache")->get(QString("patients"));
    ASSERT_TRUE(patients);
    EXPECT_EQ(patients->plain(), json::array({{{"id", 7}, {"name", "Huda"}}}));
}

// A keyring that does not answer, or fails, gets a new key: the encrypted boxes open empty and the queue keeps
// its actions.
TEST_F(LocalStoreTest, AnUnreadableKeyIsReplacedAndOnlyTheEncryptedBoxesEmpty) {
    for (const bool hang : {true, false}) {
        SCOPED_TRACE(hang ? "keyring hangs" : "keyring fails");
        QTemporaryDir dir;
        // Each round gets its own folder and keyring, so the second starts with no key and doesn't
        // inherit the replacement made in the first.
        m_keyring = std::make_shared<InMemorySecureStorage>();
        SecureStorage::install(m_keyring);
        {
            LocalStore store(dir.path());
            QCoro::waitFor(store.init());
            registerSyncRecordAdapters(store);
            store.openBox("sync_queue")->add(StoreValue::record(action("1_queued")));
            QCoro::waitFor(store.openSecureBoxes());
            store.box("emr_offline_cache")->put(QString("patients"), json::array({1, 2}));
            store.box("settings")->put(QString("theme"), json("light"));
        }
        const QString oldKey = *m_keyring->value(kKeyEntry);
        // Installed only after the first store has saved its key, so the waits recorded on this
        // clock come from the second opening.
        const auto clock = FakeClock::install();
        if (hang) {
            m_keyring->setHangReads(true);
        } else {
            m_keyring->setFailReads(true);
        }
        LogCapture log;

        LocalStore store(dir.path());
        QCoro::waitFor(store.init());
        registerSyncRecordAdapters(store);
        store.openBox("sync_queue");
        QCoro::waitFor(store.openSecureBoxes());

        if (hang) {
            // Stops the test before front() is called on an empty list. The first wait must be the
            // read's limit of 3000 ms, which the fake clock ends at once.
            ASSERT_FALSE(clock->waits().empty());
            EXPECT_EQ(clock->waits().front(), std::chrono::milliseconds(3000));
        }
        const std::optional<QString> newKey = m_keyring->value(kKeyEntry);
        ASSERT_TRUE(newKey);
        EXPECT_NE(*newKey, oldKey);
        EXPECT_EQ(newKey->size(), 44);
        // Exactly one removal, of this entry, is expected: the old key is deleted as well as
        // replaced.
        EXPECT_EQ(m_keyring->keysOf(InMemorySecureStorage::Op::remove), std::vector<QString>{kKeyEntry});
        EXPECT_FALSE(log.eventsAt(LogLevel::warning).empty());
        EXPECT_TRUE(store.secureBoxesOpened());
        EXPECT_TRUE(store.box("emr_offline_cache")->isEmpty());
        EXPECT_TRUE(store.box("settings")->isEmpty());
        const auto queued = store.box("sync_queue")->entries();
        ASSERT_EQ(queued.size(), 1u);
        EXPECT_EQ(queued[0].second.as<SyncAction>()->id, "1_queued");
        // Lets a read left hanging finish while its store is still in scope, before the real clock
        // returns. In the failing round nothing hangs.
        m_keyring->setHangReads(false);
        m_keyring->releaseHung();
        FakeClock::uninstall();
    }
}

// The key's read sent ahead of the file's opening is the one the boxes use, and its time limit counts from the
// boxes' await: a keyring that answers while the store file is checked keeps its key and the cached records.
TEST_F(LocalStoreTest, AKeyReadSentAheadIsTheOneTheBoxesAwaitAndItsLimitStartsThere) {
    {
        auto store = openStore();
        QCoro::waitFor(store->openSecureBoxes());
        store->box("emr_offline_cache")->put(QString("patients"), json::array({1, 2}));
    }
    const QString key = *m_keyring->value(kKeyEntry);
    // Forgets the first store's calls, so the single read expected at the end belongs to the
    // second store.
    m_keyring->clearCalls();
    // A fake clock ends every wait at once: a limit running before the await would expire while the read hangs.
    const auto clock = FakeClock::install();
    m_keyring->setHangReads(true);

    LocalStore store(m_dir.path());
    store.readKeyAhead();
    QCoro::waitFor(store.init());
    registerSyncRecordAdapters(store);
    store.openBox("sync_queue");
    EXPECT_TRUE(clock->waits().empty());
    m_keyring->setHangReads(false);
    // The answer arrives after init and before the boxes are awaited. If the limit had started in
    // readKeyAhead, a wait would already show in the check above.
    m_keyring->releaseHung();
    QCoro::waitFor(store.openSecureBoxes());

    // A list with one element also rules out a second read by openSecureBoxes.
    EXPECT_EQ(m_keyring->keysOf(InMemorySecureStorage::Op::read), std::vector<QString>{kKeyEntry});
    EXPECT_TRUE(m_keyring->keysOf(InMemorySecureStorage::Op::write).empty());
    EXPECT_EQ(m_keyring->value(kKeyEntry), key);
    const auto patients = store.box("emr_offline_cache")->get(QString("patients"));
    ASSERT_TRUE(patients);
    EXPECT_EQ(patients->plain(), json::array({1, 2}));
}

TEST_F(LocalStoreTest, TheQueueIsReadableWithoutTheKeyAndTheCacheIsNot) {
    {
        auto store = openStore();
        QCoro::waitFor(store->openSecureBoxes());
        store->box("sync_queue")->add(StoreValue::record(action("42_queue-marker")));
        store->box("emr_offline_cache")->put(QString("patients"), json("cache-marker-Huda"));
    }
    const QByteArray onDisk = fileBytes();
    // Finding the queue's marker in plain text shows that the search works on these bytes, which
    // gives the missing cache marker below its meaning.
    EXPECT_TRUE(onDisk.contains("queue-marker"));
    EXPECT_FALSE(onDisk.contains("cache-marker-Huda"));

    // From here on no keyring is installed, so whatever still opens does so without the key.
    SecureStorage::install(nullptr);
    {
        // A process that forgot its adapters cannot read the actions, and must not drop them for that.
        LocalStore bare(m_dir.path());
        QCoro::waitFor(bare.init());
        EXPECT_THROW(bare.openBox("sync_queue")->entries(), UnknownRecordType);
    }
    auto store = openStore();
    const auto queued = store->box("sync_queue")->entries();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].second.as<SyncAction>()->id, "42_queue-marker");
    // Opening the cache without its cipher would mix plain values into it.
    EXPECT_THROW(store->openBox("emr_offline_cache"), LocalStoreError);
}

TEST_F(LocalStoreTest, AValueThatFailsItsTagIsDroppedAloneAndReported) {
    const struct {
        const char* name;
        const char* sql;
    } cases[] = {
        // A byte of the ciphertext is zero one time in 256: it is set to a value other than its own.
        {"altered byte",
         "UPDATE entries SET value = CAST(substr(value, 1, 20) || "
         "CASE substr(value, 21, 1) WHEN x'00' THEN x'01' ELSE x'00' END || substr(value, 22) AS BLOB) "
         "WHERE box = 'emr_offline_cache' AND key = 'patients'"},
        {"value moved from another key",
         "UPDATE entries SET value = (SELECT value FROM entries WHERE "
         "box = 'emr_offline_cache' AND key = 'archive') WHERE "
         "box = 'emr_offline_cache' AND key = 'patients'"},
    };
    // Both rounds share the test's folder and keyring, which is why the cache is cleared before it
    // is filled again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            auto store = openStore();
            QCoro::waitFor(store->openSecureBoxes());
            const auto cache = store->box("emr_offline_cache");
            cache->clear();
            cache->put(QString("patients"), json::array({{{"id", 1}, {"name", "Ahmed Saleh"}}}));
            cache->put(QString("appointments"), json::array({"today"}));
            cache->put(QString("archive"), json("older records"));
        }
        // In the first case bytes 1 to 20 and 22 onward stay and only byte 21 changes, so the
        // length is the same; the cast is needed because || yields text. In the second case the
        // value is intact but sits under the wrong key.
        rawSql(c.sql);
        LogCapture log;
        auto store = openStore();
        QCoro::waitFor(store->openSecureBoxes());
        const auto cache = store->box("emr_offline_cache");
        EXPECT_FALSE(cache->get(QString("patients")));
        EXPECT_EQ(log.eventsAt(LogLevel::error).size(), 1u);
        EXPECT_FALSE(cache->contains(QString("patients")));
        ASSERT_TRUE(cache->get(QString("appointments")));
        EXPECT_EQ(cache->get(QString("appointments"))->plain(), json::array({"today"}));
        // Three values went in and one was dropped, so "appointments" and "archive" remain.
        EXPECT_EQ(cache->entries().size(), 2u);
    }
}

TEST_F(LocalStoreTest, AKeyEntryThatIsNoKeyFailsAndLeavesTheBoxesClosed) {
    // The first text isn't base64. The second decodes cleanly, but to 16 bytes where a key has 32.
    for (const QString& text : {QString("not base64 at all!"), QString(QByteArray(16, 'k').toBase64())}) {
        SCOPED_TRACE(text.toStdString());
        m_keyring->set(kKeyEntry, text);
        auto store = openStore();
        EXPECT_TRUE(failsWithStoreError(store->openSecureBoxes()));
        EXPECT_FALSE(store->secureBoxesOpened());
        EXPECT_FALSE(store->isBoxOpen("emr_offline_cache"));
        // Unlike a keyring that can't be read, a readable entry with a wrong value is left as it
        // was and not replaced.
        EXPECT_EQ(m_keyring->value(kKeyEntry), text);
    }
}

TEST_F(LocalStoreTest, AssignedKeysIncreaseAndAreNotReused) {
    {
        auto store = openStore();
        const auto queue = store->box("sync_queue");
        EXPECT_EQ(queue->add(json("a")), 0);
        EXPECT_EQ(queue->add(json("b")), 1);
        EXPECT_EQ(queue->add(json("c")), 2);
        // The qint64 makes this an integer key. The result tells whether the key was there: true
        // the first time, false once it is gone.
        EXPECT_TRUE(queue->remove(qint64(2)));
        EXPECT_FALSE(queue->remove(qint64(2)));
    }
    auto store = openStore();
    const auto queue = store->box("sync_queue");
    // Keys 0 and 1 are left, so counting on from the highest stored key would give 2 again.
    // Getting 3 after a reopen shows that the next key is remembered in the file.
    EXPECT_EQ(queue->add(json("d")), 3);
    std::vector<json> values;
    for (const auto& [key, value] : queue->entries()) values.push_back(value.plain());
    EXPECT_EQ(values, (std::vector<json>{"a", "b", "d"}));
}

}  // namespace

namespace {

// A store written before values carried checksums opens as it is: its rows read unchecked, new rows get one.
TEST_F(LocalStoreTest, AStoreFromBeforeChecksumsOpensWithItsQueue) {
    // The temporary store is destroyed at the end of this statement, so the file is closed before
    // its table is altered.
    openStore()->box("sync_queue")->add(StoreValue::record(action("1_before")));
    // Turns the file into the older layout by dropping the checksum column and setting the schema
    // version back to 1.
    rawSql("ALTER TABLE entries DROP COLUMN crc; PRAGMA user_version=1;");

    auto store = openStore();
    EXPECT_TRUE(QDir(m_dir.path()).entryList({"*.unreadable-*"}).isEmpty());
    const auto queue = store->box("sync_queue");
    queue->add(StoreValue::record(action("2_after")));
    std::vector<QString> ids;
    // Reads a row without a checksum and a row added after the reopen in one pass, in the order
    // they were queued.
    for (const auto& [key, value] : queue->entries()) ids.push_back(value.as<SyncAction>()->id);
    EXPECT_EQ(ids, (std::vector<QString>{"1_before", "2_after"}));
    EXPECT_EQ(store->integrityCheck(), QStringList{"ok"});
}

}  // namespace
