// The splash waits for the session restore and leaves exactly once.
#include "auth_test_support.h"

#include "core/startup/app_host.h"
#include "core/startup/start_up_preloads.h"
#include "core/theme/text_styles.h"
#include "shell/auth/ui/splash_view.h"
#include "shell/router/app_router.h"

#include <QElapsedTimer>
#include <QFontInfo>
#include <QProcess>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class SplashTest : public AuthTest {
protected:
    // Waits until the router has left "/splash" (or the time is up).
    QString locationAfter(int milliseconds) {
        QSignalSpy moved(router.get(), &AppRouter::locationChanged);
        if (router->location() == QStringLiteral("/splash")) moved.wait(milliseconds);
        settle();
        return router->location();
    }
};

TEST_F(SplashTest, LeavesAsSoonAsTheRestoreDecidesAndOnlyOnce) {
    // The profile answers slowly, so the restore is still running while the sequence shows its first step.
    storeSession(QStringLiteral("t1"), QStringLiteral("supplier"));
    service.route("GET", "profile/", FakeResponse::json(200, envelope({{"id", 2}, {"role", "supplier"}})).after(600));
    startRouter(QStringLiteral("/splash"));
    auto* splash = current<SplashScreen>();
    ASSERT_NE(splash, nullptr);
    // English user, first frames: the status text is the Arabic one until step 1 replaces it.
    EXPECT_EQ(splash->statusText(), QStringLiteral("جاري التهيئة والاتصال بالسحابة..."));
    EXPECT_DOUBLE_EQ(splash->progress(), 0.15);

    QSignalSpy moves(router.get(), &AppRouter::locationChanged);
    EXPECT_EQ(locationAfter(3000), QStringLiteral("/supplier/dashboard"));
    EXPECT_TRUE(isFirstFrameReleased());
    // The sequence's own end would navigate too; the page is gone and nothing moves again.
    QTest::qWait(2200);
    EXPECT_EQ(moves.count(), 1);
    EXPECT_EQ(router->location(), QStringLiteral("/supplier/dashboard"));
}

TEST_F(SplashTest, SignedOutGoesToLoginBeforeTheSequenceEnds) {
    startRouter(QStringLiteral("/splash"));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(locationAfter(3000), QStringLiteral("/login"));
    EXPECT_LT(clock.elapsed(), 1000);
}

TEST_F(SplashTest, ALaterVisitRunsTheWholeSequenceThenLeaves) {
    storeSession(QStringLiteral("t1"), QStringLiteral("SYSTEM_ADMIN"));
    service.route("GET", "profile/", FakeResponse::json(503, {{"detail", "down"}}));
    restoredController();
    connectivity->setOnline(false);
    startRouter(QStringLiteral("/splash"));
    auto* splash = current<SplashScreen>();
    QSignalSpy finished(splash, &SplashScreen::sequenceFinished);
    QTest::qWait(1100);
    EXPECT_EQ(splash->statusText(), QStringLiteral("Offline Mode: Restoring local cache..."));
    EXPECT_EQ(router->location(), QStringLiteral("/splash"));
    EXPECT_EQ(locationAfter(3000), QStringLiteral("/marketing/dashboard"));
}

TEST_F(SplashTest, AFailedConnectivityCheckShowsTheErrorCardAndRetryStartsAgain) {
    // The restore never ends here: the keyring hangs, so only the sequence is seen.
    storage->setHangReads(true);
    connectivity.reset();
    class BrokenConnectivity : public ConnectivityMonitor {
    public:
        int checks = 0;
        QCoro::Task<QList<ConnectivityResult>> checkConnectivity() override {
            ++checks;
            throw std::runtime_error("connectivity service unavailable");
            co_return {};
        }
    };
    auto broken = std::make_shared<BrokenConnectivity>();
    ConnectivityMonitor::install(broken);
    startRouter(QStringLiteral("/splash"));
    auto* splash = current<SplashScreen>();
    QSignalSpy finished(splash, &SplashScreen::sequenceFinished);
    ASSERT_TRUE(finished.wait(2000));
    EXPECT_TRUE(splash->hasError());
    EXPECT_TRUE(splash->errorText().contains(QStringLiteral("connectivity service unavailable")));
    EXPECT_FALSE(splash->view()->retryButton()->isHidden());
    EXPECT_EQ(splash->view()->errorTitle()->text(), QStringLiteral("Connection Interrupted"));

    QTest::mouseClick(splash->view()->retryButton(), Qt::LeftButton);
    EXPECT_FALSE(splash->hasError());
    EXPECT_DOUBLE_EQ(splash->progress(), 0.15);
    ASSERT_TRUE(finished.wait(2000));
    EXPECT_EQ(broken->checks, 2);
    storage->setHangReads(false);
    storage->releaseHung();
    settle();
}

TEST(SplashViewTest, DrawnBackdropSpeaksTheLanguageInForce) {
    SplashView view;
    if (!view.drawsBackdrop()) GTEST_SKIP() << "a splash picture is shipped";
    EXPECT_EQ(view.backdropTagline(), QStringLiteral("Unified Healthcare CRM & Field OS"));
    view.setArabic(true);
    EXPECT_EQ(view.backdropTagline(), QStringLiteral("المنظومة السحابية الموحدة للمبيعات والتسويق الطبي"));
    EXPECT_EQ(view.errorTitle()->text(), QStringLiteral("تعذر الاتصال بالبوابة السحابية"));
    EXPECT_EQ(view.retryButton()->text(), QStringLiteral("إعادة المحاولة"));
}

// Runs one of the child cases below in a process of its own and expects it to end cleanly with success.
void expectChildEndsCleanly(const char* name) {
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=StartUpPreloadsChild.DISABLED_") + QString::fromLatin1(name),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForStarted(10000));
    const bool ended = child.waitForFinished(60000);
    if (!ended) child.kill(), child.waitForFinished();
    ASSERT_TRUE(ended) << "the process never ended: " << child.readAll().toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << child.readAll().toStdString();
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
}

// A program that ends as soon as it has started (a window closed as it appeared, a start-up that failed) while
// the start-up's workers still load the fonts: it ends cleanly. The workers use what the application object owns,
// so the end of the event loop waits for them first. The same for a program that ends right after its first
// frame, while the splash picture's worker, which starts once that frame is out, still decodes.
TEST(StartUpPreloadsTest, AProgramEndingWhileItsWorkersRunEndsCleanly) {
    for (const char* name : {"StartsTheWorkersAndQuits", "QuitsAfterTheFirstFrame"}) {
        for (int run = 0; run < 3; ++run) expectChildEndsCleanly(name);
    }
}

// Run by the case above in a process of its own: the first frame is let through, the font worker starts once it is
// out, and the event loop ends on the same turn.
TEST(StartUpPreloadsChild, DISABLED_StartsTheWorkersAndQuits) {
    holdFirstFrame();
    startStartUpPreloads();
    releaseFirstFrame();
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    qApp->exec();
}

// Run by the case above: in the application's start the first frame is drawn without the picture (it shows it fully
// transparent), and the picture's worker starts once that frame is out; the loop ends on its next turn.
TEST(StartUpPreloadsChild, DISABLED_QuitsAfterTheFirstFrame) {
    startStartUpPreloads();
    SplashView view;
    view.resize(1280, 720);
    const QPixmap firstFrame = view.grab();
    EXPECT_FALSE(firstFrame.isNull());
    EXPECT_TRUE(view.drawsBackdrop()) << "the picture was decoded on the way to the first frame";
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    qApp->exec();
}

// A picture that is shipped is taken up once the first frame is out.
TEST(StartUpPreloadsChild, DISABLED_TakesThePictureUpAfterTheFirstFrame) {
    startStartUpPreloads();
    SplashView view;
    view.resize(1280, 720);
    view.grab();
    QTRY_VERIFY_WITH_TIMEOUT(!view.drawsBackdrop(), 30000);
}

// Run by the case below: the app's faces load once the first frame is out, and a page built as that frame goes
// out, before the font worker has started, finds them in place.
TEST(StartUpPreloadsChild, DISABLED_APageBuiltAsTheFirstFrameGoesOutHasTheAppsFaces) {
    holdFirstFrame();
    startStartUpPreloads();
    EXPECT_TRUE(appFontsWaitForFirstFrame());
    QString family;
    RouteTable table;
    table.add(QStringLiteral("/page"), RouteFrame::window, [&family](const RouteArgs&) {
        auto* page = new QLabel(QStringLiteral("Sign In"));
        page->setFont(appFont(14, 700));
        family = QFontInfo(page->font()).family();
        return page;
    });
    AppRouter router(std::move(table), QString());
    releaseFirstFrame();
    router.go(QStringLiteral("/page"));
    EXPECT_EQ(family, QString::fromLatin1(kAppFontFamily));
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    qApp->exec();
}

TEST(StartUpPreloadsTest, APageBuiltAsTheFirstFrameGoesOutHasTheAppsFaces) {
    expectChildEndsCleanly("APageBuiltAsTheFirstFrameGoesOutHasTheAppsFaces");
}

TEST(StartUpPreloadsTest, TheSplashPictureComesOnceTheFirstFrameIsOut) {
    {
        SplashView alone;
        if (alone.drawsBackdrop()) GTEST_SKIP() << "no splash picture is shipped";
    }
    expectChildEndsCleanly("TakesThePictureUpAfterTheFirstFrame");
}

}  // namespace
