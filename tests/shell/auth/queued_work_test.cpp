// Actions an account left in the offline queue go out at its next sign-in, by a restored session or by the form,
// with nothing else asked of the user: the sync service is made then, not by the first page that queues.
#include "auth_test_support.h"

#include "core/offline/sync_service.h"
#include "core/settings/app_settings.h"
#include "core/startup/register_services.h"
#include "core/startup/start_up_sequence.h"
#include "core/storage/local_store.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

class QueuedWorkTest : public AuthTest {
protected:
    void SetUp() override {
        AuthTest::SetUp();
        LocalStore::instance().close();
        LocalStore::instance().setDirectory(folder.path());
        QCoro::waitFor(initLocalStoreAdapters(LocalStore::instance()));
        AppSettings::instance().setForTesting(AppSettings::Key::serverOrigin, service.origin());
        AppSettings::instance().setForTesting(AppSettings::Key::signingSecret, QStringLiteral("test-signing-secret"));
        service.route("POST", "mobile/sync/", &FakeResponse::confirmingEveryAction);
        service.route("GET", "mobile/sync/pull/", FakeResponse::json(200, {{"status", "success"}, {"data", Json::object()}}));
        service.route("GET", "profile/",
                      FakeResponse::json(200, envelope({{"id", 7}, {"username", "amal"}, {"role", "MED_REP"}})));
        service.route("POST", "token/",
                      FakeResponse::json(200, envelope({{"access", "signed-in"}, {"refresh", "signed-in-refresh"},
                                                        {"user_profile", {{"id", 7}, {"role", "MED_REP"}}}})));
    }

    void TearDown() override {
        AuthTest::TearDown();
        LocalStore::instance().close();
        LocalStore::instance().setDirectory({});
        AppSettings::instance().resetForTesting();
    }

    // The services as start-up registers them, over a fresh memory copy of the session: a new run of the app.
    void startRun() {
        router.reset();
        resetAuthEntryForTesting();
        SessionStore::instance().resetMemoryForTesting();
        ServiceLocator::instance().resetForTesting();
        QCoro::waitFor(registerServices());
        registerAuthServices(ServiceLocator::instance());
    }

    // A run of the account (user 7) that queued a lead while offline and ended there.
    void queueInAnEarlierRun(const QString& doctor) {
        storeSession(QStringLiteral("stored"), QStringLiteral("MED_REP"));
        storage->set(QStringLiteral("user_id"), QStringLiteral("7"));
        startRun();
        connectivity->setOnline(false);
        const auto sync = SyncService::create(ServiceLocator::instance().get<ApiClient>(), connectivity,
                                              &LocalStore::instance());
        QCoro::waitFor(sync->queueJson(QStringLiteral("leads/"), {{"phy_name", doctor.toStdString()}}));
        ASSERT_EQ(queued(), 1);
        connectivity->setOnline(true);
    }

    int queued() const { return LocalStore::instance().box(SyncService::queueBoxName())->count(); }

    // The batches that reached the server with the doctor's lead, under the bearer token.
    int batchesWith(const QString& doctor, const QByteArray& token) const {
        int found = 0;
        for (const RecordedRequest& request : service.requestsTo("POST", "mobile/sync/")) {
            if (request.header("authorization") != "Bearer " + token) continue;
            for (const auto& action : request.json().value("actions", Json::array()))
                if (action["payload"].value("phy_name", std::string()) == doctor.toStdString()) ++found;
        }
        return found;
    }

    QTemporaryDir folder;
};

TEST_F(QueuedWorkTest, ARestoredSessionSendsWhatItsAccountLeftQueued) {
    ASSERT_NO_FATAL_FAILURE(queueInAnEarlierRun(QStringLiteral("Dr. Nabil")));
    startRun();
    restoredController();
    ASSERT_TRUE(authEntry()->state().isAuthenticated);
    EXPECT_TRUE(QTest::qWaitFor([this] { return queued() == 0; }, 10000)) << "the queue still waits";
    EXPECT_EQ(batchesWith(QStringLiteral("Dr. Nabil"), "stored"), 1);
}

TEST_F(QueuedWorkTest, ASignInByTheFormSendsWhatItsAccountLeftQueued) {
    ASSERT_NO_FATAL_FAILURE(queueInAnEarlierRun(QStringLiteral("Dr. Huda")));
    // The account signed out in that run: the next run opens on the login page.
    QCoro::waitFor(SessionStore::instance().clearSession());
    startRun();
    restoredController();
    ASSERT_FALSE(authEntry()->state().isAuthenticated);
    startRouter(QStringLiteral("/login"));
    LoginScreen* screen = current<LoginScreen>();
    ASSERT_NE(screen, nullptr);
    screen->identifierField()->setText(QStringLiteral("amal"));
    screen->passwordField()->setText(QStringLiteral("secret"));
    screen->signInButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return router->location() == QStringLiteral("/marketing/dashboard"); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([this] { return queued() == 0; }, 10000)) << "the queue still waits";
    EXPECT_EQ(batchesWith(QStringLiteral("Dr. Huda"), "signed-in"), 1);
}

}  // namespace
