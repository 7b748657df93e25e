/*
 * Fills a store with 60 queued actions, damages its file in a different way for each case and runs
 * the app's start-up over the result. The file is written through a separate LocalStore, while
 * start-up uses the process-wide instance, so the two meet only through the folder on disk.
 * Services, session, settings and hooks are shared by the whole process, so each case sets them up
 * before appMain and resets start-up after its checks.
 */
#include "core/offline/sync_record_adapters.h"
#include "core/settings/app_settings.h"
#include "core/startup/app_host.h"
#include "core/startup/app_main.h"
#include "core/startup/service_locator.h"
#include "core/storage/local_store.h"
#include "core/storage/session_store.h"
#include "tests/support/fake_connectivity.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/log_capture.h"
#include "tests/support/start_up_reset.h"

#include <gtest/gtest.h>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>

namespace {

// A store file of some size, closed, so that everything is in the main file.
void writeSoundStore(const QString& folder) {
    LocalStore store(folder);
    QCoro::waitFor(store.init());
    registerSyncRecordAdapters(store);
    const auto queue = store.openBox("sync_queue");
    // The ids follow the integer keys that the box gives out from 0, so "old-17" is stored under
    // key 17; the test relies on this pairing later. The 400-character notes bring the rows to
    // over 24,000 bytes, enough for a cut through the file to lose some and leave others.
    for (int i = 0; i < 60; ++i) {
        SyncAction action;
        action.id = QString("old-%1").arg(i);
        action.endpoint = "leads/";
        action.payload = QString(R"({"_is_multipart":false,"data":{"notes":"%1"}})").arg(QString(400, 'x'));
        action.createdAt = QDateTime::currentDateTime();
        queue->add(StoreValue::record(action));
    }
}

void rewrite(const QString& path, const std::function<QByteArray(QByteArray)>& change) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray changed = change(file.readAll());
    file.close();
    // Truncate matters when the changed bytes are shorter than the old ones: without it the old
    // tail would stay in the file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(changed);
}

// Whatever the file holds, start-up goes on to the UI with a new, working store holding the queued actions that
// could still be read in the old file, and says what happened.
TEST(BadStoreFile, StartUpGoesOnWithTheReadableQueueAndReportsIt) {
    // The two bounds are inclusive, and equal bounds demand an exact count. The truncated case
    // must keep at least one row and lose at least one of the 60. Its extra 100 bytes put the cut
    // inside a page, not on a page boundary.
    const struct {
        const char* name;
        std::function<QByteArray(QByteArray)> change;
        int fewestCarried;
        int mostCarried;
    } cases[] = {
        {"truncated", [](QByteArray bytes) { return bytes.left(bytes.size() / 2 + 100); }, 1, 59},
        // The pages are sound; only the file header is gone.
        {"zeroed header", [](QByteArray bytes) { return bytes.replace(0, 100, QByteArray(100, '\0')); }, 60, 60},
        {"random bytes",
         [](QByteArray bytes) {
             // The fixed seed gives the same bytes on each run, so a failure can be repeated.
             QRandomGenerator random(7);
             for (char& byte : bytes) byte = char(random.bounded(256));
             return bytes;
         },
         0, 0},
        {"not a database", [](QByteArray) { return QByteArray("name,phone\nAl-Noor Clinic,+967 1 234 567\n"); }, 0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        writeSoundStore(dir.path());
        const QString path = QDir(dir.path()).filePath(LocalStore::fileName());
        rewrite(path, c.change);

        ServiceLocator::instance().resetForTesting();
        SessionStore::instance().resetMemoryForTesting();
        // The shared instance is closed before it is pointed at this case's folder, and all of
        // this comes before appMain, which opens the store. The server origin is a loopback
        // address, so no request can reach a real server.
        LocalStore::instance().close();
        LocalStore::instance().setDirectory(dir.path());
        SecureStorage::install(InMemorySecureStorage::signedIn());
        FakeConnectivity::install(false);
        AppSettings::instance().setForTesting(AppSettings::Key::serverOrigin, "http://127.0.0.1:9");
        std::unique_ptr<QWidget> shown;
        appHostHooks().showRootView = [&](QWidget* view) { shown.reset(view); };
        // Must exist before appMain runs, since the report it looks for is logged during start-up.
        LogCapture log;

        QCoro::waitFor(appMain());

        EXPECT_TRUE(shown);
        bool reported = false;
        for (const LogEvent& event : log.eventsAt(LogLevel::error)) reported |= event.error.contains("moved to");
        EXPECT_TRUE(reported) << log.lines().join("\n").toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList({LocalStore::fileName() + ".unreadable-*"}).size(), 1);
        LocalStore& store = LocalStore::instance();
        EXPECT_TRUE(store.secureBoxesOpened());
        EXPECT_EQ(store.integrityCheck(), QStringList{"ok"});
        const auto queue = store.box("sync_queue");
        const auto carried = queue->entries();
        EXPECT_GE(int(carried.size()), c.fewestCarried);
        EXPECT_LE(int(carried.size()), c.mostCarried);
        // A carried row must keep its old key as well as its content: key 17 has to hold "old-17".
        for (const auto& [key, value] : carried) {
            ASSERT_TRUE(value.as<SyncAction>());
            EXPECT_EQ(value.as<SyncAction>()->id, QString("old-%1").arg(std::get<qint64>(key)));
        }
        EXPECT_TRUE(log.contains(QString("%1 queued rows were carried into it").arg(carried.size())));
        // A plain JSON value shows that the new store takes writes: the count goes from 60 to 61
        // after the zeroed header, and from 0 to 1 after random bytes.
        queue->add(nlohmann::ordered_json("works"));
        EXPECT_EQ(queue->count(), int(carried.size()) + 1);

        resetStartUpForTesting();
    }
}

}  // namespace
