#include "core/offline/sync_record_adapters.h"
#include "core/storage/local_store.h"
#include "core/storage/store_files.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace {

using json = nlohmann::ordered_json;
using Rows = std::map<qint64, QByteArray>;

std::vector<qint64> keysOf(const Rows& rows) {
    std::vector<qint64> keys;
    for (const auto& [key, value] : rows) keys.push_back(key);
    return keys;
}

constexpr int kActions = 60;
constexpr int kPageSize = 4096;

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The stored bytes of the queue's rows, as SQLite itself reads them one key at a time: a key whose leaf page is
// damaged or gone fails its lookup and is left out. A carry-over must bring at least these.
Rows rowsSqliteCanRead(const QString& path) {
    Rows rows;
    sqlite3* db = nullptr;
    const QByteArray uri = "file:" + path.toUtf8() + "?immutable=1";
    if (sqlite3_open_v2(uri, &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        // Lets SQLite read a file shorter than its header says.
        sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE box = 'sync_queue' AND key = ?1", -1, &stmt,
                               nullptr) == SQLITE_OK) {
            for (qint64 key = 0; key < kActions; ++key) {
                sqlite3_bind_int64(stmt, 1, key);
                if (sqlite3_step(stmt) == SQLITE_ROW) {
                    rows[key] = QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, 0)),
                                           sqlite3_column_bytes(stmt, 0));
                }
                sqlite3_reset(stmt);
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return rows;
}

// The queue's rows in a store file that opens, straight from SQLite.
Rows queueRows(const QString& path) {
    Rows rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.toUtf8(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, value FROM entries WHERE box = 'sync_queue'", -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        rows[sqlite3_column_int64(stmt, 0)] =
            QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, 1)), sqlite3_column_bytes(stmt, 1));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

// Leaf pages of the entries tree (index leaves: the table has no rowid), by page number.
std::vector<int> indexLeafPages(const QByteArray& file) {
    std::vector<int> pages;
    for (int n = 2; n * kPageSize <= file.size(); ++n) {
        if (quint8(file[(n - 1) * kPageSize]) == 0x0A) pages.push_back(n);
    }
    return pages;
}

// The store files set aside in the folder, without their WALs; nothing half-done is left beside them.
QStringList setAsideFiles(const QString& folder) {
    QStringList files;
    for (const QString& name : QDir(folder).entryList({LocalStore::fileName() + ".unreadable-*"})) {
        EXPECT_FALSE(name.contains(".carry")) << name.toStdString();
        if (!name.endsWith("-wal")) files << name;
    }
    return files;
}

// The cells of a b-tree page: their offsets, from the pointer array after the page header.
std::vector<int> cellOffsets(const QByteArray& file, int page, int headerSize) {
    const int at = (page - 1) * kPageSize;
    const int count = (quint8(file[at + 3]) << 8) | quint8(file[at + 4]);
    std::vector<int> offsets;
    for (int i = 0; i < count; ++i) {
        const int pointer = at + headerSize + 2 * i;
        offsets.push_back((quint8(file[pointer]) << 8) | quint8(file[pointer + 1]));
    }
    return offsets;
}

QCoro::Task<QString> failureText(QCoro::Task<void> task) {
    QString text;
    try {
        co_await std::move(task);
    } catch (const LocalStoreError& error) {
        text = QString::fromUtf8(error.what());
    }
    co_return text;
}

// What a store operation failed with (empty when it did not); waitFor alone never returns from a task that throws.
QString failureOf(QCoro::Task<void> task) {
    const QString text = QCoro::waitFor(failureText(std::move(task)));
    EXPECT_FALSE(text.isEmpty()) << "it did not fail";
    return text;
}

class DamagedStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        SecureStorage::install(std::make_shared<InMemorySecureStorage>());
    }
    void TearDown() override { SecureStorage::install(nullptr); }

    QString folder(const QString& name) {
        const QString path = QDir(m_dir.path()).filePath(name);
        QDir().mkpath(path);
        return path;
    }

    // A real store: queued actions, an encrypted cache and a set-aside action; left open when asked, so that
    // its last transactions are still in the WAL.
    std::unique_ptr<LocalStore> writeStore(const QString& at) {
        auto store = std::make_unique<LocalStore>(at);
        QCoro::waitFor(store->init());
        registerSyncRecordAdapters(*store);
        const auto queue = store->openBox("sync_queue");
        QCoro::waitFor(store->openSecureBoxes());
        for (int i = 0; i < kActions; ++i) {
            SyncAction action;
            action.id = QString("%1_queued").arg(i);
            action.endpoint = "leads/";
            action.payload = QString::fromStdString(
                json{{"_is_multipart", false}, {"data", {{"facility_name", "Clinic " + std::to_string(i)},
                                                         {"notes", std::string(300 + i * 7, 'n')}}}}
                    .dump());
            action.createdAt = QDateTime::fromSecsSinceEpoch(1714550400 + i);
            queue->add(StoreValue::record(action));
        }
        store->box("emr_offline_cache")->put(QString("patients"), json::array({{{"id", 7}, {"name", "Huda"}}}));
        SyncAction aside;
        aside.id = "7_set_aside";
        aside.endpoint = "leads/";
        aside.payload = "{\"cut";
        store->openBox("sync_set_aside")->add(StoreValue::record(aside));
        return store;
    }

    // A store whose first rows were deleted (confirmed) in transactions still in the WAL, copied as a crash
    // would leave it, its main file damaged; gives the folder of the copy.
    QString writeWithDeletionsInTheWal(const QString& name, int confirmedRows,
                                       const std::function<QByteArray(QByteArray)>& damage) {
        const QString live = folder("live-" + name);
        const QString damaged = folder("damaged-" + name);
        const QString liveFile = QDir(live).filePath(LocalStore::fileName());
        const QString damagedFile = QDir(damaged).filePath(LocalStore::fileName());
        writeStore(live).reset();
        LocalStore reopened(live);
        QCoro::waitFor(reopened.init());
        const auto queue = reopened.openBox("sync_queue");
        std::vector<BoxKey> confirmed;
        for (qint64 key = 0; key < confirmedRows; ++key) confirmed.emplace_back(key);
        EXPECT_EQ(queue->removeAll(confirmed), confirmedRows);
        EXPECT_GT(readAll(liveFile + "-wal").size(), 0);
        writeAll(damagedFile, damage(readAll(liveFile)));
        writeAll(damagedFile + "-wal", readAll(liveFile + "-wal"));
        return damaged;
    }

    // Opens a store on the damaged file as start-up does, and gives its queue's rows.
    Rows openDamaged(const QString& at, LogCapture& log, LocalStore::CarryOver* carried) {
        LocalStore store(at);
        QCoro::waitFor(store.init());
        EXPECT_TRUE(store.lastCarryOver());
        if (store.lastCarryOver()) *carried = *store.lastCarryOver();
        EXPECT_EQ(setAsideFiles(at).size(), 1);
        EXPECT_EQ(store.integrityCheck(), QStringList{"ok"});
        // The carried rows read as actions, and new ones go under keys above theirs.
        registerSyncRecordAdapters(store);
        const auto queue = store.openBox("sync_queue");
        EXPECT_EQ(queue->count() + store.openBox("sync_set_aside")->count(), carried->carriedRows);
        qint64 highest = -1;
        for (const auto& [key, value] : queue->entries()) {
            EXPECT_TRUE(value.as<SyncAction>());
            highest = std::max(highest, std::get<qint64>(key));
        }
        const qint64 next = queue->add(json("new"));
        EXPECT_GT(next, highest);
        queue->remove(next);
        const int errors = int(log.eventsAt(LogLevel::error).size());
        EXPECT_GE(errors, 1);
        store.close();
        return queueRows(QDir(at).filePath(LocalStore::fileName()));
    }

    QTemporaryDir m_dir;
};

// A damaged file is set aside, and every queued row SQLite could still read in it is carried into the new
// store unchanged, and nothing that was not in the file; the report says how many came over.
TEST_F(DamagedStoreTest, TheReadableQueueRowsOfADamagedFileAreCarriedOver) {
    const struct {
        const char* name;
        std::function<QByteArray(QByteArray)> damage;
        // The page-size field names no page size: SQLite opens nothing, yet every page is sound.
        bool everyRowReadable;
    } cases[] = {
        {"flipped type byte of a leaf page",
         [](QByteArray bytes) {
             const std::vector<int> leaves = indexLeafPages(bytes);
             bytes[(leaves[leaves.size() / 2] - 1) * kPageSize] ^= char(0xF0);
             return bytes;
         },
         false},
        {"flipped cell count of a leaf page",
         [](QByteArray bytes) {
             const std::vector<int> leaves = indexLeafPages(bytes);
             bytes[(leaves[1] - 1) * kPageSize + 3] ^= char(0x40);
             return bytes;
         },
         false},
        {"flipped page size in the file header",
         [](QByteArray bytes) {
             bytes[16] ^= char(0x01);
             return bytes;
         },
         true},
        {"last three pages cut off", [](QByteArray bytes) { return bytes.left(bytes.size() - 3 * kPageSize); }, false},
        // The file ends inside its last page, a leaf, and a cell on it names that same page as its overflow:
        // following the chain asks for the cut page again while cells after this one are still to be read.
        {"overflow chain naming its own cut page",
         [](QByteArray bytes) {
             const int leaf = indexLeafPages(bytes).back();
             const std::vector<int> cells = cellOffsets(bytes, leaf, 8);
             const auto first =
                 std::find_if(cells.begin(), cells.end() - 1, [](int at) { return at + 496 < kPageSize - 1; });
             EXPECT_NE(first, cells.end() - 1);
             const int cell = (leaf - 1) * kPageSize + *first;
             // A payload of 8674 bytes keeps 490 on the page and needs two overflow pages; the first is the leaf.
             bytes[cell] = char(0xC3);
             bytes[cell + 1] = char(0x62);
             const int pointer = cell + 2 + 490;
             for (int i = 0; i < 4; ++i) bytes[pointer + i] = char((leaf >> (8 * (3 - i))) & 0xFF);
             return bytes.left(leaf * kPageSize - 1);
         },
         false},
        {"cut inside a page", [](QByteArray bytes) { return bytes.left(bytes.size() * 2 / 3 + 100); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString sound = folder(QString("sound-%1").arg(c.name));
        writeStore(sound).reset();
        const QString soundFile = QDir(sound).filePath(LocalStore::fileName());
        ASSERT_FALSE(QFile::exists(soundFile + "-wal"));
        const Rows original = queueRows(soundFile);
        ASSERT_EQ(original.size(), std::size_t(kActions));

        const QString damaged = folder(QString("damaged-%1").arg(c.name));
        const QString damagedFile = QDir(damaged).filePath(LocalStore::fileName());
        writeAll(damagedFile, c.damage(readAll(soundFile)));
        const Rows readable = c.everyRowReadable ? original : rowsSqliteCanRead(damagedFile);
        if (!c.everyRowReadable) {
            ASSERT_GT(readable.size(), 0u);
            ASSERT_LT(readable.size(), original.size());
        }

        LogCapture log;
        LocalStore::CarryOver carried;
        const Rows survived = openDamaged(damaged, log, &carried);

        for (const auto& [key, value] : readable) EXPECT_EQ(survived.count(key), 1u) << "lost key " << key;
        for (const auto& [key, value] : survived) {
            ASSERT_EQ(original.count(key), 1u) << "made-up key " << key;
            EXPECT_TRUE(original.at(key) == value) << "changed key " << key;
        }
        if (c.everyRowReadable) {
            EXPECT_EQ(keysOf(survived), keysOf(original));
        }
        // The set-aside action comes over too (when its page is readable); the encrypted cache does not.
        EXPECT_GE(carried.carriedRows, int(survived.size()));
        EXPECT_LE(carried.carriedRows, int(survived.size()) + 1);
        if (c.everyRowReadable) {
            EXPECT_EQ(carried.carriedRows, kActions + 1);
        }
        if (!c.everyRowReadable) {
            EXPECT_GT(carried.unreadableRows + carried.damagedPages, 0);
        }
        EXPECT_TRUE(log.contains(QString("%1 queued rows were carried into it and %2 damaged entries could not be read")
                                     .arg(carried.carriedRows)
                                     .arg(carried.unreadableRows)))
            << log.lines().join("\n").toStdString();
    }
}

// Rows deleted in the WAL (actions the server confirmed) stay deleted, though the main file still holds them,
// whatever the damage to the main file.
TEST_F(DamagedStoreTest, RowsDeletedInTheWalDoNotComeBack) {
    const struct {
        const char* name;
        std::function<QByteArray(QByteArray)> damage;
    } cases[] = {
        {"flipped type byte of the last leaf page",
         [](QByteArray bytes) {
             bytes[(indexLeafPages(bytes).back() - 1) * kPageSize] ^= char(0xF0);
             return bytes;
         }},
        // And a page size that is valid but wrong; the WAL's own header, which its checksum guards, says 4096.
        {"and a header naming 8192-byte pages",
         [](QByteArray bytes) {
             bytes[(indexLeafPages(bytes).back() - 1) * kPageSize] ^= char(0xF0);
             bytes[16] = char(0x20);
             bytes[17] = char(0x00);
             return bytes;
         }},
    };
    // Few enough that the deletion frees no page: page 1, with the header, is then not in the WAL.
    constexpr int kConfirmed = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString damaged = writeWithDeletionsInTheWal(c.name, kConfirmed, c.damage);
        LogCapture log;
        LocalStore::CarryOver carried;
        const Rows survived = openDamaged(damaged, log, &carried);
        ASSERT_FALSE(survived.empty());
        for (qint64 key = 0; key < kConfirmed; ++key) EXPECT_EQ(survived.count(key), 0u) << key;
        EXPECT_EQ(survived.begin()->first, kConfirmed);
    }
}

// When the damaged file or its WAL cannot be moved aside, nothing is deleted: the file stays where it was with
// its WAL, and the next start finishes the swap from the rows already carried, deletions in the WAL honoured.
TEST_F(DamagedStoreTest, AFileThatCannotBeMovedAsideKeepsItsWalAndTheNextStartFinishes) {
    const struct {
        const char* name;
        // The move that fails, by the end of the name it moves.
        const char* failing;
    } cases[] = {
        {"its WAL cannot move", ".sqlite3-wal"},
        {"it cannot move after its WAL did", ".sqlite3"},
    };
    constexpr int kConfirmed = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString at = writeWithDeletionsInTheWal(c.name, kConfirmed, [](QByteArray bytes) {
            bytes[(indexLeafPages(bytes).back() - 1) * kPageSize] ^= char(0xF0);
            return bytes;
        });
        const QString file = QDir(at).filePath(LocalStore::fileName());
        const QByteArray main = readAll(file);
        const QByteArray wal = readAll(file + "-wal");
        int notCarried = 0;
        StoreFiles::setGateForTesting([&](const char* step, const QString& path) {
            return !(QByteArray(step) == "move" && path.endsWith(c.failing));
        });
        {
            LocalStore store(at);
            EXPECT_TRUE(failureOf(store.init()).contains("was left where it is"));
            EXPECT_FALSE(store.isInitialised());
            ASSERT_TRUE(store.lastCarryOver());
            EXPECT_TRUE(store.lastCarryOver()->leftInPlace);
            notCarried = store.lastCarryOver()->notCarriedRows;
            EXPECT_GT(notCarried, kActions / 2);
            // A later init in the same process fails the same way without trying again.
            EXPECT_TRUE(failureOf(store.init()).contains("was left where it is"));
        }
        StoreFiles::setGateForTesting(nullptr);
        EXPECT_TRUE(readAll(file) == main);
        const QStringList asideWal = QDir(at).entryList({LocalStore::fileName() + ".unreadable-*-wal"});
        EXPECT_TRUE(readAll(asideWal.isEmpty() ? file + "-wal" : QDir(at).filePath(asideWal[0])) == wal);

        LogCapture log;
        LocalStore next(at);
        QCoro::waitFor(next.init());
        EXPECT_TRUE(log.contains("cut short before, was finished"));
        EXPECT_EQ(next.integrityCheck(), QStringList{"ok"});
        const QStringList aside = setAsideFiles(at);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(readAll(QDir(at).filePath(aside[0])) == main);
        EXPECT_TRUE(readAll(QDir(at).filePath(aside[0] + "-wal")) == wal);
        EXPECT_FALSE(QFile::exists(file + "-wal") && readAll(file + "-wal") == wal);
        registerSyncRecordAdapters(next);
        EXPECT_EQ(next.openBox("sync_queue")->count() + next.openBox("sync_set_aside")->count(), notCarried);
        next.close();
        const Rows rows = queueRows(file);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.begin()->first, kConfirmed);
    }
}

// A sound store of a newer format stays as it is, settings and cache with it; the failure says why.
TEST_F(DamagedStoreTest, ASoundStoreOfANewerFormatIsLeftAsItIs) {
    const QString at = folder("newer");
    writeStore(at).reset();
    const QString file = QDir(at).filePath(LocalStore::fileName());
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.toUtf8(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version=3", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    const QByteArray before = readAll(file);
    const QStringList files = QDir(at).entryList(QDir::Files);

    LogCapture log;
    LocalStore store(at);
    EXPECT_TRUE(failureOf(store.init()).contains("written by a newer version of the app (format 3"));
    EXPECT_FALSE(store.isInitialised());
    EXPECT_FALSE(store.lastCarryOver());
    EXPECT_TRUE(failureOf(store.init()).contains("newer version"));
    store.close();
    EXPECT_TRUE(readAll(file) == before);
    EXPECT_EQ(QDir(at).entryList(QDir::Files), files);
}

// SQLite stops reading a WAL at its first damaged frame and opens the store without the commits after it. When
// sound commits follow (not a torn tail), the start says so, with what they held, and keeps the WAL as it was.
TEST_F(DamagedStoreTest, SoundCommitsAfterADamagedWalFrameAreReported) {
    constexpr int kLater = 20;
    constexpr int kFrame = 24 + kPageSize;
    const struct {
        const char* name;
        std::function<QByteArray(QByteArray)> damage;
        bool reported;
    } cases[] = {
        {"a flipped byte in a frame in the middle",
         [](QByteArray wal) {
             const int frames = int((wal.size() - 32) / kFrame);
             wal[32 + (frames / 2) * kFrame + 24 + 100] ^= char(0x01);
             return wal;
         },
         true},
        {"a torn last frame", [](QByteArray wal) { return wal.left(wal.size() - kPageSize / 2); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString live = folder(QString("live-%1").arg(c.name));
        const QString at = folder(QString("copy-%1").arg(c.name));
        const QString liveFile = QDir(live).filePath(LocalStore::fileName());
        const QString file = QDir(at).filePath(LocalStore::fileName());
        writeStore(live).reset();
        {
            LocalStore reopened(live);
            QCoro::waitFor(reopened.init());
            registerSyncRecordAdapters(reopened);
            const auto queue = reopened.openBox("sync_queue");
            for (int i = 0; i < kLater; ++i) queue->add(json{{"later", i}, {"notes", std::string(200, 'l')}});
            writeAll(file, readAll(liveFile));
            writeAll(file + "-wal", c.damage(readAll(liveFile + "-wal")));
        }
        const QByteArray wal = readAll(file + "-wal");

        LogCapture log;
        LocalStore store(at);
        QCoro::waitFor(store.init());
        EXPECT_FALSE(store.lastCarryOver());
        EXPECT_EQ(store.integrityCheck(), QStringList{"ok"});
        const int lost = kActions + kLater - store.openBox("sync_queue")->count();
        EXPECT_EQ(bool(store.lastJournalDamage()), c.reported);
        EXPECT_EQ(log.contains("WAL is damaged at frame"), c.reported);
        if (!c.reported) continue;
        ASSERT_GT(lost, 1);
        const LocalStore::JournalDamage& damage = *store.lastJournalDamage();
        EXPECT_GT(damage.damagedFrame, 1);
        EXPECT_GT(damage.skippedFrames, 1);
        EXPECT_GT(damage.skippedCommits, 0);
        EXPECT_GE(damage.rowsLost, 1);
        EXPECT_LE(damage.rowsLost, lost);
        EXPECT_EQ(damage.rowsBack, 0);
        EXPECT_TRUE(readAll(damage.keptAs) == wal);
        EXPECT_TRUE(log.contains(QString("at least %1 queued rows written in them are lost").arg(damage.rowsLost)))
            << log.lines().join("\n").toStdString();
    }
}

}  // namespace
