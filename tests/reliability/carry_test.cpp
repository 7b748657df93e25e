/*
 * Damages a store file holding a queue of 1001 actions and checks that carrying its rows into a
 * new store neither loses nor doubles one. One test lets a child process do the carry and has it
 * killed at chosen steps; the other runs the carry in this process with too little room to write.
 * Both write the fixture's bytes into a folder of their own and finish by opening that folder as
 * the next start would. The fixture inserts its rows with plain SQLite, so it must keep to the
 * tables, key counter and checksums that LocalStore expects.
 */
#include "core/offline/sync_record_adapters.h"
#include "core/storage/local_store.h"
#include "core/storage/value_checksum.h"
#include "tests/reliability/child_process.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <sys/mount.h>
#include <sys/resource.h>

#include <csignal>
#include <map>

namespace {

// Keys run from 0 to 1000, so the literal next_key of 1001 in the fixture has to change together
// with this number.
constexpr int kActions = 1001;

QString idOf(int i) { return QString("carried-%1").arg(i); }

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT returns from this helper only; the test that called it is marked failed but goes
// on.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The bytes of a store file holding a large queue whose header names no page size: SQLite refuses it, and every
// row in it can be carried.
QByteArray damagedStoreWithALargeQueue(const QString& folder) {
    LocalStore store(folder);
    QCoro::waitFor(store.init());
    registerSyncRecordAdapters(store);
    // Opening the box once lets the store make its tables and the row in boxes, which the UPDATE
    // further down relies on.
    store.openBox("sync_queue");
    store.close();
    const QString path = QDir(folder).filePath(LocalStore::fileName());
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.toUtf8(), &db), SQLITE_OK);
    // One transaction around all the inserts, so that SQLite does not commit 1001 times.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO entries (box, key, value, crc) VALUES ('sync_queue', ?1, ?2, ?3)", -1, &insert,
                       nullptr);
    for (int i = 0; i < kActions; ++i) {
        SyncAction action;
        action.id = idOf(i);
        action.endpoint = "leads/";
        action.payload = QString(R"({"_is_multipart":false,"data":{"n":%1,"notes":"queued offline"}})").arg(i);
        action.createdAt = QDateTime::fromSecsSinceEpoch(1714550400 + i);
        const QByteArray bytes = store.adapters().encode(StoreValue::record(action));
        sqlite3_bind_int64(insert, 1, i);
        // SQLITE_TRANSIENT makes SQLite take its own copy: the binding outlasts this turn of the
        // loop, and bytes does not.
        sqlite3_bind_blob(insert, 2, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 3, qint64(valueChecksum(bytes)));
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "UPDATE boxes SET next_key = 1001 WHERE name = 'sync_queue'", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // Read only after the connection is closed: in WAL mode rows can sit in the -wal file until
    // the last close moves them into the main file, and only the main file is read here.
    QByteArray bytes = readAll(path);
    // The SQLite header keeps the page size as two big-endian bytes from offset 16. A size of
    // 4096, 0x1000, would become 0x1100, which is 4352 and no power of two.
    bytes[16] = char(bytes[16] ^ 0x01);
    QFile::remove(path);
    return bytes;
}

// The next start: the store opens, and its queue holds every action once.
void expectEveryActionOnce(const QString& folder) {
    LocalStore store(folder);
    QCoro::waitFor(store.init());
    ASSERT_TRUE(store.isInitialised());
    EXPECT_EQ(store.integrityCheck(), QStringList{"ok"});
    registerSyncRecordAdapters(store);
    std::map<QString, int> seen;
    for (const auto& [key, value] : store.openBox("sync_queue")->entries()) ++seen[value.as<SyncAction>()->id];
    // Compared before the loop below, whose seen[...] adds an entry of 0 for each missing id and
    // would change the size.
    EXPECT_EQ(seen.size(), std::size_t(kActions));
    int wrong = 0;
    // Counts missing and repeated ids alike. With one action lost and another doubled the queue
    // still has 1001 rows, but wrong is 2.
    for (int i = 0; i < kActions; ++i) wrong += seen[idOf(i)] != 1;
    EXPECT_EQ(wrong, 0);
    QStringList aside;
    for (const QString& name : QDir(folder).entryList({LocalStore::fileName() + ".*"})) {
        EXPECT_FALSE(name.contains(".carry")) << name.toStdString();
        // The damaged file must have been set aside under exactly one name; a -wal file beside it
        // does not count as a second.
        if (name.contains(".unreadable-") && !name.endsWith("-wal")) aside << name;
    }
    EXPECT_EQ(aside.size(), 1);
}

// Turns the exception of a failed task into its text, since awaiting the task throws it again
// here. An empty text means the task succeeded.
QCoro::Task<QString> failureText(QCoro::Task<void> task) {
    QString text;
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        text = QString::fromUtf8(error.what());
    }
    co_return text;
}

// A process killed at any step of carrying a large queue out of a damaged store loses no action and doubles
// none: the next start finishes the carry, or makes it again from the damaged file, which is still in place.
TEST(StoreCarry, AKillAtAnyStepOfTheCarryLosesNoAction) {
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QByteArray damaged = damagedStoreWithALargeQueue(base.filePath("fixture"));

    // Runs one carry in a child over a new copy of the damaged file. The result is empty if the
    // child crashed or was killed, -1 if it ended without reporting its steps, and otherwise the
    // number of steps.
    const auto runChild = [&](const QString& folder, std::optional<int> killAt) {
        QDir().mkpath(folder);
        writeAll(QDir(folder).filePath(LocalStore::fileName()), damaged);
        QProcessEnvironment env;
        env.insert("TRELLON_CHILD_STORE_DIR", folder);
        if (killAt) env.insert("TRELLON_CHILD_KILL_AT", QString::number(*killAt));
        QProcess child;
        startChild(child, "carry", env);
        EXPECT_TRUE(child.waitForFinished(120000));
        return child.exitStatus() == QProcess::CrashExit ? std::optional<int>() : std::optional<int>([&] {
            const QStringList steps = linesWith(child.readAllStandardOutput(), "STEPS ");
            return steps.isEmpty() ? -1 : steps[0].toInt();
        }());
    };
    // A run without a kill measures how many steps there are, which sets the range of the loop
    // below.
    const std::optional<int> steps = runChild(base.filePath("whole"), std::nullopt);
    ASSERT_TRUE(steps);
    // Twenty stretches of rows and the file steps around them.
    ASSERT_GT(*steps, 24);
    expectEveryActionOnce(base.filePath("whole"));
    // Every file step, and a seeded choice of the stretches of rows.
    QRandomGenerator random(20261216);
    for (int at = 0; at < *steps; ++at) {
        // The first two and the last ten steps are always tried, and each one between is skipped
        // with a chance of one in three. With 40 steps, 0, 1 and 30 to 39 always run. The fixed
        // seed repeats the choice as long as the step count stays the same.
        if (at > 1 && at < *steps - 10 && random.bounded(3) == 0) continue;
        SCOPED_TRACE(at);
        const QString folder = base.filePath(QString("killed-%1").arg(at));
        EXPECT_FALSE(runChild(folder, at)) << "the child was not killed";
        expectEveryActionOnce(folder);
        QDir(folder).removeRecursively();
    }
}

// A disk without room for the carry: the damaged file stays where it was, untouched, the failure says how many
// rows were not carried, and once there is room the next start carries every one.
TEST(StoreCarry, ADiskWithoutRoomLeavesTheDamagedFileInPlace) {
    const struct {
        const char* name;
        bool tmpfs;
    } cases[] = {
        {"small tmpfs", true},
        {"file size limit", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir base;
        ASSERT_TRUE(base.isValid());
        const QByteArray damaged = damagedStoreWithALargeQueue(base.filePath("fixture"));
        const QString folder = base.filePath("disk");
        QDir().mkpath(folder);
        const QByteArray where = folder.toUtf8();
        // Mounted before the damaged file is written, because a mount hides what the folder
        // already holds.
        if (c.tmpfs && ::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=8m") != 0) {
            std::printf("[ SKIPPED  ] %s: this process may not mount a tmpfs\n", c.name);
            continue;
        }
        const QString file = QDir(folder).filePath(LocalStore::fileName());
        writeAll(file, damaged);
        const QString filler = QDir(folder).filePath("filler");
        rlimit old{};
        if (c.tmpfs) {
            // Leaves room to open the damaged file, and far less than the carry needs.
            QFile fill(filler);
            ASSERT_TRUE(fill.open(QIODevice::WriteOnly));
            // Fills all but 160 KiB of what the damaged file leaves free. If that file took 512
            // KiB, the filler would be 7520 of the 8192 KiB.
            ASSERT_TRUE(fill.write(QByteArray(8 * 1024 * 1024 - damaged.size() - 160 * 1024, 'f')) > 0);
        } else {
            ::signal(SIGXFSZ, SIG_IGN);
            ::getrlimit(RLIMIT_FSIZE, &old);
            rlimit limited = old;
            // Only the soft limit goes down, so the process may raise it again afterwards. As
            // SIGXFSZ is ignored, a write past 256 KiB fails with an error instead of ending the
            // test program.
            limited.rlim_cur = 256 * 1024;
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        }
        {
            LocalStore store(folder);
            const QString failure = QCoro::waitFor(failureText(store.init()));
            EXPECT_TRUE(failure.contains(QString("was left where it is: its %1 readable queued rows could not be "
                                                 "carried into a new store").arg(kActions)))
                << failure.toStdString();
            EXPECT_TRUE(failure.contains(QString("so %1 were not carried and none is lost").arg(kActions)));
            EXPECT_FALSE(store.isInitialised());
            ASSERT_TRUE(store.lastCarryOver());
            EXPECT_TRUE(store.lastCarryOver()->leftInPlace);
            EXPECT_EQ(store.lastCarryOver()->notCarriedRows, kActions);
            EXPECT_EQ(store.lastCarryOver()->carriedRows, 0);
        }
        if (c.tmpfs) {
            // The filler has to go before the folder is listed below, where only the store file
            // and its -shm and -wal are accepted.
            QFile::remove(filler);
        } else {
            ::setrlimit(RLIMIT_FSIZE, &old);
        }
        EXPECT_TRUE(readAll(file) == damaged);
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            EXPECT_TRUE(name == LocalStore::fileName() || name.endsWith("-shm") || name.endsWith("-wal"))
                << name.toStdString();

        expectEveryActionOnce(folder);
        // Unmounted before base goes out of scope, since a folder that is still a mount point
        // cannot be removed.
        if (c.tmpfs) ::umount2(where.constData(), MNT_DETACH);
    }
}

}  // namespace
