// The Command Center against the real workspace controller and the fake REST service.
#include "features/marketing/ui/activity_discussion_opener.h"
#include "features/marketing/ui/activity_feed_panel.h"
#include "features/marketing/ui/command_center_header.h"
#include "features/marketing/ui/directive_panel.h"
#include "features/marketing/ui/marketing_dashboard_screen.h"
#include "features/marketing/ui/tile_grid.h"
#include "shell/home/primary_app_bar.h"
#include "shell/home/shell_sheets.h"
#include "shell/ui/elided_label.h"
#include "shell/ui/snack_bar.h"
#include "tests/features/marketing/dashboard/dashboard_fixture.h"
#include "tests/support/ui/screenshot.h"
#include "tests/support/ui/snack_bar_recorder.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

namespace {

// Paths as the service receives them, with the "/api/" prefix that the route patterns in the tests
// leave out. The order matters: the same list is compared after the opening loads and after a
// refresh.
const QStringList kThreeLoads = {"/api/marketing/dashboard/", "/api/marketing/directives/dispatch/",
                                 "/api/marketing/leads/"};

class DashboardScreenTest : public DashboardTest {
  protected:
    // Sign in before calling this, because the page starts its loads and builds its header for the
    // current role on opening. If the current page is of another type the cast gives null, and the
    // expectation records that without stopping the test.
    MarketingDashboardScreen* open(QSize size = {1280, 900}) {
        openRouter([this] { return new MarketingDashboardScreen(controller); }, size);
        auto* screen = qobject_cast<MarketingDashboardScreen*>(router->currentPage());
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    void waitIdle() {
        // Not loading is also true before the first load begins, so the figures and three sent
        // requests are required as well. For a second round, clear the recorded requests first, or
        // the old ones already satisfy the count. A failed assertion here leaves this helper but
        // not the calling test.
        ASSERT_TRUE(waitFor([this] {
            return !state().isLoading && !state().dashboard.empty() && workspacePaths().size() >= 3;
        }));
        settle();
    }
};

// The 300 ms delays keep the replies back while the requests are counted. Had the loads run one
// after another, the dashboard figures would have arrived before the third request was sent, and
// the spinner check would fail.
TEST_F(DashboardScreenTest, OpeningStartsTheThreeLoadsSideBySideAndShowsTheRepresentativesPage) {
    signIn(QStringLiteral("MED_REP"));
    service->route("GET", "marketing/dashboard/",
                   FakeResponse::json(200, {{"status", "success"}, {"data", {{"kpis", {{"visits_done", 12}}}}}})
                       .after(300));
    service->route("GET", "marketing/directives/dispatch/",
                   FakeResponse::json(200, {{"status", "success"}, {"directives", Json::array()}}).after(300));
    service->route("GET", "marketing/leads/", FakeResponse::json(200, leadsPage({})).after(300));
    auto* screen = open();
    ASSERT_TRUE(waitFor([this] { return workspacePaths().size() == 3; }));
    EXPECT_EQ(workspacePaths(), kThreeLoads);
    EXPECT_TRUE(screen->showsSpinner()) << "loading with no figures yet";
    waitIdle();
    EXPECT_FALSE(screen->showsSpinner());
    // Opening asks for the first page of leads.
    EXPECT_EQ(service->requestsTo("GET", "marketing/leads/").front().query.toString(), QStringLiteral("page=1"));

    EXPECT_EQ(screen->appBar()->title(), "CRM Command Center");
    EXPECT_EQ(screen->header()->roleChip()->text(), "MED REP");
    EXPECT_EQ(screen->header()->greeting()->text(), "Welcome back, Amal Saleh");
    EXPECT_TRUE(screen->header()->dispatchButton()->isHidden());
    // Only visits_done was sent, so the other three numbers are defaults: 12 of 100 and 0 of 5.
    EXPECT_EQ(screen->figureValues(), QStringList({"12 / 100", "0 / 5"}));
    EXPECT_EQ(screen->figureLabels(), QStringList({"Visits Done", "Conversions"}));
    EXPECT_TRUE(screen->directivePanel()->isHidden()) << "no directive, no panel or heading";
    EXPECT_TRUE(screen->activityFeed()->emptyBox()->isVisible());
    EXPECT_EQ(screen->activityFeed()->emptyBox()->findChild<QLabel*>()->text(), "No recent field activities logged.");

    // Loading again with figures held keeps the page on screen.
    service->clearRequests();
    QTest::mouseClick(screen->refreshButton(), Qt::LeftButton);
    // Checked right after the click without pumping events, so the loading flag has to be set
    // before the click handler returns. The spinner stays away because the earlier figures are
    // still held.
    EXPECT_TRUE(state().isLoading);
    EXPECT_FALSE(screen->showsSpinner());
    waitIdle();
    EXPECT_EQ(workspacePaths(), kThreeLoads);
}

// The role decides the layout: a supplier sees the four management figures in place of the two
// progress pairs.
TEST_F(DashboardScreenTest, ManagementGetsFourFiguresAndTheDispatchButton) {
    signIn(QStringLiteral("supplier"), "Omar Basha");
    service->route("GET", "marketing/dashboard/",
                   FakeResponse::json(200, {{"data", {{"kpis", {{"total_global_leads", 320}, {"outreaches_count", 57}}}}},
                                            {"status", "success"}}));
    auto* screen = open();
    waitIdle();
    // The two figures missing from the reply read 0 and keep their places, so 57 stays in the
    // fourth tile.
    EXPECT_EQ(screen->figureValues(), QStringList({"320", "0", "0", "57"}));
    EXPECT_EQ(screen->figureLabels(),
              QStringList({"Total Campaign Leads", "Onboarded Nodes", "Target Ingress", "Outreach Done"}));
    // isHidden reads the button's own flag, so the answer does not depend on whether its parents
    // are on screen.
    ASSERT_FALSE(screen->header()->dispatchButton()->isHidden());
    EXPECT_EQ(screen->header()->dispatchButton()->text(), "Dispatch Mission");

    int dispatched = 0;
    // The counter stands in for the real sheet, so the click can be checked without opening a
    // dialog. The opener is shared and holds a reference to a local, so it is cleared again before
    // the test returns.
    setDispatchDirectiveOpener([&](QWidget*) { ++dispatched; });
    QTest::mouseClick(screen->header()->dispatchButton(), Qt::LeftButton);
    EXPECT_EQ(dispatched, 1);
    setDispatchDirectiveOpener({});
    saveScreenshot(screen, QStringLiteral("dashboard_manager_en_1280"));
}

// Follows a directive from its card to the acknowledgement and the list served afterwards. Four
// are sent and three shown: 801 is urgent, 802 high, 803 already acknowledged, and 804 is left
// out.
TEST_F(DashboardScreenTest, DirectivesShowTheFirstThreeAndOneAcknowledgementIsSentOnce) {
    signIn(QStringLiteral("MED_REP"));
    Json four = Json::array({directiveJson(801, "URGENT", false), directiveJson(802, "HIGH", false),
                             directiveJson(803, "NORMAL", true), directiveJson(804, "NORMAL", false)});
    service->route("GET", "marketing/directives/dispatch/",
                   FakeResponse::json(200, {{"status", "success"}, {"directives", four}}));
    // The 200 ms delay holds the acknowledgement in flight long enough to see the disabled button
    // and to try a second one.
    service->route("POST", "marketing/directives/801/acknowledge/",
                   FakeResponse::json(200, {{"status", "success"}}).after(200));
    auto* screen = open();
    waitIdle();
    DirectivePanel* panel = screen->directivePanel();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->heading()->text(), "Active Management Directives");
    ASSERT_EQ(panel->cards().size(), 3);
    // The stripe follows the priority, red for URGENT on 801 and orange for HIGH on 802. It is
    // read from a property, so no pixels need comparing.
    EXPECT_EQ(panel->cards()[0]->property("stripeColor").value<QColor>(), QColor(0xD3, 0x2F, 0x2F));
    EXPECT_EQ(panel->cards()[1]->property("stripeColor").value<QColor>(), QColor(0xF5, 0x7C, 0x00));
    EXPECT_EQ(panel->acknowledgeButton(2), nullptr) << "an acknowledged directive shows the tick";
    EXPECT_NE(panel->cards()[2]->findChild<QLabel*>(QStringLiteral("AcknowledgedTick")), nullptr);
    EXPECT_EQ(panel->cards()[0]->findChild<ElidedLabel*>(QStringLiteral("DirectiveRoute"))->text(),
              QString::fromUtf8("Regional Supervisor ➔ Broadcast"));

    // The served list is changed before the click. A reload after the acknowledgement then finds
    // 801 acknowledged; with the old list it would bring the button back.
    four[0]["is_acknowledged"] = true;
    service->route("GET", "marketing/directives/dispatch/",
                   FakeResponse::json(200, {{"status", "success"}, {"directives", four}}));
    QToolButton* acknowledge = panel->acknowledgeButton(0);
    ASSERT_NE(acknowledge, nullptr);
    EXPECT_EQ(acknowledge->toolTip(), "Acknowledge");
    QTest::mouseClick(acknowledge, Qt::LeftButton);
    EXPECT_FALSE(acknowledge->isEnabled()) << "disabled while its own request runs";
    // Calls the panel directly, past the disabled button. The panel itself must drop a second
    // acknowledgement of 801 while the first is running, which the single POST counted below
    // confirms.
    panel->acknowledge(801);
    // Asks the panel for the button afresh instead of using the earlier pointer, which may belong
    // to a card that has since been replaced.
    ASSERT_TRUE(waitFor([&] { return panel->acknowledgeButton(0) == nullptr; }));
    EXPECT_EQ(service->requestsTo("POST", "marketing/directives/801/acknowledge/").size(), 1u);

    // A list that is no list leaves the panel as it was.
    service->route("GET", "marketing/directives/dispatch/",
                   FakeResponse::json(200, {{"status", "success"}, {"directives", {{"id", 1}}}}));
    // The directives value is now a JSON object where an array is expected. Taking it as an empty
    // list would hide the panel, so the three cards must survive.
    run(controller->loadDirectives());
    settle();
    EXPECT_EQ(panel->cards().size(), 3);
}

// Covers the ways out of the dashboard: the discussion sheet, the lead page, the pipeline and the
// sector page. The first lead's id holds a slash and a question mark, which would change the
// meaning of a path if they were not encoded.
TEST_F(DashboardScreenTest, TheFeedOpensTheDiscussionAndTheLeadByItsEncodedId) {
    signIn(QStringLiteral("MED_REP"));
    Json first = leadJson("a/b?c");
    // Record 72 has neither notes nor a representative, so its card has to drop the notes line and
    // use the fallback name.
    first["activities"] = Json::array({activityJson(71, "Samples left."), activityJson(72, "", nullptr)});
    Json second = leadJson("L2");
    // With an empty facility name the card shows the physician instead.
    second["facility_name"] = "";
    second["phy_name"] = "د. سلمى يحيى";
    second["activities"] = Json::array({activityJson(73, "Demo booked.")});
    service->route("GET", "marketing/leads/",
                   FakeResponse::json(200, {{"status", "success"}, {"data", Json::array({first, second})}}));
    auto* screen = open();
    waitIdle();
    const QList<QWidget*> cards = screen->activityFeed()->cards();
    // Cards follow the records 71, 72 and 73 across both leads, so cards[1] is the one without
    // notes and cards[2] belongs to the second lead.
    ASSERT_EQ(cards.size(), 3);
    EXPECT_FALSE(screen->activityFeed()->emptyBox()->isVisible());
    EXPECT_NE(cards[0]->findChild<ElidedLabel*>(QStringLiteral("ActivityNotes")), nullptr);
    EXPECT_EQ(cards[1]->findChild<ElidedLabel*>(QStringLiteral("ActivityNotes")), nullptr) << "no notes, no line";
    EXPECT_EQ(cards[2]->findChild<ElidedLabel*>(QStringLiteral("ActivityLead"))->text(), QString::fromUtf8("د. سلمى يحيى"));

    struct Opened {
        qint64 id;
        QString title, rep;
    };
    std::vector<Opened> opened;
    // Records what the card hands over, so the id, title and representative can be compared
    // without showing the sheet.
    setActivityDiscussionOpener([&](QWidget*, qint64 id, const QString& title, const QString& rep) {
        opened.push_back({id, title, rep});
    });
    QTest::mouseClick(cards[1]->findChild<QPushButton*>(QStringLiteral("OpenDiscussion")), Qt::LeftButton);
    // Removed before the assertions, because a failed one returns at once and would leave the
    // shared opener pointing at a dead local.
    setActivityDiscussionOpener({});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].id, 72);
    EXPECT_EQ(opened[0].title, "Facility a/b?c");
    EXPECT_EQ(opened[0].rep, "Rep");
    EXPECT_FALSE(openActivityDiscussionSheet(screen, 72, "x", "y")) << "unregistered, it only logs";

    QTest::mouseClick(cards[0]->findChild<QToolButton*>(QStringLiteral("OpenLead")), Qt::LeftButton);
    // Waits for a lead page of whatever id and compares the full path afterwards, so a wrong
    // encoding fails on the text and not as a timeout. The slash becomes %2F and the question mark
    // %3F; a bare slash would add a segment that "/marketing/lead/:id" does not have.
    ASSERT_TRUE(waitFor([&] { return router->location().startsWith("/marketing/lead/"); }));
    EXPECT_EQ(router->location(), "/marketing/lead/a%2Fb%3Fc");
    router->pop();
    settle();
    QTest::mouseClick(screen->viewAllButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return router->location() == "/marketing/pipeline"; }));
    // The whole stack is compared: the pipeline was pushed on top of the dashboard, and the lead
    // page was really removed by the pop.
    EXPECT_EQ(router->locations(), QStringList({"/start", "/marketing/pipeline"}));
    router->pop();
    settle();
    screen->openSector(5);
    ASSERT_TRUE(waitFor([&] { return router->location() == "/supervisor/intelligence"; }));
}

// Messages are shown by comparing two states, so the first half passes hand-made states to the
// screen and the second half lets a real failing load produce the change.
TEST_F(DashboardScreenTest, NewTextsShowErrorFirstThenSuccessAndAreCleared) {
    signIn(QStringLiteral("MED_REP"));
    auto* screen = open();
    waitIdle();
    MarketingWorkspaceState before = state();
    // Both texts are new compared with `before`, which makes their order visible: the error is
    // shown and the success queued behind it.
    MarketingWorkspaceState both = before;
    both.errorMessage = QStringLiteral("Server unreachable");
    both.successMessage = QStringLiteral("Sample request queued!");
    screen->showWorkspaceMessages(before, both);
    SnackBar* shown = SnackBar::current(screen);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), "Server unreachable");
    EXPECT_EQ(shown->kind(), SnackBar::Kind::error);
    EXPECT_EQ(SnackBar::waiting(screen).size(), 1) << "the success waits for the error's turn";
    shown->dismiss();
    // There may be a moment with no bar between the two, so the pointer is tested before its kind
    // is read.
    ASSERT_TRUE(waitFor([&] { return SnackBar::current(screen) && SnackBar::current(screen)->kind() == SnackBar::Kind::success; }));
    EXPECT_EQ(SnackBar::current(screen)->text(), "Sample request queued!");
    SnackBar::current(screen)->dismiss();
    settle();

    // A text already shown is not shown again by the next state that still carries it.
    MarketingWorkspaceState again = both;
    // Only the loading flag differs between `both` and `again`, so the unchanged texts must not
    // bring up a bar.
    again.isLoading = true;
    screen->showWorkspaceMessages(both, again);
    EXPECT_EQ(SnackBar::current(screen), nullptr);

    // Texts set by the workspace's own operations reach the listener, once, and are cleared after.
    service->route("GET", "marketing/dashboard/", FakeResponse::json(500, {{"message", "Dashboard down"}}));
    run(controller->loadDashboard());
    settle();
    ASSERT_NE(SnackBar::current(screen), nullptr);
    EXPECT_EQ(SnackBar::current(screen)->kind(), SnackBar::Kind::error);
    // Clearing matters because an unchanged text is not shown again: if it stayed in the state,
    // the same failure on the next load would go unnoticed.
    EXPECT_FALSE(state().errorMessage.has_value());
    EXPECT_EQ(screen->figureValues(), QStringList({"62 / 100", "3 / 5"})) << "the figures it had stay";
}

// The opening loads are the page's own: a failure that arrives while another page covers the dashboard is told
// once, there and then.
TEST_F(DashboardScreenTest, AnOpeningLoadThatFailsUnderAnotherPageIsToldOnce) {
    signIn(QStringLiteral("MED_REP"));
    // The gate holds the reply until the test opens it, so the failure arrives at a chosen moment
    // and not after a guessed delay. Test and reply share ownership of it.
    auto gate = std::make_shared<ReplyGate>();
    service->route("GET", "marketing/dashboard/",
                   FakeResponse::json(500, {{"message", "Dashboard down"}}).heldBy(gate));
    open();
    // The request must have left before the dashboard is covered, otherwise the test would not
    // prove that the failure belongs to a load already running.
    ASSERT_TRUE(waitFor([this] { return !service->requestsTo("GET", "marketing/dashboard/").empty(); }));
    router->push(QStringLiteral("/marketing/pipeline"));
    settle();
    // Created before the gate opens, so that a bar shown and dismissed quickly is still recorded.
    SnackBarRecorder shown(router->view());
    gate->open();
    ASSERT_TRUE(waitFor([this] { return !state().isLoading; }));
    ASSERT_TRUE(waitFor([&] { return SnackBar::current(router->view()) != nullptr; }));
    // Dismisses bars until none is left. A duplicate would be waiting behind the first one, and
    // this brings it up where the recorder can count it.
    while (SnackBar* bar = SnackBar::current(router->view())) {
        bar->dismiss();
        settle();
    }
    // Exactly one bar for the failure; on a mismatch the recorded texts are printed to show what
    // else appeared.
    ASSERT_EQ(shown.shown().size(), 1u) << shown.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(shown.shown()[0].kind, SnackBar::Kind::error);
    EXPECT_TRUE(shown.shown()[0].text.contains(QStringLiteral("Dashboard down"))) << shown.shown()[0].text.toStdString();
}

// Unlike the opening, a refresh sends its requests one after another. The dashboard and lead
// replies are delayed by 150 ms each, which gives time to look at the state between the steps.
TEST_F(DashboardScreenTest, PullToRefreshRunsTheLoadsInOrderWithTheBarUntilTheLeadsEnd) {
    signIn(QStringLiteral("MED_REP"));
    auto* screen = open();
    waitIdle();
    service->clearRequests();
    service->route("GET", "marketing/dashboard/",
                   FakeResponse::json(200, {{"status", "success"}, {"data", {{"kpis", {{"visits_done", 70}}}}}})
                       .after(150));
    service->route("GET", "marketing/leads/", FakeResponse::json(200, leadsPage({"L1"})).after(150));
    // The task is kept and not waited for yet, so the refreshing flag and the bar can be checked
    // while it runs.
    auto task = screen->refreshAll();
    EXPECT_TRUE(screen->isRefreshing());
    EXPECT_TRUE(screen->refreshBar()->isVisible());
    ASSERT_TRUE(waitFor([&] { return workspacePaths().size() == 1; }));
    // 60 ms is well inside the dashboard's 150 ms delay, so a directives request sent alongside it
    // would already be in the list.
    QTest::qWait(60);
    EXPECT_EQ(workspacePaths().size(), 1) << "the directives wait for the dashboard";
    // The third request is the lead load, whose reply is still 150 ms away, so the bar has to be
    // visible at this point.
    ASSERT_TRUE(waitFor([&] { return workspacePaths().size() == 3; }));
    EXPECT_EQ(workspacePaths(), kThreeLoads);
    EXPECT_TRUE(screen->refreshBar()->isVisible()) << "until the lead load has ended";
    // Waits for the refresh itself to end. Only then is the bar expected to be gone and the lead
    // L1 to be in the state.
    async::waitFor(std::move(task));
    EXPECT_FALSE(screen->refreshBar()->isVisible());
    EXPECT_EQ(idsOf(state().leads), QStringList({"L1"}));

    // F5 is the same pull.
    service->clearRequests();
    service->route("GET", "marketing/dashboard/", FakeResponse::json(200, {{"status", "success"}}));
    service->route("GET", "marketing/leads/", FakeResponse::json(200, leadsPage({})));
    // Qt shortcuts fire only in the active window, so the window is activated before the key is
    // sent.
    screen->activateWindow();
    QTest::keyClick(screen, Qt::Key_F5);
    // Not refreshing is also true before F5 has taken effect, so the three new requests are
    // required too.
    ASSERT_TRUE(waitFor([&] { return !screen->isRefreshing() && workspacePaths().size() == 3; }));
}

// Checks the column limit on the real page, then takes screenshots in wide and narrow form and in
// both languages with a directive list and a feed on show.
TEST_F(DashboardScreenTest, GridsWidenOnlyAboveEightHundredAndBothLanguagesRead) {
    signIn(QStringLiteral("MED_REP"), "Amal Saleh");
    Json lead = leadJson("L1");
    lead["activities"] = Json::array({activityJson(71, "Discussed the new cardiology line; samples left.")});
    service->route("GET", "marketing/leads/", FakeResponse::json(200, {{"status", "success"}, {"data", {lead}}}));
    service->route("GET", "marketing/directives/dispatch/",
                   FakeResponse::json(200, {{"status", "success"},
                                            {"directives", {directiveJson(801, "URGENT", false),
                                                            directiveJson(802, "NORMAL", true)}}}));
    // The grids measure the width inside the sections' padding: 832 leaves exactly 800, 833 one more.
    auto* screen = open({832, 900});
    waitIdle();
    EXPECT_EQ(screen->sectorGrid()->columns(), 3);
    EXPECT_EQ(screen->figureGrid()->columns(), 2);
    // Resizes the open page by a single pixel, so the grids must lay themselves out again when the
    // width changes and not only when they are built.
    router->view()->resize(833, 900);
    settle();
    EXPECT_EQ(screen->sectorGrid()->columns(), 6);
    EXPECT_EQ(screen->figureGrid()->columns(), 4);

    router->view()->resize(1280, 1100);
    // Waits out the entrance animation plus 400 ms, so the screenshot does not catch the sections
    // half way in.
    QTest::qWait(MarketingDashboardScreen::kEntranceMs + 400);
    saveScreenshot(screen, QStringLiteral("dashboard_rep_en_1280"));
    router->view()->resize(600, 1500);
    settle();
    saveScreenshot(screen, QStringLiteral("dashboard_rep_en_600"));
    // The language changes while the page is open, so the title, greeting, figure labels and
    // button must be renewed in place. The user's name is data and stays as it was sent. TearDown
    // switches back to English.
    switchLanguageForTests(QStringLiteral("ar"));
    settle();
    EXPECT_EQ(screen->appBar()->title(), QString::fromUtf8("مركز قيادة العلاقات العامة (CRM)"));
    EXPECT_EQ(screen->header()->greeting()->text(), QString::fromUtf8("مرحباً بعودتك، Amal Saleh"));
    EXPECT_EQ(screen->figureLabels(), QStringList({QString::fromUtf8("الزيارات المنجزة"),
                                                   QString::fromUtf8("التحويلات الناجحة")}));
    EXPECT_EQ(screen->viewAllButton()->text(), QString::fromUtf8("عرض الكل"));
    saveScreenshot(screen, QStringLiteral("dashboard_rep_ar_600"));
    router->view()->resize(1280, 1100);
    settle();
    saveScreenshot(screen, QStringLiteral("dashboard_rep_ar_1280"));
}

}  // namespace
