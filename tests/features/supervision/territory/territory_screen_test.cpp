/*
 * Drives the real territory screen against the fake REST service: filters, rescans, closing,
 * failure views, the heatmap's painting and its keyboard and screen reader access. A pick or a
 * rescan only starts the screen's refresh timer; when it fires, the shared controller loads with
 * the filters then chosen, and the view follows the controller's state. The tests set that timer
 * to an hour and fire it by hand through flush(), so they decide when a request goes out. Replies
 * for the first load have to be routed before openScreen(), which waits for that load to end.
 */
#include "features/supervision/ui/territory_intelligence_screen.h"

#include "core/l10n/bilingual.h"
#include "features/supervision/state/territory_intelligence_entry.h"
#include "features/supervision/ui/territory_heatmap.h"
#include "shell/ui/debouncer.h"
#include "shell/ui/geography/geography_selector.h"
#include "shell/ui/refresh_action.h"
#include "tests/features/supervision/territory/supervision_fixture.h"
#include "tests/support/ui/ui_test_env.h"

#include <QAccessible>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest/QTest>

namespace {

// The hot leads cycle through 0 to 9 of 10 and the conversions through 0 to 3, so neighbouring
// rows differ. Row 13, for example, gets 3 hot leads and 1 conversion.
Json territoryManyRows(int count) {
    Json rows = Json::array();
    for (int i = 0; i < count; ++i) rows.push_back(territoryRow("Region", "منطقة", 10, i % 10, i % 4));
    return rows;
}

}  // namespace

class TerritoryScreenTest : public SupervisionTest {
  protected:
    void SetUp() override {
        SupervisionTest::SetUp();
        useAppLookForTests();
        service->route("GET", "marketing/geography/", FakeResponse::json(200, Json::array()));
        service->route("GET", "marketing/regions/", FakeResponse::json(200, Json::array()));
        service->route("GET", "marketing/sub-regions/", FakeResponse::json(200, Json::array()));
        // A small good reply for the tests that don't care about the content. A test that does
        // replaces it before opening the screen.
        intelligence(territoryReply(
            {{"territories", Json::array({territoryRow("Aden North", "عدن", 3, 1, 1)})}, {"total_hot_leads", 4}}));
    }

    // Sends the body with HTTP 200 whatever it says, so a refusal here is told by its "status"
    // field and not by the HTTP code.
    void intelligence(Json body) { service->route("GET", path, FakeResponse::json(200, std::move(body))); }

    // A screen on show whose first load has landed and whose after-first-frame refresh is pending.
    std::unique_ptr<TerritoryIntelligenceScreen> openScreen() {
        auto screen = std::make_unique<TerritoryIntelligenceScreen>();
        // The tests fire the refresh themselves: on a busy machine the real half second can pass before a check.
        screen->refreshTimer()->setDelay(std::chrono::hours(1));
        screen->resize(1000, 800);
        screen->show();
        // EXPECT is used because this function returns a value, and googletest allows ASSERT only
        // in functions returning void. The loading flag is waited for first; the refresh that
        // follows the first frame may be scheduled a little later, so it gets a wait of its own.
        EXPECT_TRUE(settle([&] { return !screen->controller()->state().isLoading; }));
        EXPECT_TRUE(settle([&] { return screen->refreshTimer()->isPending(); }));
        return screen;
    }

    // Fires the pending refresh and waits for its load.
    void flush(TerritoryIntelligenceScreen& screen) {
        // Firing the timer starts the load before the call returns, so the loading flag is already
        // set when the wait below first looks at it. Otherwise that wait could end at once on the
        // state of the previous load.
        screen.refreshTimer()->flush();
        ASSERT_TRUE(settle([&] { return !screen.controller()->state().isLoading; }));
    }

    const QString path = QStringLiteral("marketing/supervisor/intelligence/");
};

TEST_F(TerritoryScreenTest, FilterPicksAndRescansMergeIntoOneLoadWithTheChosenLevels) {
    auto screen = openScreen();
    flush(*screen);  // the refresh after the first frame: no filters either
    // One request comes from opening the screen and one from the flush above.
    ASSERT_EQ(service->requestsTo("GET", path).size(), 2u);
    EXPECT_TRUE(service->lastRequest().query.isEmpty());

    struct Case {
        const char* name;
        std::function<void()> pick;
        std::map<QString, QString> sent;
    };
    GeographySelector* geo = screen->geography();
    // The cases run in order on one screen and build on each other. Region 31 is sent along with
    // the governorate 3 chosen before it, and sub-region 312 with both. Rescanning changes no
    // filter, and its two presses give one request. Choosing governorate 5 drops the region and
    // sub-region, which belonged to the old one, so only the 5 is sent.
    const Case cases[] = {
        {"governorate", [&] { async::waitFor(geo->onGovernorateChosen(3)); }, {{"governorate", "3"}}},
        {"region", [&] { async::waitFor(geo->onRegionChosen(31)); }, {{"governorate", "3"}, {"region", "31"}}},
        {"sub-region",
         [&] { geo->onSubRegionChosen(312); },
         {{"governorate", "3"}, {"region", "31"}, {"sub_region", "312"}}},
        {"rescan twice",
         [&] {
             screen->rescanButton()->click();
             screen->rescanButton()->click();
         },
         {{"governorate", "3"}, {"region", "31"}, {"sub_region", "312"}}},
        {"another governorate", [&] { async::waitFor(geo->onGovernorateChosen(5)); }, {{"governorate", "5"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the requests of the earlier cases, so the counts of 0 and then 1 below belong to
        // this pick alone.
        service->clearRequests();
        c.pick();
        EXPECT_TRUE(screen->refreshTimer()->isPending());
        EXPECT_EQ(service->requestsTo("GET", path).size(), 0u) << "nothing is sent before the timer fires";
        flush(*screen);
        const auto sent = service->requestsTo("GET", path);
        ASSERT_EQ(sent.size(), 1u);
        std::map<QString, QString> query;
        // Collected into a map so that the comparison does not depend on the order of the query
        // items. An extra filter or an absent one still makes it fail.
        for (const auto& [key, value] : sent[0].query.queryItems()) query[key] = value;
        EXPECT_EQ(query, c.sent);
    }
}

// The radar turns from the press, through the wait that joins the picks, until the joint load has ended.
TEST_F(TerritoryScreenTest, TheRescanTurnsUntilTheLoadItJoinedEnds) {
    auto screen = openScreen();
    flush(*screen);
    // The gate holds the reply back until the test opens it, so the running state can be checked
    // without relying on a delay being long enough.
    auto gate = std::make_shared<ReplyGate>();
    service->route("GET", path, FakeResponse::json(200, territoryReply({{"total_hot_leads", 4}})).heldBy(gate));
    QToolButton* rescan = screen->rescanButton();
    rescan->click();
    EXPECT_TRUE(isRefreshRunning(rescan)) << "turning while the picks may still join";
    screen->refreshTimer()->flush();
    ASSERT_TRUE(settle([&] { return !service->requestsTo("GET", path).empty() && screen->controller()->state().isLoading; }));
    // Gives the button a chance to stop too early, which the next check would then catch.
    QCoreApplication::processEvents();
    EXPECT_TRUE(isRefreshRunning(rescan)) << "and while the load runs";
    gate->open();
    ASSERT_TRUE(settle([&] { return !screen->controller()->state().isLoading; }));
    // Waited for and not checked at once, because the button may come to rest slightly after the
    // loading flag is cleared.
    EXPECT_TRUE(settle([&] { return !isRefreshRunning(rescan); }));
}

TEST_F(TerritoryScreenTest, ClosingWithinTheDelayDropsThePendingLoad) {
    auto screen = openScreen();
    async::waitFor(screen->geography()->onGovernorateChosen(2));
    // A QPointer turns null when its object is destroyed, so the timer's end can be checked after
    // the screen is gone without touching freed memory.
    QPointer<Debouncer> timer = screen->refreshTimer();
    ASSERT_TRUE(timer->isPending());
    // Drops the record of the opening load, so a single request counted below would have to come
    // from the closed screen.
    service->clearRequests();
    screen.reset();
    EXPECT_FALSE(timer) << "the timer goes with the screen";
    EXPECT_FALSE(currentTerritoryIntelligenceController()) << "and so does the holder";
    QCoreApplication::processEvents();
    EXPECT_EQ(service->requestsTo("GET", path).size(), 0u);
}

TEST_F(TerritoryScreenTest, FailuresShowTheirTextAndAWayToScanAgain) {
    // Routed before the screen opens, so the very first load fails and there is no snapshot to
    // fall back on. That is what separates the failure view from the stale error shown later in
    // this test.
    intelligence({{"status", "error"}, {"message", "Grid offline"}});
    auto screen = openScreen();
    EXPECT_EQ(screen->shownView(), "failure") << "a first failure does not scan for ever";
    EXPECT_EQ(screen->findChild<QLabel*>("TerritoryFailureText")->text(), "Unexpected Runtime Error: Grid offline");

    intelligence(territoryReply({{"total_hot_leads", 9}}));
    // The retry button goes through the same timer as a rescan, so the load only starts with the
    // flush.
    screen->retryButton()->click();
    flush(*screen);
    EXPECT_EQ(screen->shownView(), "content");
    EXPECT_TRUE(screen->findChild<QLabel*>("TerritoryNoReps")) << "a reply without reps shows the red box";
    EXPECT_TRUE(screen->findChild<QLabel*>("TerritoryNoRows")->isVisible()) << "and without territories its text";
    EXPECT_FALSE(screen->findChild<QLabel*>("TerritoryStaleError")->isVisible());

    // A list sent as an object makes the reload fail while a good snapshot is held. The content
    // then stays on show with the error text beside it.
    intelligence(territoryReply({{"territories", Json::object()}}));
    screen->scheduleRefresh();
    screen->refreshTimer()->flush();
    // Checked straight after the timer fires and before any events are run, so the reply cannot
    // have ended the load yet.
    EXPECT_EQ(screen->shownView(), "scanning") << "a reload scans";
    ASSERT_TRUE(settle([&] { return !screen->controller()->state().isLoading; }));
    EXPECT_EQ(screen->shownView(), "content") << "the snapshot comes back";
    QLabel* stale = screen->findChild<QLabel*>("TerritoryStaleError");
    EXPECT_TRUE(stale->isVisible());
    EXPECT_FALSE(stale->text().isEmpty());
    QStringList values;
    for (auto* label : screen->findChildren<QLabel*>("TerritoryStatValue")) values << label->text();
    // The 9 is the hot lead total of the kept snapshot. The 0 is the deployments total, which that
    // reply left out. The expected values go through ltr() to match the direction marks in the
    // labels.
    EXPECT_EQ(values, QStringList({ltr(QStringLiteral("9")), ltr(QStringLiteral("0"))}));
}

TEST_F(TerritoryScreenTest, TheHeatmapPaintsOnlyTheRowsInView) {
    intelligence(territoryReply({{"territories", territoryManyRows(2000)}}));
    auto screen = openScreen();
    ASSERT_EQ(screen->shownView(), "content");
    TerritoryHeatmap* heatmap = screen->heatmap();
    ASSERT_EQ(heatmap->rowCount(), 2000);
    // The widget is as tall as all its rows together, which gives the scroll area its full range
    // although only a few rows are painted.
    EXPECT_EQ(heatmap->height(), 2000 * TerritoryHeatmap::kRowStride);
    heatmap->repaint();
    EXPECT_GT(heatmap->paintedRows(), 0);
    EXPECT_LT(heatmap->paintedRows(), 10);
    auto* scroll = screen->findChild<QScrollArea*>("TerritoryContent");
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    // Repaints just the part in view at the very end of the list. A count that is still below 10
    // shows that painting starts at the first visible row and does not walk down from row 0.
    heatmap->repaint(heatmap->visibleRegion().boundingRect());
    EXPECT_GT(heatmap->paintedRows(), 0);
    EXPECT_LT(heatmap->paintedRows(), 10);
}

// A region card takes the ring from the mouse, Enter or Space after Tab, or a screen reader's focus action. It
// opens nothing, so it does not look pressable: no pointing hand, no press action. Screen readers see one named
// list item per card, in the language in force.
TEST_F(TerritoryScreenTest, RegionCardsTakeTheRingAndAreNamedForScreenReadersWithoutLookingPressable) {
    // Two cards are the fewest that let Tab move between cards and also leave the list.
    intelligence(territoryReply({{"territories", Json::array({territoryRow("Aden North", "عدن الشمالية", 3, 1, 1),
                                                              territoryRow("Sana'a", "صنعاء", 10, 7, 0)})}}));
    auto screen = openScreen();
    flush(*screen);
    screen->activateWindow();
    // Keyboard focus needs an active window, and the focus checks below would fail without this
    // wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    TerritoryHeatmap* heatmap = screen->heatmap();
    ASSERT_EQ(heatmap->rowCount(), 2);
    // Records each row reported as pressed, in order, so the one list covers the screen reader,
    // mouse and keys.
    std::vector<int> pressed;
    QObject::connect(heatmap, &TerritoryHeatmap::rowPressed, heatmap, [&](int row) { pressed.push_back(row); });

    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(heatmap);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->childCount(), 2);
    QAccessibleInterface* second = list->child(1);
    ASSERT_TRUE(second);
    // The spoken name carries what the card shows: 10 targets, 0 converted, hence 0.0%, and 7 hot
    // leads.
    EXPECT_EQ(second->text(QAccessible::Name), "Sana'a, Targets: 10 | Converted: 0, 0.0% Win Rate, HOT 7");
    EXPECT_EQ(second->role(), QAccessible::ListItem);
    EXPECT_NE(heatmap->cursor().shape(), Qt::PointingHandCursor);
    ASSERT_TRUE(second->actionInterface());
    EXPECT_FALSE(second->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // The focus action both moves the ring to the second card and reports it through rowPressed,
    // just as a click does.
    second->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_EQ(heatmap->currentRow(), 1);
    EXPECT_EQ(pressed, std::vector<int>({1}));

    // Row 0 is clicked while row 1 has the ring, so the ring has to move for the check to pass.
    QTest::mouseClick(heatmap, Qt::LeftButton, {}, heatmap->cardRect(0).center());
    EXPECT_EQ(heatmap->currentRow(), 0);
    EXPECT_TRUE(heatmap->hasFocus());
    QTest::keyClick(heatmap, Qt::Key_Tab);
    EXPECT_EQ(heatmap->currentRow(), 1) << "Tab walks the cards";
    QTest::keyClick(heatmap, Qt::Key_Space);
    QTest::keyClick(heatmap, Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(heatmap, Qt::Key_Return);
    // The focus action gave 1, the click 0, Space on the second card 1, and Return after Shift+Tab
    // 0. Tab itself adds no entry: it moves the ring without reporting a press.
    EXPECT_EQ(pressed, std::vector<int>({1, 0, 1, 0}));
    // The ring is on the first card again, so the first Tab goes to the second card and the next
    // one leaves the heatmap.
    QTest::keyClick(heatmap, Qt::Key_Tab);
    QTest::keyClick(heatmap, Qt::Key_Tab);
    EXPECT_FALSE(heatmap->hasFocus()) << "past the last card Tab goes on to the next control";

    switchLanguageForTests(QStringLiteral("ar"));
    // The same list object is asked again after the switch, so the names must follow the language
    // in force and not the one the screen was opened in. One conversion out of 3 targets gives the
    // 33.3%.
    EXPECT_EQ(list->child(0)->text(QAccessible::Name),
              "عدن الشمالية, الأهداف المحددة: 3 | المحولة: 1, 33.3% معدل التحويل, ساخن 1");
    EXPECT_EQ(heatmap->accessibleName(), "خريطة معدل التحويل ونسب الاختراق");
    // The language belongs to the whole app, and this fixture does not restore it, so later tests
    // that compare English texts depend on the switch back.
    switchLanguageForTests(QStringLiteral("en"));
}
