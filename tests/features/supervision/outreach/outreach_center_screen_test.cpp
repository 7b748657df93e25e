/*
 * Drives the users outreach centre as a user would, with typing, clicks on painted cards, keys and
 * sheets, over a scripted service. The cards are painted by a delegate and are not widgets, so the
 * tests ask it where a part lies and click there. Opening the screen loads the user list twice;
 * the helper waits for both loads and then clears the record, so counts after it start at zero.
 * Sheets, the bulk bar and the snack bar are checked through the screen, while selection and
 * running work are read from its controller. Delayed or gated replies expose what happens while a
 * request is running.
 */
#include "features/supervision/ui/users_outreach_center_screen.h"

#include "features/supervision/state/users_outreach_entry.h"
#include "features/supervision/ui/bulk_lead_conversion_sheet.h"
#include "features/supervision/ui/convert_user_to_lead_sheet.h"
#include "features/supervision/ui/follow_up_user_delegate.h"
#include "features/supervision/ui/follow_up_user_model.h"
#include "features/supervision/ui/log_outreach_activity_sheet.h"
#include "features/supervision/ui/outreach_kpi_chip.h"
#include "features/supervision/ui/users_outreach_bulk_bar.h"
#include "features/supervision/ui/whatsapp_dispatcher_sheet.h"
#include "shell/home/quick_actions_button.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/card_buttons.h"
#include "shell/ui/debouncer.h"
#include "shell/ui/snack_bar.h"
#include "tests/support/ui/snack_bar_recorder.h"
#include "tests/features/supervision/outreach/outreach_fixture.h"
#include "tests/support/ui/data_text_probe.h"
#include "tests/support/ui/ui_test_env.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest/QTest>

// The set-up scripts an empty campaign list and one page with users 1 to 3 and no further page. A
// test that needs other data has to replace the reply before it opens the screen, because the
// loads start on show.
class OutreachCenterScreenTest : public OutreachTest {
  protected:
    void SetUp() override {
        OutreachTest::SetUp();
        useAppLookForTests();
        service->route("GET", "marketing/campaigns/", FakeResponse::json(200, Json::array()));
        users(followUpPage(followUpUsers(1, 3), false, {{"total_users_count", 3}}));
    }

    // Replaces the list reply for the requests that follow. What an open screen already shows
    // stays until it loads again.
    void users(Json body) { service->route("GET", kFollowUpPath, FakeResponse::json(200, std::move(body))); }

    // A shown screen whose opening loads have both landed.
    std::unique_ptr<UsersOutreachCenterScreen> openScreen() {
        auto screen = std::make_unique<UsersOutreachCenterScreen>();
        screen->resize(1000, 800);
        screen->show();
        // After the first of the two loads the controller may be idle for a moment, so the idle
        // flag alone would let the helper return too early. The count of 2 closes that gap.
        EXPECT_TRUE(settle([&] { return count("GET", kFollowUpPath) >= 2 && !screen->controller()->state().isLoading; }));
        // Without this, the counts in the tests would include the opening loads.
        service->clearRequests();
        return screen;
    }

    // Clicks a part of a row's card where the delegate paints it.
    void click(UsersOutreachCenterScreen& screen, int row, FollowUpUserDelegate::Part part) {
        // The rectangles are in the viewport's coordinates, so the click goes to the viewport and
        // not to the list. The row must exist and the part must lie within the view, since nothing
        // here scrolls to it.
        QListView* list = screen.list();
        const QModelIndex index = list->model()->index(row, 0);
        const QRect rect = list->visualRect(index);
        const QRect target = screen.delegate()->partRect(part, rect, *screen.model()->userAt(row), list->layoutDirection());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, target.center());
    }

    // Gives null both when no sheet is open and when the open one has other content, so a single
    // ASSERT_TRUE covers the two failures.
    template <class T>
    T* sheetContent(UsersOutreachCenterScreen& screen) {
        BottomSheet* sheet = screen.openSheet();
        return sheet ? qobject_cast<T*>(sheet->content()) : nullptr;
    }
};

TEST_F(OutreachCenterScreenTest, OpeningLoadsTwiceThenShowsTheCardsAndFigures) {
    auto screen = std::make_unique<UsersOutreachCenterScreen>();
    // Read before show: a screen that has not asked for anything yet already presents the
    // placeholder, not an empty result.
    EXPECT_EQ(screen->shownBody(), "skeleton");
    screen->show();
    ASSERT_TRUE(settle([&] { return count("GET", kFollowUpPath) == 2 && !screen->controller()->state().isLoading; }));
    // The whole query is compared, so this also proves that an untouched search field and role
    // menu add no parameters, and that the second opening load asks for page 1 again.
    EXPECT_EQ(service->requestsTo("GET", kFollowUpPath).back().query.toString(), "page=1&timeframe=all");
    EXPECT_EQ(count("GET", QStringLiteral("marketing/campaigns/")), 1u);
    EXPECT_EQ(screen->shownBody(), "list");
    EXPECT_EQ(screen->model()->rowCount(), 3);
    EXPECT_FALSE(screen->kpiStrip()->isHidden());
    // The first figure comes from total_users_count in the reply. The page sends no wholesaler
    // figure, and the last chip shows a zero for it.
    EXPECT_EQ(screen->kpiChips().front()->text(), "Total 3");
    EXPECT_EQ(screen->kpiChips().back()->text(), "Wholesalers 0");
}

TEST_F(OutreachCenterScreenTest, ThreeLettersWithinTheDelayMakeOneRequest) {
    auto screen = openScreen();
    // The three key presses come well inside the search delay, and each one has to restart or
    // share the same wait. After 200 ms there is still no request, and the one that follows
    // carries the whole word, not "a" or "al".
    QTest::keyClicks(screen->searchField(), "ali");
    EXPECT_FALSE(screen->clearSearchAction()->isVisible());  // not shown on typing
    spin(200);
    EXPECT_EQ(count("GET", kFollowUpPath), 0u);
    ASSERT_TRUE(settle([&] { return count("GET", kFollowUpPath) == 1; }));
    EXPECT_EQ(service->lastRequest().query.queryItemValue("q"), "ali");
    EXPECT_TRUE(screen->clearSearchAction()->isVisible());  // the load redrew the screen
}

TEST_F(OutreachCenterScreenTest, AMenuChoiceAppliesAtOnceAndAPendingSearchStillFires) {
    auto screen = openScreen();
    // Leaves a search waiting while the menu is used. The first request belongs to the menu and
    // the second to the search once its delay has run out, so the menu's own load must not cancel
    // the waiting search.
    QTest::keyClicks(screen->searchField(), "x");
    screen->roleMenu()->setCurrentIndex(3);
    // setCurrentIndex alone does not emit activated, so the user's choice is completed by hand.
    // Index 3 is the PHARMACY role.
    emit screen->roleMenu()->activated(3);
    ASSERT_TRUE(settle([&] { return count("GET", kFollowUpPath) == 1; }));
    EXPECT_EQ(service->lastRequest().query.queryItemValue("role"), "PHARMACY");
    ASSERT_TRUE(settle([&] { return count("GET", kFollowUpPath) == 2; }));
}

// A failed page 1 is no empty result: the list says why it is empty, also after the red bar cleared the text,
// until a load answers again.
TEST_F(OutreachCenterScreenTest, EmptyResultShowsItsTextAndAFailedLoadShowsItsFailure) {
    // Set before opening, so both opening loads are refused and no earlier page is there to be
    // shown instead.
    users({{"status", "error"}, {"message", "Server busy"}});
    auto screen = openScreen();
    const QString failure = QStringLiteral("Unexpected Runtime Error: Exception: Server busy");
    EXPECT_EQ(screen->shownBody(), "empty");
    EXPECT_EQ(screen->emptyText()->text(), failure);
    SnackBar* bar = SnackBar::current(screen.get());
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->kind(), SnackBar::Kind::error);
    EXPECT_EQ(bar->text(), failure);
    EXPECT_FALSE(screen->controller()->state().errorMessage);  // cleared once shown
    // A language switch makes the screen write its texts again. The failure must come through it
    // even though the controller's message is already cleared, so the list cannot take it from
    // there.
    switchLanguageForTests(QStringLiteral("ar"));
    EXPECT_EQ(screen->emptyText()->text(), failure);
    switchLanguageForTests(QStringLiteral("en"));

    users(followUpPage(Json::array(), false));
    // The click has to raise isLoading before it returns, or the wait below would pass at once on
    // the old state.
    screen->refreshButton()->click();
    ASSERT_TRUE(settle([&] { return !screen->controller()->state().isLoading; }));
    EXPECT_EQ(screen->shownBody(), "empty");
    EXPECT_EQ(screen->emptyText()->text(), "No matching users found.");
}

// Whatever floats at the window's foot (Quick Actions, or the bulk bar while a selection is held), the list
// scrolled to its end shows its last card whole above it.
TEST_F(OutreachCenterScreenTest, SelectionShowsTheBulkBarAndMakesRoomForIt) {
    // Twelve cards are more than a window 700 high can show, so the list really scrolls and its
    // end can fall under a floating control.
    users(followUpPage(followUpUsers(1, 12), false, {{"total_users_count", 12}}));
    auto screen = openScreen();
    screen->resize(1000, 700);
    QListView* list = screen->list();
    // Compares the foot of the last card with the top of the floating control after mapping both
    // into the screen's coordinates. The spin lets pending layout settle first, and the scroll bar
    // goes back to the top so that the next click on row 0 finds its card in view.
    const auto lastCardClearOf = [&](const QWidget* floating) {
        spin(50);
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        const QRect last = list->visualRect(list->model()->index(list->model()->rowCount() - 1, 0));
        const int foot = list->viewport()->mapTo(screen.get(), QPoint(0, last.bottom())).y();
        const int top = floating->mapTo(screen.get(), QPoint(0, 0)).y();
        list->verticalScrollBar()->setValue(0);
        return foot < top;
    };
    const auto* quick = screen->findChild<QuickActionsButton*>();
    ASSERT_NE(quick, nullptr);
    EXPECT_TRUE(lastCardClearOf(quick)) << "the last card ends under Quick Actions";
    EXPECT_TRUE(screen->bulkBar()->isHidden());

    click(*screen, 0, FollowUpUserDelegate::Part::checkBox);
    EXPECT_EQ(screen->controller()->state().selectedUserIds, (QList<qint64>{1}));
    // The bar may appear a little after the selection changes, and its position matters to the
    // next check, so the test waits for it.
    ASSERT_TRUE(settle([&] { return !screen->bulkBar()->isHidden(); }));
    EXPECT_TRUE(lastCardClearOf(screen->bulkBar())) << "the last card ends under the bulk bar";
    EXPECT_EQ(screen->bulkBar()->countText(), "1 users selected");  // the count and the words as given
    // With user 1 already chosen, choosing all gives 12 and not 13: the selected user is not added
    // a second time.
    screen->selectAllButton()->click();
    EXPECT_EQ(screen->bulkBar()->countText(), "12 users selected");
    screen->refreshButton()->click();
    ASSERT_TRUE(settle([&] { return count("GET", kFollowUpPath) == 1 && !screen->controller()->state().isLoading; }));
    EXPECT_EQ(screen->controller()->state().selectedUserIds.size(), 12);  // a refresh keeps the selection
    // The close button is known to a screen reader by this name alone in the test, and the name
    // must follow the language while the bar stays open.
    EXPECT_EQ(screen->bulkBar()->closeButton()->accessibleName(), QStringLiteral("Clear selection"));
    switchLanguageForTests(QStringLiteral("ar"));
    EXPECT_EQ(screen->bulkBar()->closeButton()->accessibleName(), QStringLiteral("إلغاء التحديد"));
    switchLanguageForTests(QStringLiteral("en"));
    // Closing the bar ends the selection, so the bar hides within the click. The room left at the
    // list's foot then has to fit Quick Actions again.
    screen->bulkBar()->closeButton()->click();
    EXPECT_TRUE(screen->bulkBar()->isHidden());
    EXPECT_TRUE(lastCardClearOf(quick)) << "after the bar, the last card ends under Quick Actions";
}

// Scrolled to its end, the list's last card stands clear above the bulk bar, at a wide window (the bar beside
// Quick Actions) and a narrow one (the bar risen above it); a press on the tick of a card half out of the view
// ticks that card where the pointer is, and the list does not move under the pointer.
TEST_F(OutreachCenterScreenTest, NoCardStaysUnderTheBulkBarAndATickHalfOutOfViewIsTickedWhereItIs) {
    users(followUpPage(followUpUsers(1, 12), false, {{"total_users_count", 12}}));
    for (const int width : {1000, 560}) {
        SCOPED_TRACE(width);
        auto screen = openScreen();
        screen->resize(width, 700);
        // Selected through the controller and not by a click, because the bar only has to be
        // there; the click under test comes later on another card.
        screen->controller()->toggleSelection(1);
        QListView* list = screen->list();
        ASSERT_TRUE(settle([&] { return !screen->bulkBar()->isHidden(); }));
        spin(50);
        QScrollBar* bar = list->verticalScrollBar();
        bar->setValue(bar->maximum());
        const int lastRow = list->model()->rowCount() - 1;
        const QRect last = list->visualRect(list->model()->index(lastRow, 0));
        const QPoint lastFoot = list->viewport()->mapTo(screen.get(), QPoint(0, last.bottom()));
        const QPoint barTop = screen->bulkBar()->mapTo(screen.get(), QPoint(0, 0));
        EXPECT_LT(lastFoot.y(), barTop.y()) << "the last card ends under the bulk bar";

        // A card cut by the view's foot: its tick is pressed in the part that shows.
        bar->setValue(0);
        // Looks for the first card whose foot lies below the viewport. Its row depends on the
        // window width, as the card height may, so it is searched for and not fixed.
        int row = 0;
        QRect cut;
        for (; row <= lastRow; ++row) {
            cut = list->visualRect(list->model()->index(row, 0));
            if (cut.bottom() > list->viewport()->height()) break;
        }
        ASSERT_LE(row, lastRow);
        // Scrolled until the card shows its upper half only, its tick's row included.
        bar->setValue(bar->value() + cut.center().y() + 12 - list->viewport()->height());
        // The scroll above puts the card's middle 12 pixels above the view's foot. With a view 500
        // high and a middle at 540, the bar moves by 540 + 12 - 500 = 52 and the middle lands at
        // 488. The rectangle is stale after that and is read again.
        cut = list->visualRect(list->model()->index(row, 0));
        // Confirms that the card is still cut after scrolling. A card that was whole would prove
        // nothing about the list staying still.
        ASSERT_GT(cut.bottom(), list->viewport()->height());
        const QRect tick = screen->delegate()->partRect(FollowUpUserDelegate::Part::checkBox, cut,
                                                       *screen->model()->userAt(row), list->layoutDirection());
        ASSERT_LT(tick.center().y(), list->viewport()->height()) << "the tick itself is out of view";
        const int before = bar->value();
        // The id is taken before the click, so the check stays tied to the card that was aimed at
        // even if the list were to move.
        const qint64 user = screen->model()->userAt(row)->id;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, tick.center());
        EXPECT_EQ(bar->value(), before) << "the list moved under the pointer";
        EXPECT_TRUE(screen->controller()->state().selectedUserIds.contains(user));
        // If the press made the list scroll, the release would land on whatever had moved under
        // the pointer, perhaps a button that opens a sheet.
        EXPECT_EQ(screen->openSheet(), nullptr) << "the release opened another button's sheet";
        screen->controller()->clearSelection();
    }
}

TEST_F(OutreachCenterScreenTest, BulkSheetCarriesTheCountAndNoCampaignWithoutCampaigns) {
    service->route("POST", "marketing/users/bulk-create-leads/",
                   FakeResponse::json(200, {{"status", "success"}, {"message", "3 users are now leads."}}));
    auto screen = openScreen();
    // The method answers with null for an empty selection, so a caller has to check the result
    // before using the sheet.
    EXPECT_FALSE(screen->openBulkLeadConversionSheet());  // nothing selected: nothing opens
    screen->controller()->selectAll();
    screen->bulkBar()->convertButton()->click();
    auto* sheet = sheetContent<BulkLeadConversionSheet>(*screen);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title()->text(), "Bulk Convert (3 Users) to Leads");
    // The service lists no campaigns, so the menu is not built at all and its getter gives null.
    // The request then has no campaign field either, which the full comparison of the body proves.
    EXPECT_FALSE(sheet->campaignMenu());
    EXPECT_EQ(sheet->chosenClass(), "B");
    sheet->confirmButton()->click();
    ASSERT_TRUE(settle([&] { return count("POST", QStringLiteral("marketing/users/bulk-create-leads/")) == 1; }));
    EXPECT_EQ(service->requestsTo("POST", QStringLiteral("marketing/users/bulk-create-leads/")).back().json(),
              (Json{{"user_ids", {1, 2, 3}}, {"classification", "B"}}));
    // Waits for a bar of the success kind, so a bar of some other kind cannot end the wait early.
    ASSERT_TRUE(settle([&] { return SnackBar::current(screen.get()) &&
                                    SnackBar::current(screen.get())->kind() == SnackBar::Kind::success; }));
    EXPECT_EQ(SnackBar::current(screen.get())->text(), "3 users are now leads.");
    // A finished conversion also ends the selection, otherwise the same users could be sent again
    // from the bar.
    EXPECT_TRUE(screen->bulkBar()->isHidden());
}

TEST_F(OutreachCenterScreenTest, MakeLeadIsOffWhileAConversionRuns) {
    // The 300 ms delay keeps the conversion running long enough for the second click to fall
    // inside it.
    service->route("POST", "marketing/users/2/create-lead/",
                   FakeResponse::json(200, {{"status", "success"}}).after(300));
    auto screen = openScreen();
    // Rows count from 0 and the users from 1, so row 1 is user 2, the one in the scripted path.
    click(*screen, 1, FollowUpUserDelegate::Part::makeLead);
    auto* sheet = sheetContent<ConvertUserToLeadSheet>(*screen);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->detailLine()->text(), "SURGEON • +967771234567");
    sheet->confirmButton()->click();
    // Checked without waiting: the flag has to be up as soon as the click returns, or a quick
    // second press could slip in before the button goes off.
    ASSERT_TRUE(screen->controller()->state().isSubmitting);
    EXPECT_TRUE(screen->delegate()->conversionRunning());
    click(*screen, 1, FollowUpUserDelegate::Part::makeLead);
    // The button is off: no second sheet.
    EXPECT_TRUE(!screen->openSheet() || screen->openSheet()->isFinished());
    ASSERT_TRUE(settle([&] { return !screen->controller()->state().isSubmitting; }));
    // Counted after the first conversion has ended, so a second post that was merely queued would
    // show up as well.
    EXPECT_EQ(count("POST", QStringLiteral("marketing/users/2/create-lead/")), 1u);
}

// Tab walks a card's check box, name and three buttons, then the next card's; Space or Enter presses the ringed
// one, and "Make Lead" is passed over while a conversion runs.
TEST_F(OutreachCenterScreenTest, TabReachesEveryPartOfACardAndSpaceOrEnterPressesIt) {
    service->route("POST", "marketing/users/1/create-lead/",
                   FakeResponse::json(200, {{"status", "success"}}).after(300));
    auto screen = openScreen();
    // Key events depend on focus, and focus needs an active window, so the test waits for
    // activation before it sends the first key.
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    QListView* list = screen->list();
    CardButtons* keys = screen->cardButtons();
    // Focus arriving by Tab puts the ring on the first part of the first card. That is why the
    // loop sends no key for its first name.
    list->setFocus(Qt::TabFocusReason);
    // The second entry is the name that the scripted users carry, so the name itself is one of the
    // stops. The positions in this list are the button numbers used below: 0 is the check box, 3
    // is Log and 4 is Make Lead.
    const QStringList names{"Select User", "User", "WhatsApp", "Log", "Make Lead"};
    for (int i = 0; i < names.size(); ++i) {
        if (i > 0) QTest::keyClick(list, Qt::Key_Tab);
        EXPECT_EQ(keys->currentRow(), 0);
        EXPECT_EQ(keys->currentName(), names[i]);
    }
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_EQ(keys->currentRow(), 1) << "on to the next card's check box";
    QTest::keyClick(list, Qt::Key_Space);
    ASSERT_TRUE(settle([&] { return screen->controller()->state().selectedUserIds == QList<qint64>{2}; }));

    // The ring is placed directly to keep this step apart from the Tab order. Return and the
    // keypad's Enter are separate keys in Qt, so one is tried here and the other on Make Lead.
    keys->setCurrent(0, 3);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(sheetContent<LogOutreachActivitySheet>(*screen));
    screen->openSheet()->close();
    // The sheet has to be finished before the next one opens, or the helper could hand back the
    // old sheet.
    ASSERT_TRUE(settle([&] { return !screen->openSheet() || screen->openSheet()->isFinished(); }));

    // The sheet took the keyboard focus, so it is given back to the list before the next key.
    list->setFocus(Qt::OtherFocusReason);
    keys->setCurrent(0, 4);
    QTest::keyClick(list, Qt::Key_Enter);
    auto* convert = sheetContent<ConvertUserToLeadSheet>(*screen);
    ASSERT_TRUE(convert);
    convert->confirmButton()->click();
    ASSERT_TRUE(screen->delegate()->conversionRunning());
    list->setFocus(Qt::OtherFocusReason);
    // From Log on row 1 the next stop would be Make Lead, number 4. It is off during the
    // conversion, so the ring moves on to row 2, number 0.
    keys->setCurrent(1, 3);
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_EQ(keys->currentRow(), 2);
    EXPECT_EQ(keys->currentButton(), 0) << "Make Lead is off and passed over";
    // Tab cannot reach the button now, so the ring is forced onto it. This shows that the press
    // itself is refused too, not just the way there.
    keys->setCurrent(1, 4);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(!screen->openSheet() || screen->openSheet()->isFinished()) << "an off button presses nothing";
    // Lets the delayed reply arrive while the screen still exists.
    ASSERT_TRUE(settle([&] { return !screen->controller()->state().isSubmitting; }));
}

TEST_F(OutreachCenterScreenTest, AFailedLogKeepsItsChoicesForThatUser) {
    const QString path = QStringLiteral("marketing/users/1/log-outreach/");
    service->routeSequence("POST", path,
                           {FakeResponse::json(200, {{"status", "error"}}), FakeResponse::json(200, {{"status", "success"}})});
    auto screen = openScreen();
    click(*screen, 0, FollowUpUserDelegate::Part::log);
    auto* sheet = sheetContent<LogOutreachActivitySheet>(*screen);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->targetLine()->text(), "Target: User");
    // Index 3 is the no_answer outcome. No activated signal is sent here, as the sheet reads the
    // menu's current choice when it saves.
    sheet->outcomeMenu()->setCurrentIndex(3);
    sheet->notesField()->setPlainText("  Busy, call after noon  ");
    sheet->saveButton()->click();
    ASSERT_TRUE(settle([&] { return count("POST", path) == 1; }));
    EXPECT_EQ(service->lastRequest().json(), (Json{{"status", "no_answer"}, {"notes", "Busy, call after noon"}}));
    // The draft is kept once the refusal has come back, which a busy machine takes its time over.
    ASSERT_TRUE(settle([&] {
        const SnackBar* bar = latestSnackBar(screen.get());
        return bar && bar->kind() == SnackBar::Kind::error;
    }));
    // Opened for the same user through the method the card would use. The notes come back trimmed,
    // as they were sent, and the outcome comes back with them.
    screen->openLogOutreachActivitySheet(*screen->model()->userAt(0));
    sheet = sheetContent<LogOutreachActivitySheet>(*screen);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->notesField()->toPlainText(), "Busy, call after noon");
    EXPECT_EQ(sheet->outcomeMenu()->currentData().toString(), "no_answer");
    screen->openSheet()->close();

    // The kept choices belong to user 1. For user 2 the notes are empty and the outcome is the
    // default, contacted, so one user's words cannot be saved under another.
    screen->openLogOutreachActivitySheet(*screen->model()->userAt(1));  // another user starts afresh
    sheet = sheetContent<LogOutreachActivitySheet>(*screen);
    EXPECT_EQ(sheet->notesField()->toPlainText(), "");
    EXPECT_EQ(sheet->outcomeMenu()->currentData().toString(), "contacted");
}

TEST_F(OutreachCenterScreenTest, WhatsAppDispatcher) {
    const QString path = QStringLiteral("marketing/users/1/whatsapp-msg/");
    // The replies are used in order: the refused first press, the second press that opens the
    // sheet, and the change of template inside it.
    service->routeSequence("GET", path,
                           {FakeResponse::json(200, {{"status", "error"}, {"message", "No template"}}),
                            FakeResponse::json(200, {{"status", "success"}, {"message_preview", "Welcome Ali"}}),
                            FakeResponse::json(200, {{"status", "success"}, {"message_preview", "Catalogue"}})});
    auto screen = openScreen();
    click(*screen, 0, FollowUpUserDelegate::Part::whatsApp);
    ASSERT_TRUE(settle([&] { return SnackBar::current(screen.get()) != nullptr; }));
    EXPECT_FALSE(screen->openSheet());  // a failed first payload opens nothing

    click(*screen, 0, FollowUpUserDelegate::Part::whatsApp);
    ASSERT_TRUE(settle([&] { return screen->openSheet() != nullptr; }));
    auto* sheet = sheetContent<WhatsAppDispatcherSheet>(*screen);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(service->lastRequest().query.queryItemValue("template"), "welcome");
    EXPECT_EQ(sheet->messageField()->toPlainText(), "Welcome Ali");
    // The edit is there to be lost: choosing another template fetches its text and replaces what
    // the field holds.
    sheet->messageField()->setPlainText("Edited");
    sheet->templateMenu()->setCurrentIndex(2);
    emit sheet->templateMenu()->activated(2);
    // Waits for the field and not for the request, because the text changes only once the reply
    // has been read.
    ASSERT_TRUE(settle([&] { return sheet->messageField()->toPlainText() == "Catalogue"; }));
    EXPECT_EQ(service->lastRequest().query.queryItemValue("template"), "b2b_catalog");

    sheet->copyButton()->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Catalogue");
    ASSERT_TRUE(SnackBar::current(screen.get()));
    EXPECT_EQ(latestSnackBar(screen.get())->text(), "Copied!");
    EXPECT_EQ(latestSnackBar(screen.get())->kind(), SnackBar::Kind::primary);

    // With an empty message the link must leave out the text parameter altogether. It then ends
    // with the phone number, plus sign included.
    sheet->messageField()->clear();
    sheet->launchButton()->click();
    ASSERT_TRUE(settle([&] { return !launcher->opened.isEmpty(); }));
    EXPECT_EQ(launcher->opened.front().scheme(), "https");
    EXPECT_FALSE(launcher->opened.front().toString().contains("text="));
    EXPECT_TRUE(launcher->opened.front().toString().endsWith("+967771234567"));
}

TEST_F(OutreachCenterScreenTest, ADoublePressOnACardsWhatsAppFetchesOnceAndOpensOneSheet) {
    const QString path = QStringLiteral("marketing/users/1/whatsapp-msg/");
    // The 150 ms delay leaves the first fetch unanswered when the second press comes, and that is
    // the moment when a second fetch could start.
    service->route("GET", path,
                   FakeResponse::json(200, {{"status", "success"}, {"message_preview", "Welcome Ali"}}).after(150));
    auto screen = openScreen();
    click(*screen, 0, FollowUpUserDelegate::Part::whatsApp);
    click(*screen, 0, FollowUpUserDelegate::Part::whatsApp);
    ASSERT_TRUE(settle([&] { return screen->openSheet() != nullptr; }));
    // A second sheet could open a few events after the first, so pending events are worked off
    // before the sheets are counted.
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(count("GET", path), 1u);
    // Searches the whole window, since the screen's own getter gives one sheet and would hide a
    // second.
    EXPECT_EQ(screen->window()->findChildren<WhatsAppDispatcherSheet*>().size(), 1);
}

TEST_F(OutreachCenterScreenTest, AShortListAsksForTheNextPageItself) {
    // The opening loads page 1 twice, so two equal replies stand before page 2. One card in a
    // window 900 high leaves the list with nothing to scroll, so the next page cannot wait for a
    // scroll.
    service->routeSequence("GET", kFollowUpPath,
                           {FakeResponse::json(200, followUpPage(followUpUsers(1, 1), true)),
                            FakeResponse::json(200, followUpPage(followUpUsers(1, 1), true)),
                            FakeResponse::json(200, followUpPage(followUpUsers(2, 1), false))});
    auto screen = std::make_unique<UsersOutreachCenterScreen>();
    screen->resize(1000, 900);
    screen->show();
    // Two users mean that page 2 was added to page 1. Had it replaced the list, one would be left.
    ASSERT_TRUE(settle([&] { return screen->model()->users().size() == 2; }));
    EXPECT_EQ(service->requestsTo("GET", kFollowUpPath).back().query.queryItemValue("page"), "2");
    // Page 2 says that there are no more pages, yet the list is still short. The spin gives a
    // fourth request time to show itself.
    spin(200);
    EXPECT_EQ(count("GET", kFollowUpPath), 3u);  // no more pages: nothing further
}

TEST_F(OutreachCenterScreenTest, ASecondOpeningStartsAfresh) {
    {
        // The screen dies at the end of this scope. Its controller goes with it, so the role and
        // the selection have nowhere to live on.
        auto screen = openScreen();
        screen->roleMenu()->setCurrentIndex(2);
        screen->controller()->selectAll();
    }
    EXPECT_FALSE(currentUsersOutreachController());
    auto screen = openScreen();
    EXPECT_EQ(screen->roleMenu()->currentIndex(), 0);
    EXPECT_TRUE(screen->controller()->state().selectedUserIds.isEmpty());
}

// The centre closed while a log is on its way: the next opening gets a new holder that loads afresh, and the
// late reply shows nothing there.
TEST_F(OutreachCenterScreenTest, AReopeningWhileALogRunsStartsAfresh) {
    const QString path = QStringLiteral("marketing/users/1/log-outreach/");
    // The gate keeps the log unanswered across the closing and the reopening, so the reply comes
    // when a new holder is already in place.
    auto gate = std::make_shared<ReplyGate>();
    service->route("POST", path, FakeResponse::json(200, {{"status", "success"}}).heldBy(gate));
    {
        auto screen = openScreen();
        screen->roleMenu()->setCurrentIndex(2);
        ASSERT_TRUE(settle([&] { return !screen->controller()->state().isLoading; }));
        screen->openLogOutreachActivitySheet(*screen->model()->userAt(0));
        auto* sheet = sheetContent<LogOutreachActivitySheet>(*screen);
        ASSERT_TRUE(sheet);
        sheet->saveButton()->click();
        ASSERT_TRUE(settle([&] { return count("POST", path) == 1; }));
    }
    // Gives clean-up that waits for the event loop its turn before the holder is looked up.
    spin(20);
    EXPECT_FALSE(currentUsersOutreachController()) << "the running log kept the closed centre's holder";

    // The second opening is answered with user 9 alone, so rows left over from the first holder
    // would show at once as users 1 to 3.
    users(followUpPage(followUpUsers(9, 1), false, {{"total_users_count", 1}}));
    auto screen = openScreen();
    EXPECT_EQ(screen->roleMenu()->currentIndex(), 0);
    ASSERT_EQ(screen->model()->rowCount(), 1);
    EXPECT_EQ(screen->model()->userAt(0)->id, 9);
    // Opened after the new screen has loaded. A reply that still reached the centre would leave a
    // success message or change the rows, and both are checked after the spin.
    gate->open();
    spin(100);
    ASSERT_EQ(screen->model()->rowCount(), 1);
    EXPECT_FALSE(screen->controller()->state().successMessage);
}

// A sheet whose page has gone does nothing: the page went by navigation, the sheet's window stays.
TEST_F(OutreachCenterScreenTest, ASheetEndsWithThePageThatOpenedIt) {
    QWidget window;
    window.resize(1000, 800);
    // The window is the parent, so the screen can be deleted alone while the window lives on, as
    // when a router changes the page. The other tests hold the screen as a window of its own and
    // cannot show this.
    auto* screen = new UsersOutreachCenterScreen(&window);
    screen->resize(1000, 800);
    window.show();
    ASSERT_TRUE(settle([&] { return count("GET", kFollowUpPath) >= 2 && !screen->controller()->state().isLoading; }));
    const QString path = QStringLiteral("marketing/users/1/log-outreach/");
    service->route("POST", path, FakeResponse::json(200, {{"status", "success"}}));
    screen->openLogOutreachActivitySheet(*screen->model()->userAt(0));
    auto* content = sheetContent<LogOutreachActivitySheet>(*screen);
    ASSERT_TRUE(content);
    QPointer<QPushButton> save = content->saveButton();
    QPointer<BottomSheet> sheet = BottomSheet::of(content);

    delete screen;
    // The button must still exist straight after the page is deleted, or the click would test
    // nothing. The sheet may end later, in the spin, and the QPointer to it turns null if it is
    // destroyed.
    ASSERT_TRUE(save);
    save->click();
    spin(50);
    EXPECT_TRUE(!sheet || sheet->isFinished()) << "the sheet outlived its page";
    EXPECT_EQ(count("POST", path), 0u);
}

// A self-registered user's name is the user's own text: every sheet that names the user shows its characters.
TEST_F(OutreachCenterScreenTest, AUsersNameShowsAsTextInEverySheet) {
    // Replaces the three default users with one whose name is the markup itself, before the screen
    // opens and loads it.
    users(followUpPage(Json::array({followUpUserJson(1, kMarkupValue.toUtf8().constData())}), false,
                       {{"total_users_count", 1}}));
    service->route("GET", "marketing/users/1/whatsapp-msg/",
                   FakeResponse::json(200, {{"status", "success"}, {"message_preview", "Hello"}}));
    auto screen = openScreen();
    const struct {
        const char* name;
        FollowUpUserDelegate::Part part;
    } sheets[] = {
        {"convert to lead", FollowUpUserDelegate::Part::makeLead},
        {"log activity", FollowUpUserDelegate::Part::log},
        {"whatsapp", FollowUpUserDelegate::Part::whatsApp},
    };
    for (const auto& s : sheets) {
        click(*screen, 0, s.part);
        // A closed sheet may still be reported for a while, so the wait asks for one that is not
        // finished. Otherwise the probe could run on the sheet of the previous round.
        ASSERT_TRUE(settle([&] { return screen->openSheet() && !screen->openSheet()->isFinished(); })) << s.name;
        const MarkupProbe probe = probeMarkup(screen->openSheet());
        // At least one place must hold the name, otherwise the next check would pass on a sheet
        // that does not name the user at all.
        EXPECT_GE(probe.holding, 1) << s.name;
        EXPECT_EQ(probe.asMarkup, QStringList{}) << s.name;
        screen->openSheet()->close();
        // Lets the closed sheet go before the next click, which has to reach the card and not the
        // sheet above it.
        spin(50);
    }
}
