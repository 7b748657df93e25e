// The performance view over the dashboard figures the workspace holds.
#include "features/marketing/ui/achievement_badge_tile.h"
#include "features/marketing/ui/performance_hud_screen.h"
#include "shell/ui/value_bar.h"
#include "shell/ui/value_ring.h"
#include "tests/features/marketing/dashboard/dashboard_fixture.h"
#include "tests/support/ui/screenshot.h"

#include <QLabel>
#include <QToolButton>

namespace {

// Wraps the figures in the success envelope, under data.kpis. The same shape serves as a service
// reply in the first test and as already held dashboard state in the second.
Json kpisReply(Json kpis) { return {{"status", "success"}, {"data", {{"kpis", std::move(kpis)}}}}; }

// Adds nothing to the dashboard fixture. It only gives these tests a suite name of their own.
class PerformanceHudTest : public DashboardTest {};

TEST_F(PerformanceHudTest, OpensOnTheHeldFiguresWithoutLoadingAndRefreshesTheDashboard) {
    PerformanceHudScreen hud(controller);
    hud.resize(1280, 900);
    hud.show();
    settle();
    // Keeps the event loop turning for a while, so that a request sent late would be recorded
    // before the check that none was sent.
    QTest::qWait(50);
    EXPECT_TRUE(service->requests().empty()) << "nothing loads on opening";
    EXPECT_FALSE(hud.showsSpinner());
    EXPECT_EQ(hud.titleLabel()->text(), "My Performance HUD");
    // With no figures held, the targets fall back to 100 visits and 5 onboardings, so 5 - 0 = 5
    // are still needed.
    EXPECT_EQ(hud.ringValue()->text(), "0");
    EXPECT_EQ(hud.ringCaption()->text(), "Visits Done / 100");
    EXPECT_EQ(hud.onboardingCount()->text(), "0 / 5");
    EXPECT_EQ(hud.encouragement()->text(), "Keep pushing! You need 5 more onboardings to hit target.");
    EXPECT_FALSE(hud.hotStreak()->isUnlocked());
    EXPECT_FALSE(hud.dealMaker()->isUnlocked());

    // The reply is held back 100 ms, so the loading state can be seen between the click and the
    // answer.
    service->route("GET", "marketing/dashboard/",
                   FakeResponse::json(200, kpisReply({{"visits_done", 150}, {"target_visits", 100}, {"conversions", 7},
                                                      {"target_conversions", 5}}))
                       .after(100));
    QTest::mouseClick(hud.refreshButton(), Qt::LeftButton);
    EXPECT_TRUE(hud.showsSpinner()) << "loading with no figures yet";
    ASSERT_TRUE(waitFor([&] { return !state().isLoading; }));
    EXPECT_EQ(service->requestsTo("GET", "marketing/dashboard/").size(), 1u);
    EXPECT_FALSE(hud.showsSpinner());
    // 150 of 100 visits would be 1.5 and 7 of 5 conversions 1.4, yet the ring and the bar both
    // stop at 1.0.
    EXPECT_DOUBLE_EQ(hud.ring()->value(), 1.0);
    EXPECT_EQ(hud.ring()->color(), QColor(0x00, 0xE6, 0x76)) << "a full ring turns green";
    EXPECT_DOUBLE_EQ(hud.onboardingBar()->value(), 1.0);
    EXPECT_EQ(hud.encouragement()->text(), QString::fromUtf8("🎉 Quota Achieved! Outstanding work."));
    EXPECT_TRUE(hud.hotStreak()->isUnlocked());
    EXPECT_TRUE(hud.dealMaker()->isUnlocked());

    // A failed refresh keeps the figures on screen.
    service->route("GET", "marketing/dashboard/", FakeResponse::json(500, {{"message", "down"}}).after(50));
    QTest::mouseClick(hud.refreshButton(), Qt::LeftButton);
    // The spinner stands in only while there is nothing to show. With figures held, the second
    // load runs without it.
    EXPECT_FALSE(hud.showsSpinner());
    ASSERT_TRUE(waitFor([&] { return !state().isLoading; }));
    EXPECT_EQ(hud.ringValue()->text(), "150");
}

TEST_F(PerformanceHudTest, ReadsLenientFiguresInBothLanguages) {
    // Starts from held figures of mixed kinds: visits as text, a target as 100.0 and a null
    // target. The null target counts as 5, which leaves 5 - 3 = 2 onboardings to go.
    useController(MarketingWorkspaceState{}.copyWith(
        {.dashboard = kpisReply({{"visits_done", "62"}, {"target_visits", 100.0}, {"conversions", 3},
                                 {"target_conversions", nullptr}})}));
    PerformanceHudScreen hud(controller);
    hud.resize(1280, 1000);
    hud.show();
    settle();
    EXPECT_EQ(hud.ringValue()->text(), "62");
    EXPECT_DOUBLE_EQ(hud.ring()->value(), 0.62);
    EXPECT_EQ(hud.encouragement()->text(), "Keep pushing! You need 2 more onboardings to hit target.");
    // The badges unlock separately. Here 62 visits and 3 conversions open just the first, while
    // 150 and 7 opened both in the test above.
    EXPECT_TRUE(hud.hotStreak()->isUnlocked());
    EXPECT_FALSE(hud.dealMaker()->isUnlocked());
    saveScreenshot(&hud, QStringLiteral("performance_hud_en_1280"));
    hud.resize(600, 1000);
    settle();
    saveScreenshot(&hud, QStringLiteral("performance_hud_en_600"));

    // Switches the language while the view is open, so the same widgets must take the new texts
    // without being rebuilt by the test.
    switchLanguageForTests(QStringLiteral("ar"));
    settle();
    EXPECT_EQ(hud.titleLabel()->text(), QString::fromUtf8("شاشة متابعة الأداء"));
    EXPECT_EQ(hud.hotStreak()->label(), QString::fromUtf8("أداء متصاعد"));
    // Compares the opening words only, which leaves the number and the rest of the sentence
    // unchecked.
    EXPECT_TRUE(hud.encouragement()->text().startsWith(QString::fromUtf8("استمر في العمل! تحتاج إلى ")));
    saveScreenshot(&hud, QStringLiteral("performance_hud_ar_600"));
    hud.resize(1280, 1000);
    settle();
    saveScreenshot(&hud, QStringLiteral("performance_hud_ar_1280"));
}

}  // namespace
