#include "core/notifications/fcm_service.h"
#include "core/offline/background_sync_worker.h"
#include "core/settings/app_settings.h"
#include "tests/core/offline/offline_fixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <map>
#include <random>
#include <set>

namespace {

// The background entry runs in a process of its own: this test program, started again with the child case
// below selected. The child installs its fakes through the entry's plug-in hook and prints its answer and every
// failure it reported.
TEST(BackgroundChild, DISABLED_RunOneTask) {
    const QString folder = qEnvironmentVariable("TRELLON_CHILD_STORE_DIR");
    if (folder.isEmpty()) GTEST_SKIP();
    AppLogger::instance().addSink([](const LogEvent& event) {
        if (event.level == LogLevel::error) std::printf("REPORTED: %s\n", qPrintable(event.error));
    });
    backgroundSyncHooks().registerPlugins = [] {
        auto keyring = std::make_shared<InMemorySecureStorage>();
        const bool failing = qEnvironmentVariable("TRELLON_CHILD_KEYRING") == "fail";
        keyring->setFailReads(failing);
        keyring->setFailWrites(failing);
        // The account the queued actions belong to is signed in.
        keyring->set("user_id", "user-a");
        keyring->set("tenant_id", "org-1");
        keyring->set("tenant_org_id", "org-1");
        keyring->set("access_token", "access-user-a");
        SecureStorage::install(keyring);
        FakeConnectivity::install(qEnvironmentVariable("TRELLON_CHILD_ONLINE") == "1");
    };
    LocalStore::instance().setDirectory(folder);
    const bool answer = QCoro::waitFor(runBackgroundSync("vantora-sync-task", json::object()));
    std::printf("ANSWER: %s\n", answer ? "true" : "false");
    std::fflush(stdout);
}

class BackgroundEntryTest : public OfflineTest {
protected:
    struct Run {
        QString answer;
        QStringList reported;
    };

    // Starts the background task in a process of its own on this test's store.
    void startChild(QProcess& child, bool online, bool failingKeyring) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TRELLON_CHILD_STORE_DIR", m_dir.path());
        env.insert("TRELLON_CHILD_ONLINE", online ? "1" : "0");
        env.insert("TRELLON_CHILD_KEYRING", failingKeyring ? "fail" : "ok");
        env.insert(AppSettings::environmentName(AppSettings::Key::serverOrigin), server->origin());
        env.insert(AppSettings::environmentName(AppSettings::Key::signingSecret), "background-secret");
        env.insert("TRELLON_SETTINGS_FILE", m_dir.path() + "/no-settings.ini");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=BackgroundChild.DISABLED_RunOneTask", "--gtest_also_run_disabled_tests"});
    }

    static void waitForEnd(QProcess& child) {
        // The fake service lives on this process's event loop, so the wait keeps it turning.
        EXPECT_TRUE(QTest::qWaitFor([&] { return child.state() == QProcess::NotRunning; }, 60000));
    }

    Run runChild(bool online, bool failingKeyring) {
        store->close();
        QProcess child;
        startChild(child, online, failingKeyring);
        waitForEnd(child);
        Run run;
        for (const QString& line : QString::fromUtf8(child.readAllStandardOutput()).split('\n')) {
            if (line.startsWith("ANSWER: ")) run.answer = line.mid(8);
            if (line.startsWith("REPORTED: ")) run.reported << line.mid(10);
        }
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
        QCoro::waitFor(store->init());
        store->openBox("sync_queue");
        return run;
    }
};

TEST_F(BackgroundEntryTest, ATaskFlushesTheQueueInItsOwnProcess) {
    confirmEveryAction();
    const struct {
        const char* name;
        int queued;
        bool online;
        bool failingKeyring;
        QString answer;
        int left;
        bool sent;
    } cases[] = {
        {"empty queue", 0, true, false, "true", 0, false},
        {"queued actions go out", 2, true, false, "true", 0, true},
        {"offline leaves the queue", 2, false, false, "true", 2, false},
        {"boxes that cannot open", 2, true, true, "false", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        queue().clear();
        server->clearRequests();
        for (int i = 0; i < c.queued; ++i) addAction(QString("bg-%1").arg(i), 2, i);

        const Run run = runChild(c.online, c.failingKeyring);

        EXPECT_EQ(run.answer, c.answer);
        EXPECT_EQ(static_cast<int>(queuedIds().size()), c.left);
        EXPECT_EQ(!server->requestsTo("POST", "mobile/sync/").empty(), c.sent);
        EXPECT_EQ(run.reported.isEmpty(), !c.failingKeyring) << run.reported.join(" | ").toStdString();
    }
}

// The app started twice, or the background task beside the app: two processes flush one store at the same time,
// and every action still arrives once.
TEST_F(BackgroundEntryTest, TwoProcessesFlushingOneStoreSendEachActionOnce) {
    for (int i = 0; i < 600; ++i) addAction(QString("twice-%1").arg(i), 2, i);
    server->route("POST", "mobile/sync/",
                  [](const RecordedRequest& request) { return confirming(idsOf(request)).after(150); });
    store->close();
    QProcess first;
    QProcess second;
    startChild(first, true, false);
    startChild(second, true, false);
    waitForEnd(first);
    waitForEnd(second);
    QCoro::waitFor(store->init());
    store->openBox("sync_queue");

    EXPECT_EQ(arrivals().size(), 600u);
    for (const auto& [id, times] : arrivals()) EXPECT_EQ(times, 1) << id.toStdString();
    EXPECT_TRUE(queuedIds().empty());
}

// A process killed while a batch is on its way, or just after its reply came, and then a process that finishes
// the queue: no action of an earlier batch is sent again, only those of the one batch the killed process had
// in flight may be; every action arrives, and the queue ends empty.
TEST_F(BackgroundEntryTest, AProcessKilledDuringABatchOrAfterItsReplySendsNoConfirmedActionAgain) {
    std::mt19937 random(20261217u);
    const struct {
        const char* name;
        bool afterReply;
    } cases[] = {{"killed while the batch waits for its reply", false},
                 {"killed just after the reply", true},
                 {"killed just after another reply", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        queue().clear();
        server->clearRequests();
        for (int i = 0; i < 1200; ++i) addAction(QString("k-%1").arg(i), 2, i);
        store->close();
        const int killAt = std::uniform_int_distribution<int>(1, 4)(random);
        const int delayMs = std::uniform_int_distribution<int>(0, 15)(random);
        QProcess killed;
        int batches = 0;
        server->route("POST", "mobile/sync/", [&](const RecordedRequest& request) {
            if (++batches == killAt) {
                if (c.afterReply) {
                    QTimer::singleShot(delayMs, [&] { killed.kill(); });
                } else {
                    killed.kill();
                    killed.waitForFinished();
                }
            }
            return confirming(idsOf(request));
        });
        startChild(killed, true, false);
        waitForEnd(killed);
        const std::size_t sentByKilled = server->requestsTo("POST", "mobile/sync/").size();
        ASSERT_GE(sentByKilled, std::size_t(killAt));
        const std::vector<QString> last = idsOf(server->requestsTo("POST", "mobile/sync/").back());
        const std::set<QString> inFlight(last.begin(), last.end());

        QProcess finishing;
        startChild(finishing, true, false);
        waitForEnd(finishing);
        QCoro::waitFor(store->init());
        store->openBox("sync_queue");

        EXPECT_EQ(arrivals().size(), 1200u);
        for (const auto& [id, times] : arrivals()) {
            EXPECT_LE(times, inFlight.count(id) ? 2 : 1) << id.toStdString();
        }
        EXPECT_TRUE(queuedIds().empty());
    }
}

TEST(PushEntry, LogsOnlyTheTitle) {
    const struct {
        std::optional<RemoteNotification> notification;
        QString line;
    } cases[] = {
        {RemoteNotification{QString("New directive"), QString("secret body")}, "FCM Background Push: New directive"},
        {RemoteNotification{}, "FCM Background Push: null"},
        {std::nullopt, "FCM Background Push: null"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        RemoteMessage message;
        message.notification = c.notification;
        QCoro::waitFor(firebaseMessagingBackgroundHandler(message));
        EXPECT_EQ(log.lines(), QStringList{c.line});
    }
}

}  // namespace
