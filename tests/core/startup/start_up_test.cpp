/*
 * Runs the real start-up routine, appMain, against a fake server, keyring and connectivity, and
 * checks that the window appears despite a broken keyring and that actions queued by an earlier
 * run go out once the sync service is requested. Further tests cover the version text and the
 * hooks that catch exceptions escaping from event handlers and detached tasks. The services are
 * process-wide, so the fixture resets them and installs the fakes before a test calls appMain, and
 * undoes the start-up afterwards.
 */
#include "core/network/api_client.h"
#include "core/notifications/push_messaging_service.h"
#include "core/offline/sync_record_adapters.h"
#include "core/offline/sync_service.h"
#include "core/settings/app_settings.h"
#include "core/startup/app_host.h"
#include "core/startup/app_main.h"
#include "core/startup/app_version.h"
#include "core/startup/detached_task.h"
#include "core/startup/error_hooks.h"
#include "core/startup/service_locator.h"
#include "core/startup/start_up_sequence.h"
#include "core/storage/local_store.h"
#include "core/storage/session_store.h"
#include "core/theme/root_app.h"
#include "tests/support/fake_connectivity.h"
#include "tests/support/fake_rest_service.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/log_capture.h"
#include "tests/support/start_up_reset.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using json = nlohmann::ordered_json;

class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ServiceLocator::instance().resetForTesting();
        SessionStore::instance().resetMemoryForTesting();
        // The store is process-wide and may still be open from an earlier test, so it is closed
        // before it is pointed at this test's folder.
        LocalStore::instance().close();
        LocalStore::instance().setDirectory(m_dir.path());
        SecureStorage::install(keyring);
        connectivity = FakeConnectivity::install(true);
        AppSettings::instance().setForTesting(AppSettings::Key::serverOrigin, server.origin());
        AppSettings::instance().setForTesting(AppSettings::Key::signingSecret, "start-up-test-secret");
        appHostHooks().showRootView = [this](QWidget* view) { m_shown.reset(view); };
    }
    void TearDown() override {
        resetStartUpForTesting();
    }

    QTemporaryDir m_dir;
    FakeRestService server;
    std::shared_ptr<InMemorySecureStorage> keyring = std::make_shared<InMemorySecureStorage>();
    std::shared_ptr<FakeConnectivity> connectivity;
    // Owns the root view that appMain hands to the hook. Declared last, it is destroyed before the
    // fakes above, though after TearDown has run.
    std::unique_ptr<QWidget> m_shown;
};

TEST_F(StartUpTest, AnUnreadableKeyringIsReportedAndTheUiStillStarts) {
    // With reads and writes both failing, the secure boxes cannot open, but the plain sync_queue
    // box must, or actions could not be queued.
    keyring->setFailReads(true);
    keyring->setFailWrites(true);
    appHostHooks().productVersion = "1.1.2+2";
    LogCapture log;

    QCoro::waitFor(appMain());

    ASSERT_TRUE(m_shown);
    EXPECT_TRUE(qobject_cast<RootApp*>(m_shown.get()));
    EXPECT_FALSE(LocalStore::instance().secureBoxesOpened());
    EXPECT_TRUE(LocalStore::instance().isBoxOpen("sync_queue"));
    EXPECT_FALSE(SessionStore::instance().memory().accessToken);
    bool keyringReported = false;
    // One matching error is enough, so other errors logged during start-up do not matter here.
    for (const LogEvent& event : log.eventsAt(LogLevel::error))
        keyringReported |= event.error.contains("in-memory storage");
    EXPECT_TRUE(keyringReported) << log.lines().join("\n").toStdString();
    EXPECT_TRUE(log.contains("App version loaded: 1.1.2+2"));
    EXPECT_TRUE(ServiceLocator::instance().isRegistered<ApiClient>());
    EXPECT_TRUE(ServiceLocator::instance().isRegistered<SyncService>());
    EXPECT_TRUE(errorHooksInstalled());
}

TEST_F(StartUpTest, TheVersionTextIsTheProductVersionSplitAtItsFirstPlus) {
    // The text is both parts joined by a plus: 1.1.2 has nothing after it and ends in a bare plus,
    // while 1.1.2+2+hotfix splits into 1.1.2 and 2+hotfix and comes out unchanged.
    const struct {
        QString product;
        QString text;
    } cases[] = {{"1.1.2+2", "1.1.2+2"}, {"1.1.2", "1.1.2+"}, {"1.1.2+2+hotfix", "1.1.2+2+hotfix"}};
    for (const auto& c : cases) {
        appHostHooks().productVersion = c.product;
        QCoro::waitFor(loadAppVersion());
        EXPECT_EQ(appVersionText(), c.text) << c.product.toStdString();
    }
}

// Actions left from an earlier run wait until something first asks for the sync service; then they go out
// without waiting for a connectivity change.
TEST_F(StartUpTest, TheQueueIsFlushedFromTheFirstRequestForTheSyncServiceOn) {
    {
        // Plays the earlier run. The enclosing block ends this store's life before appMain opens
        // the same folder through the singleton.
        LocalStore earlier(m_dir.path());
        QCoro::waitFor(earlier.init());
        registerSyncRecordAdapters(earlier);
        SyncAction action;
        action.id = "left-over";
        action.endpoint = "leads/";
        action.payload = R"({"_is_multipart":false,"data":{}})";
        action.createdAt = QDateTime::currentDateTime();
        earlier.openBox("sync_queue")->add(StoreValue::record(action));
    }
    server.route("POST", "mobile/sync/",
                 FakeResponse::json(200, {{"data", {{{"id", "left-over"}, {"success", true}}}}}));
    // The session of the account the action goes out for.
    keyring->set("user_id", "user-1");

    QCoro::waitFor(appMain());
    // Lets the event loop turn once, so that a flush scheduled too early by appMain would show up
    // as a request.
    QTest::qWait(0);
    EXPECT_TRUE(server.requests().empty());

    const auto sync = ServiceLocator::instance().get<SyncService>();
    // Asking again gives the same object, and the count below shows that it causes no second
    // request.
    EXPECT_EQ(sync, ServiceLocator::instance().get<SyncService>());
    EXPECT_TRUE(QTest::qWaitFor([&] { return LocalStore::instance().box("sync_queue")->isEmpty(); }, 5000));
    EXPECT_EQ(server.requestsTo("POST", "mobile/sync/").size(), 1u);
    EXPECT_THROW(ServiceLocator::instance().get<PushMessagingService>(), PushPlatformError);
}

class ThrowingObject : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) throw std::runtime_error("handler failed");
        return QObject::event(event);
    }
};

QCoro::Task<void> failLater() {
    // Suspends once, so that the exception is thrown from the event loop after startDetached has
    // returned, not inside that call.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    throw std::runtime_error("background step failed");
}

TEST(ErrorHooks, EscapedFailuresAreReportedAndTheAppGoesOn) {
    QCoro::waitFor(installErrorHooks());
    InstalledCrashReporter reporter;
    LogCapture log;

    ThrowingObject target;
    QEvent event(QEvent::User);
    // The exception stops inside deliverGuarded, which answers false for the event and has logged
    // the error by the time it returns, so no wait is needed.
    EXPECT_FALSE(deliverGuarded(*qobject_cast<QApplication*>(QCoreApplication::instance()), &target, &event));
    ASSERT_EQ(log.eventsAt(LogLevel::error).size(), 1u);
    EXPECT_TRUE(log.eventsAt(LogLevel::error)[0].error.contains("handler failed"));

    startDetached(failLater());
    // The detached task fails only when the event loop runs, hence the wait. Its failure is logged
    // as fatal, the handler's as a plain error.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !log.eventsAt(LogLevel::fatal).empty(); }, 2000));
    EXPECT_TRUE(log.eventsAt(LogLevel::fatal)[0].error.contains("background step failed"));
    // The UI failure (kind unknown) and the fatal one both reach the crash reporter.
    EXPECT_EQ(reporter->captured.size(), 2u);
    EXPECT_FALSE(reporter->stackTraces.back().isEmpty());
}

}  // namespace
