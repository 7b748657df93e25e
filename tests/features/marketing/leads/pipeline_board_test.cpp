/*
 * Runs the pipeline board screen with its actual widgets and the fixture's controller, while a
 * fake service answers the requests and records them. A test routes its answers first, because the
 * screen loads leads on its own once it is open, then opens it, waits for that load and acts
 * through clicks, keys, wheel or drag. Results are read in three places: the widgets, the
 * workspace behind state() and the recorded requests. The interface language is shared by the
 * whole program, so the tests that switch to Arabic switch back to English at their end.
 */
#include "features/marketing/ui/pipeline_board_screen.h"

#include "features/marketing/ui/lead_card_delegate.h"
#include "features/marketing/ui/lead_list_model.h"
#include "features/marketing/ui/lead_list_view.h"
#include "features/marketing/ui/lead_stage_filter.h"
#include "features/marketing/ui/pipeline_board_view.h"
#include "features/marketing/ui/pipeline_column.h"
#include "features/marketing/ui/pipeline_stage.h"
#include "features/marketing/ui/production_error_dialog.h"
#include "features/marketing/ui/text_lines.h"
#include "core/models/lead.h"
#include "core/theme/text_styles.h"
#include "shell/router/app_router.h"
#include "shell/ui/debouncer.h"
#include "shell/ui/segmented_switch.h"
#include "shell/ui/snack_bar.h"
#include "tests/support/ui/emoji_glyphs.h"
#include "tests/features/marketing/leads/leads_fixture.h"
#include "tests/support/ui/screenshot.h"
#include "tests/support/ui/snack_bar_recorder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <QApplication>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

class PipelineBoardTest : public LeadsTest {
  protected:
    // The event loop gets only a few turns here, so the opening load may still be under way on
    // return; waitForOpening() is the step that waits for it. The caller owns the screen, which
    // therefore goes at the end of the test body, before TearDown().
    std::unique_ptr<PipelineBoardScreen> openBoard(std::optional<QString> campaign = std::nullopt, int width = 1280) {
        auto screen = std::make_unique<PipelineBoardScreen>(controller, campaign);
        screen->resize(width, 860);
        screen->show();
        settle();
        return screen;
    }

    // Waits for the opening loads and forgets their requests.
    void waitForOpening(PipelineBoardScreen& screen) {
        // Both halves are needed: before the first request goes out isLoading is false as well, so
        // that flag alone could end the wait too early. A timeout leaves this helper but not the
        // test that called it. The recorded requests stay in the service, so a test that counts
        // later ones calls clearRequests() itself.
        ASSERT_TRUE(waitFor([&] { return !state().isLoading && service->requestsTo("GET", "marketing/leads/").size() > 0; }));
        settle();
        (void)screen;
    }

    // Requests for all pages; firstPageRequests() narrows them to page 1.
    std::vector<RecordedRequest> leadRequests() const { return service->requestsTo("GET", "marketing/leads/"); }
};

}  // namespace

// Nine leads go in and seven reach a column. Stages match by exact case, so "WON" and "Demo" find
// no column, while the lead with an empty stage joins "new" beside lead 1.
TEST_F(PipelineBoardTest, ColumnsHoldTheirExactStageAndAStagelessLeadStandsInNew) {
    // Long names and real specialties, so that the pictures show how the cards wrap and cut.
    const Json longNamed = {{"facility_name", "Al-Shifa Specialist Polyclinic & Diagnostics Centre of Sana'a"},
                            {"specialty_category", "obgyn"}, {"classification", "A"}, {"lead_score", 87}};
    const Json arabicNamed = {{"facility_name", "مستشفى الثورة العام النموذجي للأمراض الباطنية والجراحة"},
                              {"specialty_category", "family_medicine"}, {"classification", "B"}};
    holdLeads({richLead("1", "new"), richLead("2", ""), richLead("3", "contacted", longNamed), richLead("4", "WON"),
               richLead("5", "won"), richLead("6", "demo"), richLead("7", "lost"), richLead("8", "negotiating", arabicNamed),
               richLead("9", "Demo")});
    auto screen = openBoard();
    waitForOpening(*screen);
    screen->setViewMode(PipelineBoardScreen::ViewMode::kanban);
    settle();
    EXPECT_EQ(screen->body(), PipelineBoardScreen::Body::board);

    // Lists the ids in the order they were loaded, so the comparison below checks the order inside
    // a column as well as its members.
    const std::vector<std::pair<const char*, QStringList>> expected = {
        {"new", {"1", "2"}}, {"contacted", {"3"}}, {"demo", {"6"}}, {"negotiating", {"8"}}, {"won", {"5"}}, {"lost", {"7"}}};
    ASSERT_EQ(screen->boardView()->columns().size(), 6u);
    for (const auto& [stage, ids] : expected) {
        SCOPED_TRACE(stage);
        PipelineColumn* column = screen->boardView()->column(QString::fromLatin1(stage));
        ASSERT_NE(column, nullptr);
        QStringList shown;
        // Rows are counted and indexed through the column's filter, because the view's indexes
        // belong to that filter and not to the full lead model.
        for (int row = 0; row < column->filter()->rowCount(); ++row)
            shown << column->view()->leadIdAt(column->filter()->index(row, 0));
        EXPECT_EQ(shown, ids);
        EXPECT_EQ(column->countText(), QString::number(ids.size()));
    }
    // Outside the six, a lead shows only in the list, with a grey stripe.
    EXPECT_EQ(screen->leadModel()->rowCount(), 9);
    // The two colour lookups differ on purpose-built input: the board's takes the key exactly and
    // gives "WON" the colour for other stages, while pipelineStageColor() still gives it the
    // green.
    EXPECT_EQ(boardStageColor(QStringLiteral("WON")), PipelineStage::otherColor());
    EXPECT_EQ(pipelineStageColor(QStringLiteral("WON")), QColor(0x4C, 0xAF, 0x50));
    // The pictures cover both languages, the wide and the 420 pixel window, and both views. The
    // language goes back to English on the way, so the next test starts in it.
    saveScreenshot(screen.get(), QStringLiteral("pipeline_board_kanban_en"));
    switchLanguageForTests(QStringLiteral("ar"));
    saveScreenshot(screen.get(), QStringLiteral("pipeline_board_kanban_ar"));
    screen->setViewMode(PipelineBoardScreen::ViewMode::list);
    screen->resize(420, 860);
    settle();
    saveScreenshot(screen.get(), QStringLiteral("pipeline_list_420_ar"));
    switchLanguageForTests(QStringLiteral("en"));
    saveScreenshot(screen.get(), QStringLiteral("pipeline_list_420_en"));
    screen->setViewMode(PipelineBoardScreen::ViewMode::kanban);
    settle();
    saveScreenshot(screen.get(), QStringLiteral("pipeline_board_kanban_420_en"));
}

// The six columns are wider than the window: the wheel turned over the board brings the last ones into view,
// in both languages, and back.
TEST_F(PipelineBoardTest, TheWheelOverTheBoardBringsTheColumnsPastTheWindowsEdgeIntoView) {
    holdLeads({richLead("1", "new")});
    auto screen = openBoard();
    waitForOpening(*screen);
    screen->setViewMode(PipelineBoardScreen::ViewMode::kanban);
    settle();
    PipelineBoardView* board = screen->boardView();
    QScrollBar* sideways = board->horizontalScrollBar();
    // With a maximum of 0 the value would equal the maximum without any scrolling, and the check
    // after the wheel turns would prove nothing.
    ASSERT_GT(sideways->maximum(), 0) << "the board fits: nothing to try";
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        switchLanguageForTests(QString::fromLatin1(language));
        settle();
        sideways->setValue(0);
        // Over the board's own margin, where no column's list takes the wheel.
        const QPoint at(board->viewport()->width() / 2, 4);
        // An angle of 120 is one notch of a common wheel, and a negative one turns it down. Forty
        // notches are meant to overshoot: the scroll bar stops at its maximum, so the value can be
        // compared exactly. The pixel delta is left empty, so the angle alone drives the scroll.
        for (int notch = 0; notch < 40; ++notch) {
            QWheelEvent down(at, board->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                             Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(board->viewport(), &down);
        }
        EXPECT_EQ(sideways->value(), sideways->maximum());
        // One notch the other way must leave the end at once, which shows that the wheel works in
        // both directions and that the overshoot was not stored up.
        QWheelEvent up(at, board->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(board->viewport(), &up);
        EXPECT_LT(sideways->value(), sideways->maximum());
    }
    switchLanguageForTests(QStringLiteral("en"));
}

// Deploy depends on four things: the role, the stage, the converted flag and whether the card is
// painted in the list or on the board. The delegate is asked directly, so none of these leads has
// to be loaded into the workspace.
TEST_F(PipelineBoardTest, DeployShowsOnlyInTheListForManagementRolesOnUnconvertedLeads) {
    const Lead open = Lead::fromJson(richLead("1", "negotiating"));
    const Lead won = Lead::fromJson(richLead("2", "won"));
    // The stage stays "new" so that only the converted flag can be the reason for the refusal.
    const Lead converted = Lead::fromJson(richLead("3", "new", {{"is_converted", true}}));
    // The lead is held by pointer to the locals above, which outlive the table.
    struct Case {
        const char* role;
        const Lead* lead;
        bool board;
        bool shown;
    };
    // The first row is the baseline: a distributor, an open lead, the list, shown. The last three
    // rows change one thing each against it: a won lead, a converted lead, the board.
    const std::vector<Case> cases = {
        {"DISTRIBUTOR", &open, false, true},      {"SUPERVISOR_DISTRIBUTOR", &open, false, true},
        {"SUPPLIER", &open, false, true},         {"SUPERUSER", &open, false, true},
        {"MED_REP", &open, false, false},         {"SALES_REP", &open, false, false},
        {"DISTRIBUTOR", &won, false, false},      {"DISTRIBUTOR", &converted, false, false},
        {"DISTRIBUTOR", &open, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.role) + " lead " + c.lead->id.toStdString() + (c.board ? " board" : " list"));
        // The sign-in comes before the screen is built, and a new screen is built per case, so no
        // delegate carries over from an earlier role.
        signInAs(QString::fromLatin1(c.role));
        // The delegates the screen paints its list and its board columns with.
        PipelineBoardScreen screen(controller);
        // Guards the front() below, which is undefined on an empty list.
        ASSERT_FALSE(screen.boardView()->columns().empty());
        const LeadCardDelegate* delegate =
            c.board ? screen.boardView()->columns().front()->view()->cardDelegate() : screen.listView()->cardDelegate();
        EXPECT_EQ(delegate->showsDeploy(*c.lead), c.shown);
    }
}

// The pause is 500 ms counted from the last key. The waits are chosen around that number, so
// changing the delay means changing them too.
TEST_F(PipelineBoardTest, SearchWaitsForAPauseAndTheLastTextWins) {
    holdLeads({richLead("1", "new")});
    auto screen = openBoard();
    waitForOpening(*screen);
    service->clearRequests();

    QTest::keyClicks(screen->searchField(), QStringLiteral("no"));
    // Traced: "no" is typed, 200 ms pass, "or" is typed, 300 ms pass. That is 500 ms after the
    // first keys but only 300 ms after the last, so a request at this point would mean that the
    // second burst had not restarted the wait.
    QTest::qWait(200);
    QTest::keyClicks(screen->searchField(), QStringLiteral("or"));
    QTest::qWait(300);
    EXPECT_TRUE(firstPageRequests().empty()) << "nothing before a 500 ms pause";
    ASSERT_TRUE(waitFor([&] { return firstPageRequests().size() == 1; }));
    // Longer than one full pause, so a second request still waiting on a timer would have gone out
    // by now.
    QTest::qWait(600);
    ASSERT_EQ(firstPageRequests().size(), 1u) << "one request per pause";
    EXPECT_EQ(firstPageRequests()[0].query.queryItemValue(QStringLiteral("search")), QStringLiteral("noor"));
    EXPECT_TRUE(screen->clearFiltersButton()->isVisibleTo(screen.get())) << "a search counts as a filter";

    // Emptying the field drops the key after the pause.
    service->clearRequests();
    // Clearing the field goes through the same wait as typing. The request then has no search key
    // at all, rather than one with an empty value, and the key also leaves the stored filters.
    screen->searchField()->clear();
    ASSERT_TRUE(waitFor([&] { return firstPageRequests().size() == 1; }));
    EXPECT_FALSE(firstPageRequests()[0].query.hasQueryItem(QStringLiteral("search")));
    EXPECT_FALSE(state().leadFilters.contains("search"));

    // A search typed just before closing never goes out.
    settle();
    service->clearRequests();
    QTest::keyClicks(screen->searchField(), QStringLiteral("late"));
    // Destroys the screen while the wait for "late" is still running; the 700 ms that follow
    // outlast the 500 ms pause, so a timer that survived the screen would show up as a request.
    screen.reset();
    QTest::qWait(700);
    EXPECT_TRUE(firstPageRequests().empty());
}

TEST_F(PipelineBoardTest, NextPageNearTheEndAndWhenTheRowsDoNotFillTheList) {
    // Pages of 20 until page 3, which is empty.
    service->route("GET", "marketing/leads/", [](const RecordedRequest& request) {
        const int page = request.query.queryItemValue(QStringLiteral("page")).toInt();
        std::vector<Json> leads;
        // Ids run from 100 to 119 on page 1 and from 200 to 219 on page 2, so no lead repeats and
        // two pages add up to 40. From page 3 on the loop does not run and the page is empty.
        for (int i = 0; page < 3 && i < 20; ++i) leads.push_back(richLead(std::to_string(page * 100 + i), "new"));
        return FakeResponse::json(200, pageOf(leads));
    });
    auto screen = openBoard(std::nullopt, 900);
    waitForOpening(*screen);
    ASSERT_EQ(state().leads.size(), 20);
    ASSERT_EQ(leadRequests().size(), 1u) << "twenty cards fill the list; no second page yet";

    QScrollBar* bar = screen->listView()->verticalScrollBar();
    // Stops 150 pixels short of the end: being near it is enough to ask for page 2, without
    // reaching the last row.
    bar->setValue(bar->maximum() - 150);
    ASSERT_TRUE(waitFor([&] { return state().leads.size() == 40; }));
    EXPECT_EQ(leadRequests().back().query.queryItemValue(QStringLiteral("page")), QStringLiteral("2"));
    // While a page loads the list has one row more than there are leads, so 40 rows for 40 leads
    // shows that the extra row is gone.
    EXPECT_EQ(screen->listView()->model()->rowCount(), 40) << "the spinner row went with the load";

    // A short page leaves the list unfilled: it asks for the next one itself.
    service->route("GET", "marketing/leads/", [](const RecordedRequest& request) {
        const int page = request.query.queryItemValue(QStringLiteral("page")).toInt();
        std::vector<Json> leads;
        if (page == 1) leads = {richLead("1", "new"), richLead("2", "demo")};
        if (page == 2) leads = {richLead("3", "new")};
        return FakeResponse::json(200, pageOf(leads));
    });
    // Starts over from page 1 and replaces the forty leads. Traced: page 1 gives two leads, too
    // few to fill the list, page 2 adds one, still too few, and page 3 is empty, which ends the
    // loading with leadsPage at 3.
    screen->refresh();
    ASSERT_TRUE(waitFor([&] { return state().leadsPage == 3 && !state().hasMoreLeads; }));
    EXPECT_EQ(idsOf(state().leads), (QStringList{"1", "2", "3"}));
}

TEST_F(PipelineBoardTest, ErrorsOpenTheDialogOnceAndSuccessesShowGreenThenClear) {
    // Status 200 with a body cut off in the middle of an object: the request succeeds and reading
    // the answer fails, so the error does not come from a server message.
    service->route("GET", "marketing/leads/", FakeResponse::raw(200, "{\"status\": \"success\", \"data\": [{\"id\""));
    auto screen = openBoard();
    ASSERT_TRUE(waitFor([&] { return screen->errorDialog() != nullptr; }));
    ProductionErrorDialog* dialog = screen->errorDialog();
    EXPECT_FALSE(dialog->errorText().isEmpty());
    EXPECT_EQ(dialog->textBox()->toPlainText(), *state().errorMessage);
    // A list emptied by the failure shows the failure's own text behind the dialog, never that no lead matches.
    EXPECT_EQ(screen->body(), PipelineBoardScreen::Body::failed);
    EXPECT_EQ(screen->emptyText()->text(), dialog->textBox()->toPlainText());
    EXPECT_NE(screen->emptyText()->text(), QStringLiteral("No leads match your criteria."));
    saveScreenshot(dialog, QStringLiteral("pipeline_error_dialog"));

    QTest::mouseClick(dialog->copyButton(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), dialog->errorText());
    ASSERT_NE(SnackBar::current(dialog), nullptr);
    EXPECT_EQ(SnackBar::current(dialog)->text(), QStringLiteral("Error copied to clipboard! Send this to the Dev Team."));
    EXPECT_EQ(SnackBar::current(dialog)->background(), QColor(0x4C, 0xAF, 0x50));
    EXPECT_TRUE(dialog->isVisible()) << "copying keeps the dialog open";

    // The same text again opens nothing new; Close clears the texts.
    auto openDialogs = [&] {
        // Counts the visible dialogs only, since a closed one may remain a child of the screen for
        // a while.
        int open = 0;
        for (auto* shown : screen->findChildren<ProductionErrorDialog*>()) open += shown->isVisible();
        return open;
    };
    // The route still gives the broken answer, so this load fails with the text already on show.
    run(controller->loadLeads());
    settle();
    EXPECT_EQ(openDialogs(), 1);
    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(state().errorMessage.has_value());
    EXPECT_EQ(openDialogs(), 0);

    service->route("DELETE", "marketing/activities/5/", FakeResponse::empty(204));
    // The leads route gives well-formed pages from here on, so a reload cannot bring the earlier
    // error back among the success notices.
    servePage({richLead("1", "new")});
    EXPECT_TRUE(run(controller->deleteVisitRecord(5)));
    settle();
    // It waits behind the copy notice still on screen.
    SnackBar* deleted = latestSnackBar(screen.get());
    ASSERT_NE(deleted, nullptr);
    EXPECT_EQ(deleted->text(), QStringLiteral("Visit record deleted."));
    EXPECT_EQ(deleted->kind(), SnackBar::Kind::success);
    // The message is taken out of the workspace once it has been handed to the snack bar, so it
    // cannot be told a second time.
    EXPECT_FALSE(state().successMessage.has_value());
}

// A failure left in the workspace by a page above (the lead's detail) is stale once the board is back on top:
// the board's next operation fails with the same words and still tells them.
TEST_F(PipelineBoardTest, TheSameFailureAgainAfterReturningFromAPageAboveIsToldAgain) {
    // The route keeps failing for the whole test, so all loads end with the same words.
    service->route("GET", "marketing/leads/", FakeResponse::json(500, {{"message", "Board offline"}}));
    RouteTable table;
    table.add(QStringLiteral("/start"), RouteFrame::window, [](const RouteArgs&) { return new QLabel("start"); });
    table.add(QStringLiteral("/board"), RouteFrame::window,
              [this](const RouteArgs&) { return new PipelineBoardScreen(controller, std::nullopt); });
    table.add(QStringLiteral("/above"), RouteFrame::window, [](const RouteArgs&) { return new QLabel("lead detail"); });
    AppRouter router(table, QStringLiteral("/start"));
    router.view()->resize(1280, 900);
    router.view()->show();
    router.push(QStringLiteral("/board"));
    ASSERT_TRUE(waitFor([&] { return qobject_cast<PipelineBoardScreen*>(router.currentPage()) != nullptr; }));
    auto* board = qobject_cast<PipelineBoardScreen*>(router.currentPage());
    // Searches from the window that holds the router's pages, so a dialog counts whichever page in
    // that window opened it.
    const auto openDialogs = [&] {
        int open = 0;
        for (auto* shown : router.view()->window()->findChildren<ProductionErrorDialog*>()) open += shown->isVisible();
        return open;
    };
    ASSERT_TRUE(waitFor([&] { return openDialogs() == 1; }));
    // Copied before the dialog is closed, because the later steps compare against it.
    const QString failure = board->errorDialog()->textBox()->toPlainText();
    QTest::mouseClick(board->errorDialog()->closeButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(openDialogs(), 0);

    router.push(QStringLiteral("/above"));
    settle();
    // This load runs while the board is covered. Its failure stays in the workspace, as no page on
    // top closes a dialog and clears it.
    run(controller->loadLeads());
    settle();
    ASSERT_EQ(state().errorMessage, failure) << "the page above left the failure in the workspace";
    router.pop();
    settle();
    // The same screen object is back, not a new one, so whatever it remembers about errors it has
    // told is still in force.
    ASSERT_EQ(router.currentPage(), board);
    EXPECT_EQ(openDialogs(), 0);

    // Starts a new load that fails with the same words as before. Comparing texts alone could not
    // tell this failure from the stale one, so the return to the board has to make the difference.
    board->clearFilters();
    ASSERT_TRUE(waitFor([&] { return openDialogs() == 1; }));
    EXPECT_EQ(board->errorDialog()->textBox()->toPlainText(), failure);
}

TEST_F(PipelineBoardTest, ADropSendsTheColumnsStageAlsoOnItsOwnColumn) {
    holdLeads({richLead("L1", "new"), richLead("L2", "demo")});
    service->route("POST", "marketing/leads/L1/update-stage/", FakeResponse::json(200, {{"status", "success"}}));
    auto screen = openBoard();
    waitForOpening(*screen);
    // Segment 1 is the board and segment 0 the list; the click takes the way a user would, instead
    // of calling setViewMode().
    screen->viewSwitch()->segment(1)->click();
    settle();
    ASSERT_EQ(screen->viewMode(), PipelineBoardScreen::ViewMode::kanban);
    EXPECT_FALSE(screen->refreshButton()->isVisibleTo(screen.get())) << "the board has no pull to refresh";

    // Lifts the first card of "new" and drops it on the named column. It starts from "new" in both
    // calls, which works because the service keeps serving L1 with that stage after the first
    // move.
    auto drag = [&](const char* to) {
        PipelineColumn* from = screen->boardView()->column(QStringLiteral("new"));
        QWidget* viewport = from->view()->viewport();
        const QPoint grab = from->view()->visualRect(from->filter()->index(0, 0)).center();
        QTest::mousePress(viewport, Qt::LeftButton, {}, grab);
        // The long press fires on its own timer; a busy machine may run it late, so wait for the lift itself.
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen->boardView()->dragPicture() != nullptr; }, 5000))
            << "a held press lifts the card";
        PipelineColumn* target = screen->boardView()->column(QString::fromLatin1(to));
        // The pressed widget keeps receiving the mouse until the release, even over another
        // column. The move and the release therefore go to the source viewport, with a point
        // inside the target column translated into the source's coordinates.
        const QPoint over = viewport->mapFromGlobal(target->mapToGlobal(QPoint(170, 300)));
        QTest::mouseMove(viewport, over);
        EXPECT_TRUE(target->isDropHighlighted());
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, over);
        settle();
    };
    service->clearRequests();
    // A drop on the card's own column is not skipped: it posts "new" for a lead that is already in
    // "new".
    drag("new");
    ASSERT_TRUE(waitFor([&] { return !service->requestsTo("POST", "marketing/leads/L1/update-stage/").empty(); }));
    EXPECT_EQ(service->requestsTo("POST", "marketing/leads/L1/update-stage/")[0].json(), (Json{{"new_stage", "new"}}));
    ASSERT_TRUE(waitFor([&] { return firstPageRequests().size() == 1; })) << "a confirmed move reloads page 1";

    // The reload after the first move has to finish before the next press, since new rows arriving
    // in the column during a press would lose the card.
    ASSERT_TRUE(waitFor([&] { return !state().isLoading; }));
    settle();
    drag("demo");
    // The log was not cleared in between, so the second move is entry 1 of two.
    ASSERT_TRUE(waitFor([&] { return service->requestsTo("POST", "marketing/leads/L1/update-stage/").size() == 2; }));
    EXPECT_EQ(service->requestsTo("POST", "marketing/leads/L1/update-stage/")[1].json(), (Json{{"new_stage", "demo"}}));
    EXPECT_EQ(screen->boardView()->dragPicture(), nullptr);
}

// A host program may show the content as a native child window; the lifted card goes over that content (a
// picture on the window itself would sit beneath it, out of sight).
TEST_F(PipelineBoardTest, TheLiftedCardGoesOverTheNativeContentOfTheWindow) {
    holdLeads({richLead("L1", "new")});
    // The release at the end drops the card on its own column, which sends a stage update, so that
    // request needs an answer.
    service->route("POST", "marketing/leads/L1/update-stage/", FakeResponse::json(200, {{"status", "success"}}));
    QWidget window;
    auto* outer = new QVBoxLayout(&window);
    outer->addWidget(new QLabel(QStringLiteral("host strip")));
    auto* content = new QWidget(&window);
    // Gives this child a native window of its own, which the platform stacks above what the parent
    // window paints.
    content->setAttribute(Qt::WA_NativeWindow);
    outer->addWidget(content, 1);
    auto* inner = new QVBoxLayout(content);
    auto screen = std::make_unique<PipelineBoardScreen>(controller);
    // The layout makes the screen a child of content while the unique_ptr still owns it. The
    // screen has to be destroyed before the window, otherwise it would be deleted twice; declared
    // after the window, it also goes first when an assertion ends the test early.
    inner->addWidget(screen.get());
    window.resize(1280, 900);
    window.show();
    // The board reloads its leads once it is shown; a press made before that reload lands would lose its card
    // when the column takes the new rows.
    ASSERT_TRUE(waitFor([&] { return leadRequests().size() >= 2 && !state().isLoading; }));
    settle();
    screen->setViewMode(PipelineBoardScreen::ViewMode::kanban);
    settle();

    PipelineColumn* from = screen->boardView()->column(QStringLiteral("new"));
    QWidget* viewport = from->view()->viewport();
    const QPoint grab = from->view()->visualRect(from->filter()->index(0, 0)).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, grab);
    ASSERT_TRUE(waitFor([&] { return screen->boardView()->dragPicture() != nullptr; }));
    // The picture's parent is the native child and not the top window, which is what puts it above
    // the content.
    EXPECT_EQ(screen->boardView()->dragPicture()->parentWidget(), content);
    EXPECT_TRUE(screen->boardView()->dragPicture()->isVisible());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, grab);
    settle();
    screen.reset();
}

TEST_F(PipelineBoardTest, ACampaignInTheRouteFiltersTheBoardOnlyWhenItIsAWholeNumber) {
    // Only sets the route and loads nothing, so the first request recorded is the screen's own and
    // carries its filter.
    servePage({richLead("1", "new")});
    {
        auto screen = openBoard(QStringLiteral("7"));
        waitForOpening(*screen);
        EXPECT_EQ(firstPageRequests().back().query.queryItemValue(QStringLiteral("campaign")), QStringLiteral("7"));
        // The route's text "7" is stored as the number 7; the comparison would fail for a JSON
        // string.
        EXPECT_EQ(state().leadFilters, (Json{{"campaign", 7}}));
        EXPECT_TRUE(screen->clearFiltersButton()->isVisibleTo(screen.get()));
        screen->clearFilters();
        ASSERT_TRUE(waitFor([&] { return !state().isLoading; }));
        EXPECT_TRUE(state().leadFilters.empty());
    }
    // Drops the first screen's requests, so that back() below can only be one from the second
    // screen.
    service->clearRequests();
    // Starts with a digit but is not a whole number. The value is dropped entirely: the request
    // has no campaign key, not the 7 in front, and the screen counts no filter as set.
    auto screen = openBoard(QStringLiteral("7/../x?"));
    waitForOpening(*screen);
    EXPECT_FALSE(firstPageRequests().back().query.hasQueryItem(QStringLiteral("campaign")));
    EXPECT_FALSE(screen->clearFiltersButton()->isVisibleTo(screen.get()));
}

namespace {

// The card shows the stage key in upper case and the specialty as stored, in both languages: no code becomes a word.
TEST_F(PipelineBoardTest, CardsShowTheStageKeyAndTheStoredSpecialtyInBothLanguages) {
    struct Case {
        const char* stage;
        const char* specialty;
        const char* raw;
        QString stageText;
        QString specialtyText;
    };
    const Case cases[] = {
        {"contacted", "obgyn", "", QStringLiteral("CONTACTED"), QStringLiteral("obgyn")},
        {"NEGOTIATING", "family_medicine", "", QStringLiteral("NEGOTIATING"), QStringLiteral("family_medicine")},
        // "other" gives way to the free text; a stage the board has no column for stays the server's.
        {"on_hold", "other", "Sports medicine", QStringLiteral("ON_HOLD"), QStringLiteral("Sports medicine")},
        {"demo", "", "Cardio", QStringLiteral("DEMO"), QStringLiteral("Cardio")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        // The texts come from static functions of the delegate, so a lead alone is enough and no
        // screen is opened.
        const Lead lead = Lead::fromJson(richLead("1", c.stage, {{"specialty_category", c.specialty}, {"specialty_raw", c.raw}}));
        switchLanguageForTests(QStringLiteral("en"));
        // Only the label in front is translated. The stage after it is the stored key in upper
        // case, so "contacted" reads "CONTACTED" under both labels.
        EXPECT_EQ(LeadCardDelegate::stageLineText(lead), QStringLiteral("Visit Status ") + c.stageText);
        // Only the end is compared, because the subtitle starts with the emoji and the name.
        EXPECT_TRUE(LeadCardDelegate::subtitleText(lead).endsWith(QStringLiteral(" • ") + c.specialtyText))
            << LeadCardDelegate::subtitleText(lead).toStdString();
        switchLanguageForTests(QStringLiteral("ar"));
        EXPECT_EQ(LeadCardDelegate::stageLineText(lead), QStringLiteral("حالة الزيارة ") + c.stageText);
        EXPECT_TRUE(LeadCardDelegate::subtitleText(lead).endsWith(QStringLiteral(" • ") + c.specialtyText))
            << LeadCardDelegate::subtitleText(lead).toStdString();
    }
    switchLanguageForTests(QStringLiteral("en"));
}

// The subtitle starts with the doctor emoji, a man, a joiner, a staff and the emoji form: laid out in the card's
// font it is one picture of one font, not a man beside a staff from another.
TEST_F(PipelineBoardTest, TheDoctorBeforeTheNameIsOnePicture) {
    if (!hasColourEmojiFont()) GTEST_SKIP() << "no colour emoji font on this machine";
    const Lead lead = Lead::fromJson(richLead("1", "new", {{"phy_name", "Dr. Huda"}}));
    // Five UTF-16 units: two for the man, which lies outside the basic plane, and one each for the
    // joiner, the staff and the emoji form. That is the length passed to startGlyphs() below, so
    // the glyphs looked at stop before the space.
    const QString doctor = QStringLiteral("\U0001F468\u200D\u2695\uFE0F");
    ASSERT_TRUE(LeadCardDelegate::subtitleText(lead).startsWith(doctor + QLatin1Char(' ')));
    const StartGlyphs glyphs = startGlyphs(LeadCardDelegate::subtitleText(lead), doctor.size(), LeadCardDelegate::subtitleFont());
    // A font that cannot join the sequence draws the man and the staff apart and gives more than
    // one inked glyph; the families in the message tell which fonts took part.
    EXPECT_EQ(glyphs.inked, 1) << glyphs.families.join(QStringLiteral(", ")).toStdString();
}

TEST_F(PipelineBoardTest, CardTextStaysInsideItsBox) {
    // Cairo's line box is nearly twice its size: two lines of it once ran into the text below.
    QImage canvas(260, 120, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    // The box covers rows 10 to 51. The canvas is larger on all sides, so text that runs out of
    // the box still leaves ink that can be found.
    const QRect box(10, 10, 120, 42);
    {
        QPainter painter(&canvas);
        drawTextLines(painter, box, QStringLiteral("Al-Shifa Specialist Polyclinic and Diagnostics Centre"),
                      TextLinesStyle{appFont(15, 700), Qt::black, 2, Qt::LeftToRight});
    }
    // Stays at -1 if nothing is painted, which fails the first check below. Rows are read from top
    // to bottom, so the last one stored is the lowest. Pixels of grey 200 or lighter count as
    // blank, which leaves out the faintest edges of the letters.
    int lowestInk = -1;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (qGray(canvas.pixel(x, y)) < 200) lowestInk = y;
    // The middle of the box is row 31: ink below it means that a second line was drawn.
    EXPECT_GT(lowestInk, box.top() + box.height() / 2) << "the text wraps onto its second line";
    // bottom() is 51 here, the last row inside the box, so ink may reach row 53 and no further.
    EXPECT_LE(lowestInk, box.bottom() + 2);
}

TEST_F(PipelineBoardTest, TheChosenViewIsTheSegmentThatStandsOut) {
    holdLeads({richLead("1", "new")});
    auto screen = openBoard();
    waitForOpening(*screen);
    // The ground of each segment, away from its text and icon.
    auto ground = [&](int index) {
        QPushButton* segment = screen->viewSwitch()->segment(index);
        return segment->grab().toImage().pixelColor(6, segment->height() / 2);
    };
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        switchLanguageForTests(QString::fromLatin1(language));
        // Both views are set in turn for each language, so the white ground has to move from one
        // segment to the other and cannot simply be fixed to one.
        screen->setViewMode(PipelineBoardScreen::ViewMode::list);
        settle();
        EXPECT_EQ(ground(0), QColor(Qt::white));
        EXPECT_NE(ground(1), QColor(Qt::white));
        screen->setViewMode(PipelineBoardScreen::ViewMode::kanban);
        settle();
        EXPECT_NE(ground(0), QColor(Qt::white));
        EXPECT_EQ(ground(1), QColor(Qt::white));
    }
    // The loop ended in Arabic, so this reads the Arabic interface.
    EXPECT_EQ(screen->viewSwitch()->segment(1)->text(), QStringLiteral("Kanban")) << "the same word in Arabic";
    switchLanguageForTests(QStringLiteral("en"));
}

TEST_F(PipelineBoardTest, TheEmptyTextKeepsTheHeightOfAllItsLines) {
    servePage({});
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        switchLanguageForTests(QString::fromLatin1(language));
        // A new screen per language, opened after the switch, so its first layout is already made
        // with that language's text. At 300 pixels wide the text has to wrap.
        auto screen = openBoard(std::nullopt, 300);
        waitForOpening(*screen);
        ASSERT_EQ(screen->body(), PipelineBoardScreen::Body::empty);
        QLabel* text = screen->emptyText();
        // heightForWidth() gives the height that the wrapped text needs at the label's present
        // width; a smaller label would cut off its last lines.
        EXPECT_GE(text->height(), text->heightForWidth(text->width()));
        // A lower limit for the width, measured with the English words in both languages: it keeps
        // the layout from squeezing the text into a tall, narrow strip, which the height check
        // alone would accept.
        EXPECT_GE(text->width(), text->fontMetrics().horizontalAdvance(QStringLiteral("No leads match")));
        saveScreenshot(screen.get(), QStringLiteral("pipeline_empty_300_") + QString::fromLatin1(language));
    }
    switchLanguageForTests(QStringLiteral("en"));
}

}  // namespace
