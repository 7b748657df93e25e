// The feed screen over the real controller: the numbers, the search and the chip, the cards, paging, coaching
// and "View Target".
#include "features/supervision/state/team_activity_feed_entry.h"
#include "features/supervision/ui/activity_card_delegate.h"
#include "features/supervision/ui/coaching_sheet.h"
#include "features/supervision/ui/team_activity_feed_screen.h"
#include "features/supervision/ui/team_activity_list_model.h"
#include "features/supervision/ui/team_activity_list_view.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/card_buttons.h"
#include "shell/ui/chip.h"
#include "shell/ui/snack_bar.h"
#include "tests/features/supervision/feed/feed_fixture.h"
#include "tests/support/ui/snack_bar_recorder.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

// The same path that `pageRequests()` counts, so the routes set here and the requests checked
// there belong together.
const QString feedScreenPath = QStringLiteral("marketing/team/activities/");

class FeedScreenTest : public FeedUiTest {
  protected:
    // Opens the feed and returns once its first load has ended, so a test must set its page route
    // before calling this. Tests that look at the loading state itself call `openRouter` directly
    // instead. The checks are EXPECT because GoogleTest's ASSERT macros cannot be used in a
    // function that returns a value.
    TeamActivityFeedScreen* openFeed(QSize size = {1280, 900}) {
        openRouter([] { return new TeamActivityFeedScreen; }, size);
        auto* screen = qobject_cast<TeamActivityFeedScreen*>(router->currentPage());
        EXPECT_NE(screen, nullptr);
        EXPECT_TRUE(settle([&] { return !screen->controller()->state().isLoading; }));
        return screen;
    }
    static QPoint centerOf(const QRect& r) { return r.center(); }
    // Clicks a button that is painted inside a card and is no widget of its own. The row is
    // scrolled into view first and the rectangle asked for afterwards, because scrolling moves it;
    // the click goes to the viewport, which is where an item view gets its mouse events.
    void click(TeamActivityFeedScreen* screen, int row, ActivityCardDelegate::Button button) {
        TeamActivityListView* list = screen->listView();
        list->scrollTo(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centerOf(list->buttonRect(row, button)));
    }
};

// A plain TEST without the fixture: these texts, colours and heights come from an activity alone,
// with no server, session or screen.
TEST(FeedScreenTexts, GpsShareAndCardFallbacks) {
    EXPECT_EQ(TeamActivityFeedScreen::gpsText(87.5), QStringLiteral("87.5%"));
    EXPECT_EQ(TeamActivityFeedScreen::gpsText(100), QStringLiteral("100.0%"));
    EXPECT_EQ(TeamActivityFeedScreen::gpsText(0), QStringLiteral("0.0%"));

    struct Case {
        const char* name;
        // Laid over the defaults of `feedActivity`, so a case names only the keys that matter to
        // it.
        FeedJson extra;
        QColor accent;
        QString title;
        QString repLine;
    };
    // The accent is green once there is feedback, even on a completed visit, blue for the exact
    // status "completed", and orange for the others here, "Completed" with a capital included. The
    // title falls from facility to lead name to "Medical Facility". Times are shown as written,
    // with no shift to local time: 14:30Z reads 02:30 PM and 09:05+03:00 reads 09:05 AM. A date
    // that cannot be read takes its bullet away with it.
    const std::vector<Case> cases = {
        {"coached wins over completed",
         {{"manager_feedback", "Push"}},
         QColor(0x4C, 0xAF, 0x50),
         QStringLiteral("Al-Noor Clinic"),
         QStringLiteral("Rep: Ali Saleh • Mar 05, 02:30 PM")},
        {"completed", FeedJson::object(), QColor(0x44, 0x8A, 0xFF), QStringLiteral("Al-Noor Clinic"),
         QStringLiteral("Rep: Ali Saleh • Mar 05, 02:30 PM")},
        {"planned, no facility",
         {{"status", "planned"}, {"lead_facility", ""}},
         QColor(0xFF, 0x98, 0x00),
         QStringLiteral("Dr. Noor"),
         QStringLiteral("Rep: Ali Saleh • Mar 05, 02:30 PM")},
        {"Completed is not completed",
         {{"status", "Completed"}, {"lead_facility", nullptr}, {"lead_name", nullptr}},
         QColor(0xFF, 0x98, 0x00),
         QStringLiteral("Medical Facility"),
         QStringLiteral("Rep: Ali Saleh • Mar 05, 02:30 PM")},
        {"no rep, an offset kept as written",
         {{"rep_details", nullptr}, {"scheduled_date", "2026-03-05T09:05:00+03:00"}},
         QColor(0x44, 0x8A, 0xFF),
         QStringLiteral("Al-Noor Clinic"),
         QStringLiteral("Rep: Field Agent • Mar 05, 09:05 AM")},
        {"an unreadable date shows no time",
         {{"scheduled_date", "soon"}},
         QColor(0x44, 0x8A, 0xFF),
         QStringLiteral("Al-Noor Clinic"),
         QStringLiteral("Rep: Ali Saleh")},
        {"an empty date shows no time",
         {{"scheduled_date", ""}},
         QColor(0x44, 0x8A, 0xFF),
         QStringLiteral("Al-Noor Clinic"),
         QStringLiteral("Rep: Ali Saleh")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FieldVisitRecord activity = FieldVisitRecord::fromJson(feedActivity(1, c.extra));
        EXPECT_EQ(ActivityCardDelegate::accentColor(activity), c.accent);
        EXPECT_EQ(ActivityCardDelegate::titleText(activity), c.title);
        EXPECT_EQ(ActivityCardDelegate::repLineText(activity), c.repLine);
    }
    // Long notes wrap: the card grows with them, and more on a narrow window.
    ActivityCardDelegate delegate;
    const FieldVisitRecord shortNotes = FieldVisitRecord::fromJson(feedActivity(1));
    // The replaced character splits the 400 letters into words of 50 and 349. The longer one has
    // no blank to wrap at, so the height has to be right for breaks inside a word as well, and for
    // Arabic after Latin text.
    const FieldVisitRecord longNotes = FieldVisitRecord::fromJson(
        feedActivity(1, {{"notes", std::string(60, 'x') + " " + std::string(400, 'y').replace(50, 1, " ") +
                                       " الطبيب مهتم بالعرض الجديد ويطلب عينات إضافية من خط القلب قبل نهاية الشهر."}}));
    EXPECT_GT(delegate.cardHeight(longNotes, 1280), delegate.cardHeight(shortNotes, 1280));
    EXPECT_GT(delegate.cardHeight(longNotes, 500), delegate.cardHeight(longNotes, 1280));
    // Notes that fit on one line at both widths give the same height, so width counts only through
    // wrapping.
    EXPECT_EQ(delegate.cardHeight(shortNotes, 500), delegate.cardHeight(shortNotes, 1280));

    // Blank notes get a placeholder text instead of an empty space, and a blank lead turns "View
    // Target" off.
    const FieldVisitRecord quiet = FieldVisitRecord::fromJson(feedActivity(1, {{"notes", ""}, {"lead", ""}}));
    EXPECT_EQ(ActivityCardDelegate::notesText(quiet), QStringLiteral("No field notes provided."));
    EXPECT_FALSE(ActivityCardDelegate::leadButtonEnabled(quiet));
}

// The one fixed reply serves every request, so the test reads what the screen asked for from the
// recorded queries. Their indexes follow the order of the steps: 0 is the opening, 1 to 3 the
// typing, 4 the clearing, 5 and 6 the chip.
TEST_F(FeedScreenTest, NumbersSearchAndChipReloadPageOne) {
    // Two of the numbers arrive as strings, "3" and "87.5", and must show just as the plain
    // numbers do.
    service->route("GET", feedScreenPath,
                   FakeResponse::json(200, feedPage(1, 3, false,
                                                    {{"total_visits", 12},
                                                     {"visits_today", "3"},
                                                     {"pending_coaching_feedback", 2},
                                                     {"gps_verified_percentage", "87.5"}})));
    TeamActivityFeedScreen* screen = openFeed();
    EXPECT_EQ(screen->kpiValue(0)->text(), QStringLiteral("12"));
    EXPECT_EQ(screen->kpiValue(1)->text(), QStringLiteral("3"));
    EXPECT_EQ(screen->kpiValue(2)->text(), QStringLiteral("2"));
    EXPECT_EQ(screen->kpiValue(3)->text(), QStringLiteral("87.5%"));
    EXPECT_EQ(screen->shownView(), TeamActivityFeedScreen::View::list);
    ASSERT_EQ(pageRequests().size(), 1u) << "the entry loads page 1, the screen starts nothing itself";

    // Every key press sends its own request, so three keys after the first load make four. The
    // search is trimmed: " " sends no search, " n" sends "n" and " no" sends "no".
    QTest::keyClicks(screen->searchField(), QStringLiteral(" no"));
    // Both halves are needed: the count already rises when the server gets the request, while its
    // reply may still be on the way.
    ASSERT_TRUE(settle([&] { return pageRequests().size() == 4u && !screen->controller()->state().isLoading; }));
    EXPECT_FALSE(pageRequests()[1].query.hasQueryItem(QStringLiteral("search"))) << "a blank is no search";
    EXPECT_EQ(pageRequests()[2].query.queryItemValue(QStringLiteral("search")), QStringLiteral("n"));
    EXPECT_EQ(pageRequests()[3].query.queryItemValue(QStringLiteral("search")), QStringLiteral("no"));
    screen->searchField()->clear();
    ASSERT_TRUE(settle([&] { return pageRequests().size() == 5u && !screen->controller()->state().isLoading; }));
    // The whole query is compared, to show that an emptied search leaves its key out and does not
    // send it blank.
    EXPECT_EQ(pageRequests()[4].query.toString(), QStringLiteral("page=1"));

    QTest::mouseClick(screen->unreviewedChip(), Qt::LeftButton);
    EXPECT_EQ(screen->feedbackFilter(), QStringLiteral("pending"));
    // Clicked again without waiting for the first reload, so the second is asked for while the
    // first may still run. Both must reach the server, in the order of the clicks.
    QTest::mouseClick(screen->unreviewedChip(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return pageRequests().size() == 7u && !screen->controller()->state().isLoading; }));
    EXPECT_EQ(pageRequests()[5].query.toString(), QStringLiteral("page=1&has_feedback=pending"));
    // The second click takes the filter off, and the `has_feedback` key goes with it.
    EXPECT_EQ(pageRequests()[6].query.toString(), QStringLiteral("page=1"));
}

TEST_F(FeedScreenTest, SkeletonThenEmptyTextAndTheSpinnerRowOnlyWhileLoadingMore) {
    // The replies are used in order: a late empty page, so the skeleton can be seen, then 30
    // activities with more to come, then two more held back 300 ms, so the spinner row can be
    // seen. The last ids start at 100 to stay clear of 1 to 30.
    service->routeSequence(
        "GET", feedScreenPath,
        {FakeResponse::json(200, feedPage(1, 0, false)).after(150), FakeResponse::json(200, feedPage(1, 30, true)),
         FakeResponse::json(200, feedPage(100, 2, false)).after(300)});
    // Not `openFeed`, which returns only after the load and so past the skeleton.
    openRouter([] { return new TeamActivityFeedScreen; });
    auto* screen = qobject_cast<TeamActivityFeedScreen*>(router->currentPage());
    EXPECT_EQ(screen->shownView(), TeamActivityFeedScreen::View::skeleton);
    ASSERT_TRUE(settle([&] { return !screen->controller()->state().isLoading; }));
    EXPECT_EQ(screen->shownView(), TeamActivityFeedScreen::View::empty);
    EXPECT_EQ(screen->emptyLabel()->text(), QStringLiteral("No team field activities found."));

    // Reloads page 1 and so takes the second reply of the sequence.
    screen->controller()->loadActivities();
    ASSERT_TRUE(settle([&] { return screen->listModel()->activityCount() == 30; }));
    EXPECT_FALSE(screen->listModel()->showsSpinner());
    // Scrolled to the end: the next page is asked for, with the spinner row after the last card meanwhile.
    screen->listView()->verticalScrollBar()->setValue(screen->listView()->verticalScrollBar()->maximum());
    ASSERT_TRUE(settle([&] { return screen->controller()->state().isLoadingMore; }));
    EXPECT_TRUE(screen->listModel()->showsSpinner());
    // 30 cards and the spinner row make 31. After the next page it is 30 + 2 = 32, so a spinner
    // row left behind would show up as a 33rd.
    EXPECT_EQ(screen->listModel()->rowCount(), 31);
    ASSERT_TRUE(settle([&] { return !screen->controller()->state().isLoadingMore; }));
    EXPECT_FALSE(screen->listModel()->showsSpinner());
    EXPECT_EQ(screen->listModel()->rowCount(), 32);
    EXPECT_EQ(pageRequests().back().query.queryItemValue(QStringLiteral("page")), QStringLiteral("2"));
}

// A feed emptied by a failed load shows that failure, also once it has been told, and never that no activity was
// found; the next good load shows the empty text again.
TEST_F(FeedScreenTest, AFailedLoadShowsItsFailureAndNoEmptyText) {
    // One failure, then a good but empty page: both leave the list without cards, and only the
    // text tells them apart.
    service->routeSequence("GET", feedScreenPath,
                           {FakeResponse::json(500, {{"detail", "Feed offline"}}),
                            FakeResponse::json(200, feedPage(1, 0, false))});
    openRouter([] { return new TeamActivityFeedScreen; });
    auto* screen = qobject_cast<TeamActivityFeedScreen*>(router->currentPage());
    ASSERT_TRUE(settle([&] { return screen->controller()->state().activitiesFailed; }));
    // A failed load has no view of its own; it uses the empty view with another text.
    EXPECT_EQ(screen->shownView(), TeamActivityFeedScreen::View::empty);
    EXPECT_NE(screen->emptyLabel()->text(), QStringLiteral("No team field activities found."));
    EXPECT_TRUE(screen->emptyLabel()->text().contains(QStringLiteral("Feed offline")))
        << screen->emptyLabel()->text().toStdString();
    // Clears the one-time messages, as happens once they have been shown. The label must keep the
    // reason all the same, since the list is still empty because of that failure.
    screen->controller()->clearMessages();
    EXPECT_TRUE(screen->emptyLabel()->text().contains(QStringLiteral("Feed offline")));

    screen->controller()->loadActivities();
    // The request count keeps the wait from passing on the state the first load left behind.
    ASSERT_TRUE(settle([&] { return !screen->controller()->state().isLoading && pageRequests().size() == 2u; }));
    EXPECT_EQ(screen->emptyLabel()->text(), QStringLiteral("No team field activities found."));
}

TEST_F(FeedScreenTest, APageThatDoesNotFillTheListAsksForTheNext) {
    // Page n holds the two ids n*10 and n*10+1, and pages 1 and 2 say there is more: three
    // requests and six activities in all.
    service->route("GET", feedScreenPath, [](const RecordedRequest& r) {
        const int page = r.query.queryItemValue(QStringLiteral("page")).toInt();
        return FakeResponse::json(200, feedPage(page * 10, 2, page < 3));
    });
    // The window is tall enough that two cards leave room, so no scrolling can ask for the next
    // page; the list must do so by itself after each arrival.
    TeamActivityFeedScreen* screen = openFeed({1280, 1400});
    ASSERT_TRUE(settle([&] { return screen->controller()->state().page == 3; }));
    // Time for a surplus fourth request to arrive, which the count below would then show.
    spin(100);
    EXPECT_EQ(pageRequests().size(), 3u) << "no page is asked for after the last";
    EXPECT_EQ(screen->listModel()->activityCount(), 6);
}

// Follows one activity through a blank text, a refused send and an accepted one. The draft has to
// survive the refusal and go with the acceptance, and each dispatch may reach the server only
// once.
TEST_F(FeedScreenTest, CoachingSendsOnceTurnsTheCardGreenAndKeepsARefusedDraft) {
    service->route("GET", feedScreenPath, FakeResponse::json(200, feedPage(1, 2, false)));
    int feedbackPosts = 0;
    bool refuse = true;
    // The refusal comes with HTTP 200, so only the `status` in the body tells it from an
    // acceptance. `refuse` is read at each request, which lets the test change the answer midway.
    // The 120 ms delay keeps the send running while the sheet is opened again.
    service->route("POST", QStringLiteral("marketing/team/activities/1/feedback/"), [&](const RecordedRequest&) {
        ++feedbackPosts;
        return FakeResponse::json(200, refuse ? FeedJson{{"status", "error"}, {"message", "Rep is on leave."}}
                                              : FeedJson{{"status", "success"}})
            .after(120);
    });
    TeamActivityFeedScreen* screen = openFeed();
    // Created before the first send, so that it sees every bar from the start.
    SnackBarRecorder shown(screen);
    using Shown = SnackBarRecorder::Shown;
    // The height without coaching, taken now to be compared with the coached card at the end.
    const int plainHeight = screen->listView()->visualRect(screen->listModel()->index(0)).height();

    click(screen, 0, ActivityCardDelegate::Button::coach);
    CoachingSheet* sheet = screen->openSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->coachingField()->toPlainText(), QString());
    sheet->coachingField()->setPlainText(QStringLiteral("   "));
    QTest::mouseClick(sheet->dispatchButton(), Qt::LeftButton);
    EXPECT_EQ(screen->openSheet(), sheet) << "a blank text is refused silently";

    // The blanks at both ends are trimmed before the text is kept or sent: it comes back below as
    // "Offer Net-30 terms".
    sheet->coachingField()->setPlainText(QStringLiteral("  Offer Net-30 terms  "));
    QTest::mouseClick(sheet->dispatchButton(), Qt::LeftButton);
    // A double click: the second press comes before the reply and must not post again, which
    // `feedbackPosts` shows further down. The sheet object has to outlive the first press for
    // this, although `openSheet()` no longer returns it.
    QTest::mouseClick(sheet->dispatchButton(), Qt::LeftButton);
    EXPECT_EQ(screen->openSheet(), nullptr);

    // Reopened while the send runs: the draft is there and cannot be sent a second time.
    click(screen, 0, ActivityCardDelegate::Button::coach);
    sheet = screen->openSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->coachingField()->toPlainText(), QStringLiteral("Offer Net-30 terms"));
    EXPECT_FALSE(sheet->dispatchButton()->isEnabled());
    // The reopened sheet follows the running send: its button comes back once the reply is in,
    // with no need to open the sheet again.
    ASSERT_TRUE(settle([&] { return sheet->dispatchButton()->isEnabled(); }));
    EXPECT_EQ(feedbackPosts, 1);
    // A refusal reads as every other refusal does.
    const Shown refused{SnackBar::Kind::error, "Unexpected Runtime Error: Exception: Rep is on leave."};
    EXPECT_EQ(shown.shown(), std::vector<Shown>({refused}));
    EXPECT_FALSE(screen->controller()->state().errorMessage) << "shown, then cleared";
    BottomSheet::of(sheet)->close();
    // Waits until the old sheet is gone, so that the next `openSheet()` can only return a new one.
    settle([&] { return screen->openSheet() == nullptr; });

    // Accepted: the card turns green with "Edit Coaching", and the draft is gone.
    refuse = false;
    click(screen, 0, ActivityCardDelegate::Button::coach);
    sheet = screen->openSheet();
    ASSERT_NE(sheet, nullptr);
    // The refused text is offered again as it was sent, so the rep's manager need not type it
    // twice.
    EXPECT_EQ(sheet->coachingField()->toPlainText(), QStringLiteral("Offer Net-30 terms"));
    QTest::mouseClick(sheet->dispatchButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return feedbackPosts == 2 && !screen->controller()->state().isSubmittingFeedback; }));
    // The refusal's bar may still be up. Dismissing it makes way for the success bar, which the
    // next check expects as the second and last one shown.
    if (SnackBar* bar = SnackBar::current(screen); bar && bar->kind() == SnackBar::Kind::error) bar->dismiss();
    EXPECT_EQ(shown.shown(),
              std::vector<Shown>({refused, {SnackBar::Kind::success, "Coaching guidance sent and notification dispatched!"}}));
    const FieldVisitRecord* coached = screen->listModel()->activityAt(0);
    ASSERT_NE(coached, nullptr);
    EXPECT_EQ(coached->managerFeedback, QStringLiteral("Offer Net-30 terms"));
    EXPECT_EQ(ActivityCardDelegate::accentColor(*coached), QColor(0x4C, 0xAF, 0x50));
    EXPECT_EQ(ActivityCardDelegate::coachButtonText(*coached), QStringLiteral("Edit Coaching"));
    // The draft is gone, so the text in the sheet opened last comes from the activity's own
    // feedback.
    EXPECT_TRUE(screen->draftOf(1).isEmpty());
    // Lets the list lay its rows out again before the new height is read.
    spin(60);
    EXPECT_GT(screen->listView()->visualRect(screen->listModel()->index(0)).height(), plainHeight)
        << "the coached card is measured again with its coaching box";
    click(screen, 0, ActivityCardDelegate::Button::coach);
    ASSERT_NE(screen->openSheet(), nullptr);
    EXPECT_EQ(screen->openSheet()->coachingField()->toPlainText(), QStringLiteral("Offer Net-30 terms"));
}

// A text typed in the reopened sheet while a send runs is the newer draft: the send's acceptance changes the
// activity's coaching to the sent text, and the draft typed over it still opens next time.
TEST_F(FeedScreenTest, ATextTypedWhileASendRunsOutlivesTheSendsAcceptance) {
    service->route("GET", feedScreenPath, FakeResponse::json(200, feedPage(1, 2, false)));
    // Holds the reply until `open()` is called, so the order of events is fixed and does not hang
    // on a delay.
    auto gate = std::make_shared<ReplyGate>();
    service->route("POST", QStringLiteral("marketing/team/activities/1/feedback/"),
                   FakeResponse::json(200, FeedJson{{"status", "success"}}).heldBy(gate));
    TeamActivityFeedScreen* screen = openFeed();
    click(screen, 0, ActivityCardDelegate::Button::coach);
    ASSERT_NE(screen->openSheet(), nullptr);
    screen->openSheet()->coachingField()->setPlainText(QStringLiteral("Offer Net-30 terms"));
    QTest::mouseClick(screen->openSheet()->dispatchButton(), Qt::LeftButton);
    // Goes on only when the server has the request: the new text must be typed while the send is
    // truly under way.
    ASSERT_TRUE(settle([&] { return !service->requestsTo("POST", "marketing/team/activities/1/feedback/").empty(); }));

    click(screen, 0, ActivityCardDelegate::Button::coach);
    CoachingSheet* sheet = screen->openSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->coachingField()->setPlainText(QStringLiteral("Offer Net-60 terms instead"));
    // Closed without dispatching, so the typed text can only come back as a draft.
    BottomSheet::of(sheet)->close();
    settle([&] { return screen->openSheet() == nullptr; });

    gate->open();
    ASSERT_TRUE(settle([&] { return !screen->controller()->state().isSubmittingFeedback; }));
    // The accepted text is now the activity's coaching and differs from the draft, so the sheet
    // opened next shows which of the two wins: the draft.
    ASSERT_EQ(screen->listModel()->activityAt(0)->managerFeedback, QStringLiteral("Offer Net-30 terms"));
    click(screen, 0, ActivityCardDelegate::Button::coach);
    ASSERT_NE(screen->openSheet(), nullptr);
    EXPECT_EQ(screen->openSheet()->coachingField()->toPlainText(), QStringLiteral("Offer Net-60 terms instead"));
    EXPECT_EQ(screen->draftOf(1), QStringLiteral("Offer Net-60 terms instead"));
}

// A card is as tall as its notes need at the list's width, and no taller: it ends below its buttons at every
// width, also after the window was made wider or narrower.
TEST_F(FeedScreenTest, ACardEndsBelowItsButtonsAtEveryWidth) {
    FeedJson page = feedPage(1, 3, false);
    std::string longNotes;
    for (int i = 0; i < 30; ++i) longNotes += "The pharmacist asked for samples and a price list. ";
    // The first card is tall through its notes and the second through its coaching box, so both
    // parts that wrap are measured.
    page["data"]["activities"][0]["notes"] = longNotes;
    page["data"]["activities"][1]["manager_feedback"] = longNotes;
    service->route("GET", feedScreenPath, FakeResponse::json(200, page));
    TeamActivityFeedScreen* screen = openFeed({1280, 900});
    TeamActivityListView* list = screen->listView();
    // Narrower first, then wider than at the start. A height kept from the width before would
    // leave the 560 card too short and the 1500 card too tall.
    for (const int width : {1280, 560, 1500}) {
        SCOPED_TRACE(width);
        router->view()->resize(width, 900);
        // The resize reaches the rows through the event loop; until a row is as wide as the
        // viewport, its rectangle still belongs to the old width.
        ASSERT_TRUE(settle([&] {
            const QRect row = list->visualRect(list->model()->index(0, 0));
            return row.width() == list->viewport()->width();
        }));
        spin(30);
        for (int row = 0; row < 2; ++row) {
            const QRect item = list->visualRect(list->model()->index(row, 0));
            // Lays the card out again in the rectangle the list gave its row, with the same
            // delegate, so the two can be compared.
            const ActivityCardDelegate::Layout card =
                list->cardDelegate()->layoutFor(*screen->listModel()->activityAt(row), item, list->layoutDirection());
            // Equality checks both sides at once: a row too tall would leave a larger gap and one
            // too short a smaller.
            EXPECT_EQ(item.bottom() - card.card.bottom(), ActivityCardDelegate::kCardGap) << "row " << row;
            EXPECT_GT(card.card.bottom(), card.coachButton.bottom());
        }
    }
}

TEST_F(FeedScreenTest, ChatRepAndViewTarget) {
    // Each card lacks or bends one thing: the first lead has characters with a meaning in a route,
    // the second card has no lead, and the third has no rep.
    FeedJson page = feedPage(1, 3, false);
    page["data"]["activities"][0]["lead"] = "a/b?c";
    page["data"]["activities"][1]["lead"] = "";
    page["data"]["activities"][2]["rep_details"] = nullptr;
    service->route("GET", feedScreenPath, FakeResponse::json(200, page));
    TeamActivityFeedScreen* screen = openFeed();

    click(screen, 0, ActivityCardDelegate::Button::coach);
    ASSERT_NE(screen->openSheet(), nullptr);
    // Called directly and waited for, since the launch is asynchronous; the recording launcher
    // keeps the link and no browser opens.
    async::waitFor(screen->openSheet()->chatRep());
    ASSERT_EQ(launcher->opened.size(), 1);
    // Fully decoded, because the Arabic message is percent-encoded inside the link and could not
    // be compared as it stands.
    const QString link = launcher->opened[0].toString(QUrl::FullyDecoded);
    EXPECT_TRUE(link.contains(QStringLiteral("wa.me"))) << link.toStdString();
    // The message is Arabic although the fixture runs the app in English, and it names the rep and
    // the facility.
    EXPECT_TRUE(link.contains(QStringLiteral("مرحباً Ali Saleh، بخصوص زيارتك لـ Al-Noor Clinic"))) << link.toStdString();
    BottomSheet::of(screen->openSheet())->close();

    click(screen, 2, ActivityCardDelegate::Button::coach);
    ASSERT_NE(screen->openSheet(), nullptr);
    EXPECT_FALSE(screen->openSheet()->chatButton()->isEnabled());
    // Called past the disabled button: the method itself must refuse when there is no rep, too.
    async::waitFor(screen->openSheet()->chatRep());
    EXPECT_EQ(launcher->opened.size(), 1) << "no rep, no chat";
    BottomSheet::of(screen->openSheet())->close();
    settle([&] { return screen->openSheet() == nullptr; });

    click(screen, 1, ActivityCardDelegate::Button::lead);
    // Only the start page is in the router, so the click on the disabled button went nowhere.
    EXPECT_EQ(router->locations().size(), 1) << "no lead, no route";
    // From the keyboard: Tab from the first card's end button goes on to the next card's coach button and passes
    // over its "View Target", which has no lead; Space presses the ringed button.
    screen->listView()->setFocus();
    screen->listView()->setCurrentIndex(screen->listModel()->index(0));
    CardButtons* keys = screen->listView()->cardButtons();
    // Right moves along the buttons of one card, here from coaching to "View Target".
    QTest::keyClick(screen->listView(), Qt::Key_Right);
    EXPECT_EQ(keys->currentName(), QStringLiteral("View Target"));
    QTest::keyClick(screen->listView(), Qt::Key_Tab);
    EXPECT_EQ(keys->currentRow(), 1);
    EXPECT_EQ(keys->currentName(), QStringLiteral("Coach & Guide Rep"));
    EXPECT_TRUE(screen->listView()->accessibleDescription().startsWith(
        QStringLiteral("Coach & Guide Rep — Al-Noor Clinic, Rep: Ali Saleh")))
        << screen->listView()->accessibleDescription().toStdString();
    // Row 1 has only its coach button to stop at, so the next Tab lands on row 2.
    QTest::keyClick(screen->listView(), Qt::Key_Tab);
    EXPECT_EQ(keys->currentRow(), 2);
    QTest::keyClick(screen->listView(), Qt::Key_Space);
    ASSERT_TRUE(settle([&] { return screen->openSheet() != nullptr; }));
    BottomSheet::of(screen->openSheet())->close();
    settle([&] { return screen->openSheet() == nullptr; });
    // Enter on the first card's end button opens its lead.
    keys->setCurrent(0, 1);
    QTest::keyClick(screen->listView(), Qt::Key_Return);
    ASSERT_TRUE(settle([&] { return router->locations().size() == 2; }));
    // The slash and the question mark are escaped, so "a/b?c" stays one path segment and matches
    // `:id` instead of splitting the route or starting a query.
    EXPECT_EQ(router->locations().back(), QStringLiteral("/marketing/lead/a%2Fb%3Fc"));
}

}  // namespace

// Closing the feed while a coaching send is on its way, then opening it again, perhaps under another account:
// the new opening starts afresh and loads page 1, and nothing of the first opening shows, not even once the
// send's reply arrives.
TEST_F(FeedScreenTest, AReopeningWhileACoachingSendRunsStartsAfresh) {
    // Both rounds run the same steps in one test, so each must set up again what the other
    // changed: the sign-in, a gate that is still shut, and a page route that the round before left
    // answering with activity 7.
    for (const bool signOut : {false, true}) {
        SCOPED_TRACE(signOut ? "with a sign-out between" : "same account");
        signInAs(QStringLiteral("SUPERVISOR_DISTRIBUTOR"));
        auto gate = std::make_shared<ReplyGate>();
        service->route("GET", feedScreenPath, FakeResponse::json(200, feedPage(1, 2, false)));
        service->route("POST", QStringLiteral("marketing/team/activities/1/feedback/"),
                       FakeResponse::json(200, FeedJson{{"status", "success"}}).heldBy(gate));
        TeamActivityFeedScreen* screen = openFeed();
        // Gives the first opening a filter of its own, so that anything carried over to the second
        // would show in its request.
        screen->controller()->applyFilters({{"search", "Noor"}});
        ASSERT_TRUE(settle([&] { return !screen->controller()->state().isLoading; }));
        click(screen, 0, ActivityCardDelegate::Button::coach);
        ASSERT_NE(screen->openSheet(), nullptr);
        screen->openSheet()->coachingField()->setPlainText(QStringLiteral("Offer Net-30 terms"));
        QTest::mouseClick(screen->openSheet()->dispatchButton(), Qt::LeftButton);
        ASSERT_TRUE(settle([&] { return !service->requestsTo("POST", "marketing/team/activities/1/feedback/").empty(); }));

        // Closes the feed while its reply is still held. The send may finish later, but it must
        // not keep the feed's controller as the current one, or the next opening would take over
        // its filters and rows.
        router.reset();
        spin(20);
        EXPECT_FALSE(currentTeamActivityFeedController()) << "the running send kept the closed feed's holder";
        if (signOut) {
            async::waitFor(authEntry()->logout());
            signInAs(QStringLiteral("SUPERVISOR_DISTRIBUTOR"));
        }
        // Cleared before the new opening, so the count and `lastRequest()` below speak of that
        // opening alone.
        service->clearRequests();
        // Another id than the first feed's 1 and 2, so an old row could not pass for a new one.
        service->route("GET", feedScreenPath, FakeResponse::json(200, feedPage(7, 1, false)));
        screen = openFeed();
        ASSERT_EQ(service->requestsTo("GET", feedScreenPath).size(), 1u) << "the new opening loads page 1";
        EXPECT_FALSE(service->lastRequest().query.hasQueryItem("search")) << "the old filters went with the old feed";
        ASSERT_EQ(screen->listModel()->rowCount(), 1);
        EXPECT_EQ(screen->listModel()->activityAt(0)->id, 7);

        // The old reply is let go only now, with the new feed on screen, and gets 100 ms to
        // arrive. Rows and filters must stay as they were.
        gate->open();
        spin(100);
        ASSERT_EQ(screen->listModel()->rowCount(), 1);
        EXPECT_EQ(screen->listModel()->activityAt(0)->id, 7);
        EXPECT_TRUE(screen->controller()->state().filters.empty());
        // No bar at all passes, and so does a bar with another text; only the old send's success
        // message must not appear here.
        if (SnackBar::current(screen)) {
            EXPECT_NE(SnackBar::current(screen)->text(), QStringLiteral("Coaching guidance sent and notification dispatched!"));
        }
        // Closed at the end of the round, so the next one does not start with this feed still
        // open.
        router.reset();
        spin(20);
    }
}
