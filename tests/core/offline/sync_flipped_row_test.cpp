#include "tests/core/offline/offline_fixture.h"

#include <QFile>

#include <functional>

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// One byte of the queue's row under key 20 flipped in the closed file, where it decides where the row is found
// (its box name or its key) or what it is (its record type), and the store opened again: no row is lost in
// silence, and every other row still goes out once.
TEST_F(OfflineTest, AFlippedByteInAQueueRowsBoxKeyOrTypeLosesNothingInSilence) {
    const struct {
        const char* name;
        // From the row's box name: "sync_queue", then its key, then its value's type byte.
        int offset;
        char mask;
        // The store was not closed cleanly: a WAL is left beside it.
        bool unclean;
        std::size_t sent;
        const char* report;
    } cases[] = {
        {"a bit of the box name", 5, 0x01, false, 41, "were carried back into their box and 0 set aside"},
        {"the key, out of the tree's order, after an unclean end", 10, 0x40, true, 40,
         "row not in PRIMARY KEY order"},
        {"the record type byte", 11, 0x04, false, 40, "its checksum does not match"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearRequests();
        queue().clear();
        service.reset();
        for (int i = 0; i < 41; ++i) addAction(QString("row-%1").arg(i), 2, i, {{"notes", std::string(300, 'n')}});
        const qint64 first = std::get<qint64>(queue().keys().front());
        store->close();
        const QString path = store->databasePath();
        QByteArray bytes = readAll(path);
        const QByteArray cell = QByteArray("sync_queue") + char(first + 20);
        const qsizetype at = bytes.lastIndexOf(cell);
        ASSERT_GT(at, 0);
        bytes[at + c.offset] = char(bytes[at + c.offset] ^ c.mask);
        writeAll(path, bytes);
        if (c.unclean) writeAll(path + "-wal", {});

        LogCapture log;
        QCoro::waitFor(store->init());
        store->openBox("sync_queue");
        // A write after the open must not lose what the damaged tree still held.
        addAction("after", 2, 50);
        confirmEveryAction();
        flush();

        const std::map<QString, int> seen = arrivals();
        EXPECT_EQ(seen.size(), c.sent + 1);
        for (const auto& [id, times] : seen) EXPECT_EQ(times, 1) << id.toStdString();
        EXPECT_TRUE(queue().isEmpty());
        EXPECT_EQ(store->integrityCheck(), QStringList{"ok"});
        const std::size_t aside = store->box(SyncService::setAsideBoxName())->keys().size();
        EXPECT_EQ(aside, 41 - c.sent);
        EXPECT_TRUE(reported(log).contains(c.report)) << reported(log).toStdString();
        store->box(SyncService::setAsideBoxName())->clear();
    }
}

// A byte of the box name flipped so that the name is no valid UTF-8 any more: the row is carried back once, and
// over three starts each action goes out once.
TEST_F(OfflineTest, ABoxNameMadeInvalidUtf8IsCarriedBackOnceAcrossThreeStarts) {
    for (int i = 0; i < 41; ++i) addAction(QString("row-%1").arg(i), 2, i, {{"notes", std::string(300, 'n')}});
    const qint64 first = std::get<qint64>(queue().keys().front());
    store->close();
    const QString path = store->databasePath();
    QByteArray bytes = readAll(path);
    const QByteArray cell = QByteArray("sync_queue") + char(first + 20);
    const qsizetype at = bytes.lastIndexOf(cell);
    ASSERT_GT(at, 0);
    bytes[at + 5] = char(bytes[at + 5] ^ 0x80);
    writeAll(path, bytes);

    confirmEveryAction();
    int carried = 0;
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        service.reset();
        LogCapture log;
        QCoro::waitFor(store->init());
        store->openBox("sync_queue");
        if (reported(log).contains("were carried back into their box")) ++carried;
        flush();
        EXPECT_TRUE(queue().isEmpty());
        EXPECT_EQ(store->integrityCheck(), QStringList{"ok"});
        store->close();
    }
    EXPECT_EQ(carried, 1);
    const std::map<QString, int> seen = arrivals();
    EXPECT_EQ(seen.size(), 41u);
    for (const auto& [id, times] : seen) EXPECT_EQ(times, 1) << id.toStdString();
    QCoro::waitFor(store->init());
}

}  // namespace
