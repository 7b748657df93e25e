// A supervisor's coaching road against the development backend: sign in through the login page, open the team
// feed from the shell's bar, page, search, filter, coach a visit (still coached after a refresh), broadcast a
// directive from the quick actions and write in a visit's discussion.
#include "core/theme/root_app.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/marketing/ui/lead_save_button.h"
#include "features/supervision/state/team_activity_feed_entry.h"
#include "features/supervision/ui/activity_card_delegate.h"
#include "features/supervision/ui/activity_discussion_sheet.h"
#include "features/supervision/ui/coaching_sheet.h"
#include "features/supervision/ui/dispatch_directive_sheet.h"
#include "features/supervision/ui/team_activity_feed_screen.h"
#include "features/supervision/ui/team_activity_list_model.h"
#include "features/supervision/ui/team_activity_list_view.h"
#include "shell/home/home_shell.h"
#include "shell/home/nav_bars.h"
#include "shell/home/page_scaffold.h"
#include "shell/home/primary_app_bar.h"
#include "shell/home/quick_actions_button.h"
#include "shell/home/shell_drawer.h"
#include "shell/router/app_router.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/chip.h"
#include "shell/ui/form_field.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/window_overlay.h"
#include "tests/support/ui/e2e_app.h"
#include "tests/support/ui/screenshot.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const QString teamWalkSecret = QStringLiteral("e2e-teamfeed-secret");
const QString teamWalkPassword = QStringLiteral("e2e-teamfeed-password");

using e2e::settle;
using e2e::waitFor;

// Null while another page is current, so the waits below use this both to find the feed and to
// tell that it has arrived.
TeamActivityFeedScreen* teamWalkFeed(AppRouter& router) {
    return qobject_cast<TeamActivityFeedScreen*>(router.currentPage());
}

// The card's buttons have no widgets of their own to click, so the mouse event goes to the
// viewport at the place the view reports for that row and button. Scrolling comes first, and the
// event loop must settle before the rectangle is read: a position taken earlier would belong to
// the old scroll offset and the click would land on another card or outside the viewport.
void teamWalkClick(TeamActivityFeedScreen* screen, int row, ActivityCardDelegate::Button button) {
    TeamActivityListView* list = screen->listView();
    list->scrollTo(list->model()->index(row, 0));
    settle();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->buttonRect(row, button).center());
}

// Idle says that nothing is running now, not that the last action has taken effect. A wait after a
// search or a filter change therefore joins it with a condition that the old state cannot meet.
bool teamWalkIdle(TeamActivityFeedScreen* screen) {
    const TeamActivityFeedState& s = screen->controller()->state();
    return !s.isLoading && !s.isLoadingMore && !s.isSubmittingFeedback;
}

// One signed-in window serves the whole walk, and later steps use what earlier ones left behind:
// the coached visit, the filters, the open page. Pointers and preconditions are checked with
// ASSERT because the next lines dereference them or make no sense without them, while plain
// results use EXPECT so that the walk goes on.
TEST(TeamFeedWalk, SupervisorCoachesBroadcastsAndDiscusses) {
    // The quick actions reach the directive sheet through the opener its file registers; this pulls it in.
    [[maybe_unused]] auto* const linkDirectiveSheet = &showDispatchDirectiveSheet;
    e2e::App app({.signingSecret = teamWalkSecret, .accountPassword = teamWalkPassword});
    AppRouter& router = app.router();
    ASSERT_TRUE(app.reachesLogin());
    // A fatal failure inside a helper returns from that helper alone; the macro is what stops the
    // test here as well.
    ASSERT_NO_FATAL_FAILURE(app.signIn(QStringLiteral("supervisor_distributor"), QStringLiteral("/supervisor/matrix")));

    // "Team Feed" in the shell's bar.
    HomeShell* shell = HomeShell::of(router.currentPage());
    ASSERT_NE(shell, nullptr);
    NavChip* teamFeed = nullptr;
    // The chip is found by its accessible name, not its position, so reordering the bar does not
    // matter. With no match the pointer stays null and the next assertion stops the walk.
    for (NavChip* chip : shell->topBar()->chips())
        if (chip->accessibleName() == QStringLiteral("Team Feed")) teamFeed = chip;
    ASSERT_NE(teamFeed, nullptr);
    QTest::mouseClick(teamFeed, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return teamWalkFeed(router) != nullptr; }));
    TeamActivityFeedScreen* screen = teamWalkFeed(router);
    // The count is joined with the idle check so that the first page is complete before its size
    // is noted and compared with page two.
    ASSERT_TRUE(waitFor([&] { return screen->listModel()->activityCount() >= 20 && teamWalkIdle(screen); }));
    EXPECT_GT(screen->controller()->state().kpis.totalVisits, 100);
    EXPECT_GT(screen->controller()->state().kpis.visitsToday, 0);
    saveScreenshot(app.root(), "e2e_team_feed_en_1280");

    // Page 2 at the end of the list.
    const int firstPage = screen->listModel()->activityCount();
    QScrollBar* bar = screen->listView()->verticalScrollBar();
    // Moving the bar to its end is the whole request for more; the walk calls no load method. The
    // count taken before this line must come from the first page alone.
    bar->setValue(bar->maximum());
    // At least 2, not exactly 2: if the view asked for a further page before this look, an
    // equality would be missed for good.
    ASSERT_TRUE(waitFor([&] { return screen->controller()->state().page >= 2 && teamWalkIdle(screen); }));
    EXPECT_GT(screen->listModel()->activityCount(), firstPage);

    // A search narrows the list to Sara's visits.
    QTest::keyClicks(screen->searchField(), QStringLiteral("Sara"));
    // The filter value is the part that matters. Before the search runs, the list is already idle
    // and filled with everybody's visits, so the other two conditions alone could pass at once and
    // the loop below would read the old rows.
    ASSERT_TRUE(waitFor([&] {
        return teamWalkIdle(screen) && screen->listModel()->activityCount() > 0 &&
               screen->controller()->state().filters.value("search", "") == "Sara";
    }));
    for (int i = 0; i < screen->listModel()->activityCount(); ++i) {
        const FieldVisitRecord* a = screen->listModel()->activityAt(i);
        // The representative can be absent from a record, so it is checked before its name is
        // read.
        ASSERT_TRUE(a->rep);
        EXPECT_EQ(a->rep->fullName, QStringLiteral("Sara Al-Hakimi"));
    }
    // There is no wait here for the unfiltered list. The next wait covers it by demanding that the
    // "search" key has gone from the filters.
    screen->searchField()->clear();

    // "Unreviewed" keeps only visits waiting for coaching.
    QTest::mouseClick(screen->unreviewedChip(), Qt::LeftButton);
    // Two changes are in flight, the cleared search and the chip. Requiring "has_feedback" present
    // and "search" absent keeps the loop from reading a list that answers just one of them. The
    // count must be above zero, or the loop would check nothing and still pass.
    ASSERT_TRUE(waitFor([&] {
        return teamWalkIdle(screen) && screen->controller()->state().filters.contains("has_feedback") &&
               !screen->controller()->state().filters.contains("search") && screen->listModel()->activityCount() > 0;
    }));
    for (int i = 0; i < screen->listModel()->activityCount(); ++i)
        EXPECT_TRUE(screen->listModel()->activityAt(i)->managerFeedback.isEmpty());

    // Coach the first one: green text, a green card with "Edit Coaching".
    const qint64 coachedId = screen->listModel()->activityAt(0)->id;
    // The visit's id was noted first, since later steps must recognise the same visit after its
    // text, its colour and perhaps its row have changed.
    teamWalkClick(screen, 0, ActivityCardDelegate::Button::coach);
    // No wait: the sheet has to exist as soon as the click has been delivered.
    ASSERT_NE(screen->openSheet(), nullptr);
    saveScreenshot(app.root(), "e2e_team_feed_coaching_en_1280");
    screen->openSheet()->coachingField()->setPlainText(QStringLiteral("Offer Net-30 terms; I will call tomorrow."));
    QTest::mouseClick(screen->openSheet()->dispatchButton(), Qt::LeftButton);
    // The snack bar shows that the answer came, and idle shows that the submitting flag is down
    // again, so the card can be read in its final state.
    ASSERT_TRUE(waitFor([&] { return SnackBar::current(screen) && teamWalkIdle(screen); }));
    EXPECT_EQ(SnackBar::current(screen)->kind(), SnackBar::Kind::success);
    EXPECT_EQ(SnackBar::current(screen)->text(), QStringLiteral("Coaching guidance sent and notification dispatched!"));
    // The visit no longer fits the "Unreviewed" filter, yet it is expected to stay in row 0. The
    // card changes in place instead of vanishing under the supervisor's hand.
    const FieldVisitRecord* coached = screen->listModel()->activityAt(0);
    EXPECT_EQ(coached->id, coachedId);
    EXPECT_EQ(ActivityCardDelegate::coachButtonText(*coached), QStringLiteral("Edit Coaching"));

    // Still coached after F5, once the filter is off.
    QTest::mouseClick(screen->unreviewedChip(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return teamWalkIdle(screen) && screen->listModel()->activityCount() > 0; }));
    // The key goes to the list, where the focus of someone reading the feed would be. The coaching
    // text must then come back with the reloaded records.
    QTest::keyClick(screen->listView(), Qt::Key_F5);
    ASSERT_TRUE(waitFor([&] { return teamWalkIdle(screen) && screen->listModel()->activityCount() > 0; }));
    // With the filter off, other visits may stand above the coached one, so it is looked up by id.
    // The flag makes a list without that visit a failure; otherwise the loop would skip each row
    // and pass.
    bool found = false;
    for (int i = 0; i < screen->listModel()->activityCount(); ++i) {
        const FieldVisitRecord* a = screen->listModel()->activityAt(i);
        if (a->id != coachedId) continue;
        found = true;
        EXPECT_EQ(a->managerFeedback, QStringLiteral("Offer Net-30 terms; I will call tomorrow."));
        // The accent is green, 76, 175, 80 in decimal, the colour a card takes once it carries
        // coaching.
        EXPECT_EQ(ActivityCardDelegate::accentColor(*a), QColor(0x4C, 0xAF, 0x50));
    }
    EXPECT_TRUE(found);

    // Quick Actions, "Directive": "Required", then a broadcast closes the sheet.
    QuickActionsButton* quick = screen->scaffold()->quickActions();
    QTest::mouseClick(quick, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return quick->openPanel() != nullptr; }));
    // Either the accessible name or the visible text may carry the word, so both are searched.
    QuickActionTileButton* directiveTile = nullptr;
    for (QuickActionTileButton* tile : quick->openPanel()->tiles())
        if (tile->accessibleName().contains(QStringLiteral("Directive")) ||
            tile->text().contains(QStringLiteral("Directive")))
            directiveTile = tile;
    ASSERT_NE(directiveTile, nullptr);
    QTest::mouseClick(directiveTile, Qt::LeftButton);
    DispatchDirectiveSheet* directive = nullptr;
    // The sheet is opened through a registered opener, which hands nothing back to the walk, so it
    // is searched for under the window. A sheet that has finished closing can still be in the
    // widget tree; skipping finished frames avoids picking one that is about to be deleted.
    ASSERT_TRUE(waitFor([&] {
        for (auto* s : app.root()->findChildren<DispatchDirectiveSheet*>())
            if (!BottomSheet::of(s)->isFinished()) directive = s;
        return directive != nullptr;
    }));
    // The title is still empty, so this click must be refused on the spot: the error is read
    // without a wait, and the same sheet is filled in afterwards.
    QTest::mouseClick(directive->broadcastButton(), Qt::LeftButton);
    EXPECT_EQ(directive->titleFormField()->error(), QStringLiteral("Required"));
    saveScreenshot(app.root(), "e2e_team_feed_directive_en_1280");
    directive->titleField()->setText(QStringLiteral("Cover all Class A clinics"));
    directive->instructionsField()->setPlainText(QStringLiteral("Log GPS check-ins at each one."));
    // A closed sheet deletes itself on a later turn of the loop, which may come before the next look.
    QPointer<BottomSheet> directiveFrame = BottomSheet::of(directive);
    // From this click on the sheet may be gone, so the raw pointer is not used again; the guarded
    // frame pointer is asked instead.
    QTest::mouseClick(directive->broadcastButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !directiveFrame || directiveFrame->isFinished(); }));
    // The message is read from the shared marketing workspace, which outlives the sheet that sent
    // the directive.
    EXPECT_EQ(marketingWorkspaceEntry()->state().successMessage, QStringLiteral("Mission directive broadcasted!"));

    // A visit's discussion: its thread, then a new entry.
    const qint64 visitId = screen->listModel()->activityAt(0)->id;
    BottomSheet* discussionFrame =
        ActivityDiscussionSheet::open(screen, visitId, QStringLiteral("Al-Noor"), QStringLiteral("Ali Saleh"));
    auto* discussion = qobject_cast<ActivityDiscussionSheet*>(discussionFrame->content());
    // Leaving the loading view is enough, whichever view follows, so a thread without entries does
    // not hang the walk.
    ASSERT_TRUE(waitFor([&] { return discussion->shownView() != ActivityDiscussionSheet::View::loading; }));
    // Counted after loading has ended. Taken earlier, the number would miss the thread's own
    // entries and "one more" would be wrong: with 3 entries loaded, the wait below looks for 4.
    const int before = discussion->shownComments().size();
    discussion->composer()->setText(QStringLiteral("Please confirm the demo date."));
    QTest::mouseClick(discussion->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return discussion->shownComments().size() == before + 1 && !discussion->isSending(); }));
    // The new entry belongs at the end of the thread and is marked as the user's own.
    EXPECT_TRUE(discussion->shownComments().back().isMe);
    // Visibility is asked relative to the sheet, so the answer does not depend on whether its
    // ancestors are shown at that moment.
    EXPECT_TRUE(discussion->directiveRow()->isVisibleTo(discussion));
    saveScreenshot(app.root(), "e2e_team_feed_discussion_en_1280");
    // The sheet is closed before the drawer is opened, so that it does not lie over the shell's
    // menu.
    discussionFrame->close();
    settle();

    // Signed out, then in as a distributor: the drawer's "Team Feed" row opens the feed too.
    ShellDrawer* drawer = e2e::openDrawerFromMenu(router);
    ASSERT_NE(drawer, nullptr);
    QTest::mouseClick(drawer->signOutButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return router.location() == QStringLiteral("/login"); }));
    settle();
    // The second account signs in within the same running app. Pages of the first session may be
    // destroyed by now, so the feed is fetched from the router again instead of through the
    // earlier screen pointer.
    ASSERT_NO_FATAL_FAILURE(app.signIn(QStringLiteral("distributor"), QStringLiteral("/distributor/dashboard")));
    drawer = e2e::openDrawerFromMenu(router);
    ASSERT_NE(drawer, nullptr);
    QPushButton* row = nullptr;
    for (QPushButton* r : drawer->rows())
        if (r->text().contains(QStringLiteral("Team Feed")) ||
            r->accessibleName().contains(QStringLiteral("Team Feed")))
            row = r;
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return teamWalkFeed(router) != nullptr; }));
    ASSERT_TRUE(waitFor([&] { return teamWalkFeed(router)->listModel()->activityCount() > 0; }));
}

}  // namespace
