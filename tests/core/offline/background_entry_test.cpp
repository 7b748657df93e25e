#include "core/notifications/fcm_service.h"
#include "core/offline/background_sync_worker.h"
#include "core/settings/app_settings.h"
#include "tests/core/offline/offline_fixture.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdio>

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

    Run runChild(bool online, bool failingKeyring) {
        store->close();
        QProcess child;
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
        // The fake service lives on this process's event loop, so the wait keeps it turning.
        EXPECT_TRUE(QTest::qWaitFor([&] { return child.state() == QProcess::NotRunning; }, 30000));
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
