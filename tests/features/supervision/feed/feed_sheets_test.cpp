// The directive sheet and the discussion sheet over the real workspace on the fake REST service.
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/marketing/ui/activity_discussion_opener.h"
#include "features/marketing/ui/lead_save_button.h"
#include "features/supervision/ui/activity_discussion_sheet.h"
#include "features/supervision/ui/dispatch_directive_sheet.h"
#include "shell/home/shell_sheets.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/form_field.h"
#include "shell/ui/toggle_switch.h"
#include "tests/features/supervision/feed/feed_fixture.h"
#include "tests/support/ui/data_text_probe.h"
#include "tests/support/ui/snack_bar_recorder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

namespace {

// Runs the directive sheet and the activity discussion sheet as real widgets, with scripted
// replies standing behind the workspace they send through. A test registers its routes first,
// signs in where the role matters, opens a host page and a sheet over it, then turns the event
// loop with settle or spin until the replies have landed. Results are read at both ends: the JSON
// that reached the service, and the texts, buttons and snack bars on screen. The sheets share one
// workspace entry, which holds the outcome messages and the comments of a single activity, so
// several tests check what happens when a reply outlives the sheet that asked for it.
const QString sheetsDirectivePath = QStringLiteral("marketing/directives/dispatch/");

// Gives a complete, valid entry by someone else; a test names just the fields it cares about. For
// instance, an extra of {"is_me", true} keeps author 3 and the fixed time but turns the entry into
// the user's own.
FeedJson sheetsComment(qint64 id, const char* message, FeedJson extra = FeedJson::object()) {
    FeedJson comment = {{"id", id},
                        {"author_id", 3},
                        {"author_name", "Ali Saleh"},
                        {"author_role", "MED_REP"},
                        {"is_manager", false},
                        {"is_manager_directive", false},
                        {"message", message},
                        {"created_at", "2026-03-05 10:00"},
                        {"is_me", false}};
    // Copied after the defaults, so a key present in both takes its value from extra.
    for (auto it = extra.begin(); it != extra.end(); ++it) comment[it.key()] = it.value();
    return comment;
}

class FeedSheetsTest : public FeedUiTest {
  protected:
    // A bare widget is enough as the page: the sheets open over it, and the tests find them again
    // through its window.
    QWidget* host() {
        openRouter([] { return new QWidget; });
        return router->currentPage();
    }
    // Gives null for a null frame as well as for content of another type, so a single null check
    // in the test covers both.
    template <class Sheet>
    Sheet* contentOf(BottomSheet* sheet) {
        return sheet ? qobject_cast<Sheet*>(sheet->content()) : nullptr;
    }
    // The route is bound to one activity id, so two threads can answer at different speeds in the
    // same test. The delay is what lets a reply arrive after its sheet has closed.
    void thread(qint64 activityId, FeedJson comments, int delayMs = 0) {
        service->route(
            "GET", QStringLiteral("marketing/activity/%1/discussion/").arg(activityId),
            FakeResponse::json(200, {{"status", "success"}, {"comments", std::move(comments)}}).after(delayMs));
    }
};

// Goes through three attempts on one open sheet: stopped by validation, refused by the server,
// then accepted. The sheet may close only after the third.
TEST_F(FeedSheetsTest, DirectiveSheetValidatesTrimsAndClosesOnlyWhenBroadcast) {
    service->route("GET", sheetsDirectivePath,
                   FakeResponse::json(200, {{"status", "success"}, {"directives", FeedJson::array()}}));
    // Captured by reference in the handler below, so flipping it later turns the refusal into an
    // acceptance without registering the route again.
    bool accept = false;
    // Both answers carry HTTP 200; the status field in the body alone tells a refusal from a
    // success. The 60 ms delay keeps the first request running while the second press lands.
    service->route("POST", sheetsDirectivePath, [&](const RecordedRequest&) {
        return FakeResponse::json(200, accept ? FeedJson{{"status", "success"}}
                                              : FeedJson{{"status", "error"}, {"message", "Team is off today."}})
            .after(60);
    });
    QWidget* page = host();
    // The quick actions' "Directive" opens this sheet.
    ASSERT_TRUE(openDispatchDirectiveSheet(page));
    // The sheet deletes itself once it has closed, on a later turn of the loop that a busy machine may reach
    // before the test looks again: the test watches it through a guarded pointer.
    QPointer<BottomSheet> frame = BottomSheet::of(page->window()->findChild<DispatchDirectiveSheet*>());
    auto* sheet = contentOf<DispatchDirectiveSheet>(frame);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->priority(), QStringLiteral("NORMAL"));

    // Four spaces are text to the field but nothing once trimmed, so the title has to fail as
    // missing while the filled instructions stay free of error.
    sheet->titleField()->setText(QStringLiteral("    "));
    sheet->instructionsField()->setPlainText(QStringLiteral("Visit every clinic"));
    // Waits on the submission itself, not on a timer, so the missing POST checked below is final
    // and not merely late.
    async::waitFor(sheet->submit());
    EXPECT_EQ(sheet->titleFormField()->error(), QStringLiteral("Required"));
    EXPECT_TRUE(sheet->instructionsFormField()->error().isEmpty());
    EXPECT_TRUE(service->requestsTo("POST", sheetsDirectivePath).empty());

    // The padding has two jobs: it must be gone from the JSON sent, and still be in the field
    // after the refusal.
    sheet->titleField()->setText(QStringLiteral("  Cover Class A clinics  "));
    sheet->instructionsField()->setPlainText(QStringLiteral("\n Visit every clinic \n"));
    sheet->priorityBox()->setCurrentIndex(2);
    EXPECT_EQ(sheet->priority(), QStringLiteral("URGENT"));
    QTest::mouseClick(sheet->broadcastButton(), Qt::LeftButton);
    // Fails only for a button that is enabled and not busy at once; being disabled or showing its
    // busy state is each enough to pass.
    EXPECT_FALSE(sheet->broadcastButton()->isEnabled() && !sheet->broadcastButton()->isBusy());
    // Falls inside the 60 ms of the first request and must be ignored. Without that guard the team
    // would get the same directive twice.
    QTest::mouseClick(sheet->broadcastButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return !sheet->isSending(); }));
    ASSERT_EQ(service->requestsTo("POST", sheetsDirectivePath).size(), 1u) << "a double press sends once";
    EXPECT_EQ(
        service->requestsTo("POST", sheetsDirectivePath)[0].json(),
        FeedJson({{"title", "Cover Class A clinics"}, {"instructions", "Visit every clinic"}, {"priority", "URGENT"}}));
    // Refused: open, entries kept, the reason in red, the button back.
    EXPECT_FALSE(frame->isFinished());
    EXPECT_TRUE(sheet->failureLabel()->isVisible());
    // The server's own message is kept at the end of the text, behind the prefix given to errors.
    EXPECT_EQ(sheet->failureLabel()->text(), QStringLiteral("Unexpected Runtime Error: Exception: Team is off today."));
    EXPECT_FALSE(sheet->broadcastButton()->isBusy());
    EXPECT_EQ(sheet->titleField()->text(), QStringLiteral("  Cover Class A clinics  "));
    // A refusal must also end the workspace's loading state, since the broadcast button is busy
    // while that lasts.
    EXPECT_FALSE(marketingWorkspaceEntry()->state().isLoading);

    accept = true;
    // Pressed without retyping anything, so this attempt succeeds only if the refusal left the
    // entries in place.
    QTest::mouseClick(sheet->broadcastButton(), Qt::LeftButton);
    // The null test comes first because the frame may already have deleted itself. From here on
    // the raw sheet pointer may dangle, so the remaining checks read only the workspace and the
    // service.
    ASSERT_TRUE(settle([&] { return !frame || frame->isFinished(); }));
    EXPECT_EQ(marketingWorkspaceEntry()->state().successMessage, QStringLiteral("Mission directive broadcasted!"));
    EXPECT_TRUE(settle([&] { return !service->requestsTo("GET", sheetsDirectivePath).empty(); })) << "the list reloads";
}

// A broadcast answers as soon as the server has, with the directive list still reloading behind it; one that
// fails after its sheet was dismissed is told once, in the window.
TEST_F(FeedSheetsTest, ABroadcastAnswersBeforeTheListReloadsAndAFailureAfterItsSheetWentIsToldOnce) {
    // The gate holds the list's reply until open() is called, so the test decides when the reload
    // ends and no timing is involved.
    auto list = std::make_shared<ReplyGate>();
    service->route("GET", sheetsDirectivePath,
                   FakeResponse::json(200, {{"status", "success"}, {"directives", FeedJson::array()}}).heldBy(list));
    service->route("POST", sheetsDirectivePath, FakeResponse::json(200, {{"status", "success"}}));
    QWidget* page = host();
    SnackBarRecorder shown(page);
    // Used for both halves of the test. It returns a guarded pointer because the frame can be gone
    // by the time the caller looks at it.
    const auto broadcast = [&] {
        QPointer<BottomSheet> frame = showDispatchDirectiveSheet(page);
        auto* sheet = contentOf<DispatchDirectiveSheet>(frame);
        sheet->titleField()->setText(QStringLiteral("North sweep"));
        sheet->instructionsField()->setPlainText(QStringLiteral("Visit every clinic"));
        QTest::mouseClick(sheet->broadcastButton(), Qt::LeftButton);
        return frame;
    };
    QPointer<BottomSheet> frame = broadcast();
    ASSERT_TRUE(settle([&] { return shown.texts().contains(QStringLiteral("Mission directive broadcasted!")); }));
    // Nothing has opened the gate yet, so the success message above cannot have waited for the
    // list.
    EXPECT_FALSE(list->isOpen());
    EXPECT_TRUE(!frame || frame->isFinished());
    list->open();
    ASSERT_TRUE(settle([&] { return !service->requestsTo("GET", sheetsDirectivePath).empty(); }));
    // Takes the success bar down and lets it go, so that it does not stand in the way of the
    // failure bar awaited below.
    SnackBar::dismissAll();
    spin(60);

    // Empties the record, so that the count of one at the end covers the second broadcast alone.
    shown.clear();
    auto refusal = std::make_shared<ReplyGate>();
    // Replaces the success reply for the same path. Requests already recorded still count, which
    // is why the wait below looks for two.
    service->route("POST", sheetsDirectivePath, FakeResponse::json(500, {{"message", "Dispatch down"}}).heldBy(refusal));
    frame = broadcast();
    // The POST must have reached the service before the sheet closes; otherwise the test would not
    // show a failure arriving after the sheet went.
    ASSERT_TRUE(settle([&] { return service->requestsTo("POST", sheetsDirectivePath).size() == 2; }));
    QPointer<DispatchDirectiveSheet> sheet = contentOf<DispatchDirectiveSheet>(frame);
    frame->close();
    ASSERT_TRUE(settle([&] { return !frame || frame->isFinished(); }));
    // Deletions asked for through deleteLater wait for the event loop. Sending them now makes sure
    // the sheet is destroyed, and not just closed, before the refusal is let through.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(sheet) << "the sheet is still there to tell its own outcome";
    refusal->open();
    ASSERT_TRUE(settle([&] { return !shown.shown().empty(); }));
    // Turns the loop a little longer after the first bar, so a second telling of the same failure
    // would have time to appear and break the count.
    spin(60);
    ASSERT_EQ(shown.shown().size(), 1u);
    EXPECT_EQ(shown.shown()[0].kind, SnackBar::Kind::error);
    EXPECT_TRUE(shown.shown()[0].text.contains(QStringLiteral("Dispatch down"))) << shown.shown()[0].text.toStdString();
}

// A refused broadcast without a reason reads the Arabic fallback in Arabic.
TEST_F(FeedSheetsTest, ABroadcastRefusedWithoutAReasonSaysSoInArabic) {
    service->route("GET", sheetsDirectivePath,
                   FakeResponse::json(200, {{"status", "success"}, {"directives", FeedJson::array()}}));
    // The reply has a status but no message, which forces the sheet to supply its own wording.
    service->route("POST", sheetsDirectivePath, FakeResponse::json(200, {{"status", "error"}}));
    switchLanguageForTests(QStringLiteral("ar"));
    QWidget* page = host();
    ASSERT_TRUE(openDispatchDirectiveSheet(page));
    QPointer<BottomSheet> frame = BottomSheet::of(page->window()->findChild<DispatchDirectiveSheet*>());
    auto* sheet = contentOf<DispatchDirectiveSheet>(frame);
    ASSERT_NE(sheet, nullptr);
    sheet->titleField()->setText(QStringLiteral("North sweep"));
    sheet->instructionsField()->setPlainText(QStringLiteral("Visit every clinic"));
    QTest::mouseClick(sheet->broadcastButton(), Qt::LeftButton);
    // Not sending is also the state before the request starts, so the wait asks for a recorded
    // POST as well.
    ASSERT_TRUE(settle([&] { return !service->requestsTo("POST", sheetsDirectivePath).empty() && !sheet->isSending(); }));
    EXPECT_TRUE(sheet->failureLabel()->text().contains(QStringLiteral("لم يتم بث التوجيه.")))
        << sheet->failureLabel()->text().toStdString();
    // The other tests expect English texts, so the language is put back.
    switchLanguageForTests(QStringLiteral("en"));
}

// The button follows the workspace's loading state and not just its own sheet's sending: here a
// campaign load makes it busy although nothing was broadcast.
TEST_F(FeedSheetsTest, DirectiveButtonWaitsForTheWorkspace) {
    // The 200 ms delay keeps the load unfinished while the button is checked.
    service->route("GET", QStringLiteral("marketing/campaigns/"),
                   FakeResponse::json(200, FeedJson::array()).after(200));
    QWidget* page = host();
    BottomSheet* frame = showDispatchDirectiveSheet(page);
    auto* sheet = contentOf<DispatchDirectiveSheet>(frame);
    // Started but not yet awaited, so the next line sees the workspace in the middle of loading.
    auto task = marketingWorkspaceEntry()->loadCampaigns();
    EXPECT_TRUE(sheet->broadcastButton()->isBusy());
    async::waitFor(std::move(task));
    EXPECT_FALSE(sheet->broadcastButton()->isBusy());
}

// Opens a new sheet for each role, on the same activity and page, and compares the visibility of
// the directive row with the table. The lower-case "distributor" shows that the letter case of a
// role makes no difference.
TEST_F(FeedSheetsTest, TheDirectiveSwitchIsForTheFourManagerRoles) {
    thread(7, FeedJson::array());
    QWidget* page = host();
    struct Case {
        const char* role;
        bool manager;
    };
    for (const Case& c : {Case{"SUPERVISOR_DISTRIBUTOR", true}, Case{"distributor", true}, Case{"SUPPLIER", true},
                          Case{"SUPERUSER", true}, Case{"MED_REP", false}, Case{"DOCTOR", false}}) {
        SCOPED_TRACE(c.role);
        // Signs in before the sheet is built, so that each sheet meets the role under test from
        // the start.
        signInAs(QString::fromLatin1(c.role));
        BottomSheet* frame = ActivityDiscussionSheet::open(page, 7, QStringLiteral("Al-Noor"), QStringLiteral("Ali"));
        auto* sheet = contentOf<ActivityDiscussionSheet>(frame);
        ASSERT_NE(sheet, nullptr);
        // Asks about visibility relative to the sheet, so the answer depends on the row being
        // hidden and not on whether the sheet itself is on screen yet.
        EXPECT_EQ(sheet->directiveRow()->isVisibleTo(sheet), c.manager);
        // The sheet must take more than eight tenths of the window: with a window 1000 high the
        // bound is 1000 * 8 / 10 = 800, so 801 passes and 800 does not.
        EXPECT_GT(sheet->height(), page->window()->height() * 8 / 10);
        // Lets the load finish before closing, so no reply from this role's sheet is left to
        // arrive during the next round.
        ASSERT_TRUE(settle([&] { return sheet->shownView() == ActivityDiscussionSheet::View::empty; }));
        frame->close();
        spin(60);
    }
}

// The sheet's icon-only buttons say what they do, in the language in force.
TEST_F(FeedSheetsTest, TheDiscussionsIconButtonsAreNamedInBothLanguages) {
    thread(7, FeedJson::array());
    signInAs(QStringLiteral("SUPERVISOR_DISTRIBUTOR"));
    BottomSheet* frame = ActivityDiscussionSheet::open(host(), 7, QStringLiteral("Al-Noor"), QStringLiteral("Ali"));
    auto* sheet = contentOf<ActivityDiscussionSheet>(frame);
    ASSERT_NE(sheet, nullptr);
    auto* close = sheet->findChild<QToolButton*>(QStringLiteral("DiscussionClose"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->accessibleName(), QStringLiteral("Close"));
    EXPECT_EQ(sheet->sendButton()->accessibleName(), QStringLiteral("Send"));
    // Switched while the sheet is open, and the same two buttons are read again: the names must
    // follow the language without the sheet being reopened.
    switchLanguageForTests(QStringLiteral("ar"));
    EXPECT_EQ(close->accessibleName(), QStringLiteral("إغلاق"));
    EXPECT_EQ(sheet->sendButton()->accessibleName(), QStringLiteral("إرسال"));
    switchLanguageForTests(QStringLiteral("en"));
    frame->close();
    spin(60);
}

// An entry written to look like the red directive badge shows its tags as characters, as does its author.
TEST_F(FeedSheetsTest, AnEntryCannotDressItselfAsMarkup) {
    // Kept in a named string because the pointer from c_str() is valid only as long as the string
    // lives.
    const std::string markup = kMarkupValue.toStdString();
    thread(7, FeedJson::array({sheetsComment(1, markup.c_str(), {{"author_name", markup}})}));
    signInAs(QStringLiteral("SUPERVISOR_DISTRIBUTOR"));
    QWidget* page = host();
    // The same value is also passed for both names given to the sheet, so its heading texts are
    // tested along with the entry.
    auto* sheet = contentOf<ActivityDiscussionSheet>(ActivityDiscussionSheet::open(page, 7, kMarkupValue, kMarkupValue));
    ASSERT_TRUE(settle([&] { return sheet->shownView() == ActivityDiscussionSheet::View::thread; }));
    const MarkupProbe probe = probeMarkup(sheet);
    // Makes sure the probe found the value at all; without this, the empty list expected next
    // could pass simply because nothing was shown.
    EXPECT_GE(probe.holding, 2);
    EXPECT_EQ(probe.asMarkup, QStringList{});
}

// Sends the same comment twice, refused and then accepted. The text and the switch may be cleared
// only by the acceptance, so that a refused comment can be sent again as it stands.
TEST_F(FeedSheetsTest, SendingKeepsTextAndSwitchOnFailureAndClearsThemOnSuccess) {
    thread(7, FeedJson::array({sheetsComment(1, "Visited at ten")}));
    int posts = 0;
    // Captured by reference like the counter, so assigning a new value later changes what the next
    // POST gets. With no message in it, the sheet has to use its own reason.
    FeedJson reply = {{"status", "error"}};
    service->route("POST", QStringLiteral("marketing/activity/7/discussion/"), [&](const RecordedRequest&) {
        ++posts;
        return FakeResponse::json(200, reply).after(80);
    });
    signInAs(QStringLiteral("SUPERVISOR_DISTRIBUTOR"));
    QWidget* page = host();
    auto* sheet = contentOf<ActivityDiscussionSheet>(
        ActivityDiscussionSheet::open(page, 7, QStringLiteral("Al-Noor"), QStringLiteral("Ali")));
    ASSERT_TRUE(settle([&] { return sheet->shownView() == ActivityDiscussionSheet::View::thread; }));

    // Spaces alone count as nothing to say; the finished send must have made no request.
    sheet->composer()->setText(QStringLiteral("   "));
    async::waitFor(sheet->send());
    EXPECT_EQ(posts, 0);

    sheet->composer()->setText(QStringLiteral("  Confirm the demo  "));
    sheet->directiveSwitch()->setChecked(true);
    QTest::mouseClick(sheet->sendButton(), Qt::LeftButton);
    EXPECT_FALSE(sheet->sendButton()->isEnabled());
    // Arrives during the 80 ms the first send takes and must not post again, which the count of
    // one confirms.
    QTest::mouseClick(sheet->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return !sheet->isSending(); }));
    EXPECT_EQ(posts, 1);
    // The message is trimmed on its way out and the switch travels as is_directive, while the
    // composer checked next keeps its spaces.
    EXPECT_EQ(service->lastRequest().json(), FeedJson({{"message", "Confirm the demo"}, {"is_directive", true}}));
    EXPECT_EQ(sheet->composer()->text(), QStringLiteral("  Confirm the demo  "));
    EXPECT_TRUE(sheet->directiveSwitch()->isChecked());
    EXPECT_TRUE(sheet->failureLabel()->isVisible());
    EXPECT_EQ(sheet->failureLabel()->text(),
              QStringLiteral("Unexpected Runtime Error: Exception: Failed to post comment"));

    // The GET route still returns just the first entry, so a second one in the thread can only
    // come from the comment in this reply.
    reply = {{"status", "success"},
             {"comment", sheetsComment(2, "Confirm the demo",
                                       {{"is_me", true}, {"is_manager", true}, {"is_manager_directive", true}})}};
    QTest::mouseClick(sheet->sendButton(), Qt::LeftButton);
    // Waiting for the second post as well keeps the test from passing on the idle state before the
    // send has begun.
    ASSERT_TRUE(settle([&] { return posts == 2 && !sheet->isSending(); }));
    EXPECT_TRUE(sheet->composer()->text().isEmpty());
    EXPECT_FALSE(sheet->directiveSwitch()->isChecked());
    EXPECT_FALSE(sheet->failureLabel()->isVisible());
    ASSERT_EQ(sheet->shownComments().size(), 2);
    // Own entries at the right edge, the others at the left, in both languages.
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        switchLanguageForTests(QString::fromLatin1(language));
        // Gives the layout time to settle after the language change, since the positions below are
        // read in pixels.
        spin(60);
        const QList<QWidget*> bubbles = sheet->bubbles();
        ASSERT_EQ(bubbles.size(), 2);
        const QRect area = sheet->threadArea()->viewport()->rect();
        const QRect other = bubbles[0]->geometry();
        const QRect own = bubbles[1]->geometry();
        // The first bubble is the other person's entry, the second the user's own. In a viewport
        // 600 wide, the first must start left of 40 and the second must end beyond 560. Arabic
        // reads from right to left, so a mirrored layout would swap the two and fail here.
        EXPECT_LT(other.left(), 40);
        EXPECT_GT(own.right(), area.width() - 40);
        EXPECT_LE(own.width(), page->window()->width() * 8 / 10);
    }
}

TEST_F(FeedSheetsTest, ASheetShowsOnlyItsOwnThread) {
    // A's reply takes 250 ms while its sheet is closed after about 60, so it is still on its way
    // when B opens.
    thread(1, FeedJson::array({sheetsComment(11, "Thread of A")}), 250);
    thread(2, FeedJson::array({sheetsComment(21, "Thread of B"), sheetsComment(22, "More of B")}));
    signInAs(QStringLiteral("MED_REP"));
    QWidget* page = host();
    // The dashboard reaches the sheet through the registered opener.
    ASSERT_TRUE(openActivityDiscussionSheet(page, 1, QStringLiteral("A"), QStringLiteral("Rep")));
    auto* sheetA = page->window()->findChild<ActivityDiscussionSheet*>();
    ASSERT_NE(sheetA, nullptr);
    // A's request has to be out before its sheet closes, or there would be no late reply to test.
    settle([&] { return !service->requestsTo("GET", QStringLiteral("marketing/activity/1/discussion/")).empty(); });
    BottomSheet::of(sheetA)->close();
    spin(60);

    auto* sheetB = contentOf<ActivityDiscussionSheet>(
        ActivityDiscussionSheet::open(page, 2, QStringLiteral("B"), QStringLiteral("Rep")));
    ASSERT_TRUE(settle([&] { return sheetB->shownComments().size() == 2; }));
    // Longer than A's 250 ms, so by the checks below that reply has had its chance to overwrite
    // B's two entries.
    spin(350);  // A's late reply
    ASSERT_EQ(sheetB->shownComments().size(), 2);
    EXPECT_EQ(sheetB->shownComments()[0].message, QStringLiteral("Thread of B"));
    // The workspace holds one thread at a time and records whose it is; the late reply must change
    // neither.
    EXPECT_EQ(marketingWorkspaceEntry()->commentsActivity(), 2);

    // A sheet whose load has not begun shows nothing of the thread held for another activity.
    auto* sheetC = new ActivityDiscussionSheet(3, QStringLiteral("C"), QStringLiteral("Rep"));
    EXPECT_TRUE(sheetC->shownComments().isEmpty());
    // Built without a parent or a frame, so nothing else would delete it.
    delete sheetC;
}

TEST_F(FeedSheetsTest, AFailedLoadShowsInTheSheetAndAnEmptyThread) {
    // is_me comes as text where a boolean belongs. The load must then fail visibly, although the
    // reply says success.
    service->route("GET", QStringLiteral("marketing/activity/4/discussion/"),
                   FakeResponse::json(200, {{"status", "success"}, {"comments", {{{"id", 1}, {"is_me", "yes"}}}}}));
    // An entry with nothing but an id is accepted, and its missing author name and role are filled
    // with defaults.
    thread(5, FeedJson::array({{{"id", 9}}}));
    QWidget* page = host();
    auto* broken = contentOf<ActivityDiscussionSheet>(
        ActivityDiscussionSheet::open(page, 4, QStringLiteral("T"), QStringLiteral("R")));
    ASSERT_TRUE(settle([&] { return broken->failureLabel()->isVisible(); }));
    // The failed load leaves no entries behind: the view is the empty one, with the reason shown
    // beside it.
    EXPECT_EQ(broken->shownView(), ActivityDiscussionSheet::View::empty);
    BottomSheet::of(broken)->close();
    spin(60);

    auto* sheet = contentOf<ActivityDiscussionSheet>(
        ActivityDiscussionSheet::open(page, 5, QStringLiteral("T"), QStringLiteral("R")));
    ASSERT_TRUE(settle([&] { return sheet->shownComments().size() == 1; }));
    EXPECT_EQ(sheet->shownComments()[0].authorName, QStringLiteral("User"));
    EXPECT_EQ(sheet->shownComments()[0].authorRole, QStringLiteral("Representative"));
    // The failure of the first sheet must not carry over into the next one opened on the same
    // workspace.
    EXPECT_FALSE(sheet->failureLabel()->isVisible());
}

}  // namespace
