// The drawer's rows, the sign-out and what it leaves behind, and the quick actions panel.
#include "core/l10n/bilingual.h"
#include "shell/home/language_switch.h"
#include "shell/home/quick_actions_button.h"
#include "shell/home/shell_drawer.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/drawer_host.h"
#include "shell/ui/modal_dialog.h"
#include "shell/ui/snack_bar.h"
#include "tests/shell/home/shell_fixture.h"
#include "tests/support/ui/screenshot.h"
#include "tests/support/ui/text_contrast.h"

#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace {

// Drives the shell's drawer, its sign-out and the quick actions panel in a window with mouse
// clicks. A test signs in through the fixture, goes to a page, opens the drawer or panel there,
// clicks, and lets events settle before it compares the router's stack, the open overlays, the
// message queue and the stored session. The session is shared through accessors such as
// authEntry() and SessionStore::instance(), so the sign-out tests look both at what changes at
// once and at what a still running logout may do to the next account.
class DrawerTest : public ShellFixture {
protected:
    // The drawer is opened on the current page, so the navigation has to come first. The wait lets
    // the panel reach its place before a test clicks on it or compares its geometry.
    ShellDrawer* openDrawer() {
        ShellDrawer* drawer = ShellDrawer::open(router->currentPage());
        settle();
        QTest::qWait(350);  // the slide-in
        return drawer;
    }
};

// Keeps the drawer's order, which matters because other tests pick rows by index.
QStringList rowTexts(const ShellDrawer* drawer) {
    QStringList texts;
    for (auto* row : drawer->rows()) texts << row->text();
    return texts;
}

TEST_F(DrawerTest, HeaderAndMenuFollowTheSignedInUser) {
    signIn("superuser", {{"id", 3}, {"role", "superuser"}, {"full_name", "Huda Al-Maqtari"}});
    router->go("/marketing/pipeline");
    auto* drawer = openDrawer();
    EXPECT_EQ(drawer->displayName(), QStringLiteral("Huda Al-Maqtari"));
    EXPECT_EQ(drawer->roleChipText(), QStringLiteral("SUPERUSER"));
    EXPECT_EQ(rowTexts(drawer), QStringList({"New Users Outreach", "Quick Add Lead", "Dashboard", "Pipeline", "Routing",
                                             "Inventory", "Performance"}));
    saveScreenshot(window.get(), "shell_drawer_en");
    // Switched while the drawer is open: the rows are read from the same drawer afterwards, so
    // they have to change their text in place.
    switchLanguageForTests("ar");
    settle();
    EXPECT_EQ(drawer->rows()[0]->text(), QStringLiteral("متابعة المسجلين"));
    EXPECT_TRUE(drawer->languageSwitch()->arabicChip()->property("selected").toBool());
    {
        DrawerHost::of(drawer)->close();
        settle();
        auto* arabicDrawer = openDrawer();
        QTest::qWait(400);  // the slide-in
        saveScreenshot(window.get(), "shell_drawer_ar");
        DrawerHost::of(arabicDrawer)->close();
        settle();
        // The drawers opened before have been closed, so the pointer is renewed before the
        // language chip is clicked.
        drawer = openDrawer();
    }
    QTest::mouseClick(drawer->languageSwitch()->englishChip(), Qt::LeftButton);
    settle();
    EXPECT_EQ(drawer->rows()[0]->text(), QStringLiteral("New Users Outreach"));
}

// A page alone on the stack whose own bar offers no menu (here a bare page) gets the shell's: named, it brings in the
// drawer; the same page pushed over another has something beneath to go back to and gets none.
TEST_F(DrawerTest, APageAloneOnTheStackWithoutAMenuGetsTheShells) {
    signIn("PHARMACY");
    router->go("/b2b/catalog");
    // Looks for a visible button, as findChildren() also returns hidden ones. The result is
    // nullptr when none is shown.
    const auto shownReach = [this]() -> QToolButton* {
        for (auto* button : window->findChildren<QToolButton*>(QStringLiteral("ShellDrawerReach")))
            if (button->isVisible()) return button;
        return nullptr;
    };
    // Polled for up to two seconds, because the button need not be there as soon as go() returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownReach() != nullptr; }, 2000));
    QToolButton* reach = shownReach();
    EXPECT_EQ(reach->accessibleName(), QStringLiteral("Menu"));
    // The button's corner is mapped into the window's coordinates, and its whole rectangle has to
    // lie inside, so a button cut off at an edge fails.
    EXPECT_TRUE(window->rect().contains(QRect(reach->mapTo(window.get(), QPoint()), reach->size())));
    QTest::mouseClick(reach, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] {
        auto* drawer = window->findChild<ShellDrawer*>();
        return drawer && drawer->isVisible() && drawer->signOutButton()->isVisible();
    }, 2000));
    DrawerHost::of(window->findChild<ShellDrawer*>())->close();
    settle();

    // go() leaves one page on the stack and push() adds the catalog above it, so this time the
    // same page has something to go back to.
    router->go("/partner/pharmacy");
    router->push("/b2b/catalog");
    settle();
    // An absence cannot be polled for, so the event loop gets a little more time in which a
    // wrongly added button would show up.
    QTest::qWait(20);
    settle();
    EXPECT_EQ(shownReach(), nullptr);
}

TEST_F(DrawerTest, ALanguageSwitchMovesTheOpenDrawerToTheOtherEdgeWithoutSlidingInAgain) {
    signIn("MED_REP");
    router->go("/marketing/pipeline");
    auto* drawer = openDrawer();
    DrawerHost* host = DrawerHost::of(drawer);
    ASSERT_NE(host, nullptr);
    QTest::mouseClick(drawer->languageSwitch()->arabicChip(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return isArabic(); }, 2000));
    settle();
    // Compared after settle() alone, without the slide-in wait of openDrawer(). A drawer that
    // started sliding again would still be away from panelRect() here.
    EXPECT_EQ(drawer->geometry(), host->panelRect());
    // QRect::right() is left + width - 1, so a panel flush with the right edge of a host 1000 wide
    // ends at 999.
    EXPECT_EQ(drawer->geometry().right(), host->width() - 1) << "the drawer opens from the right in Arabic";
    QTest::mouseClick(drawer->languageSwitch()->englishChip(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return !isArabic(); }, 2000));
    settle();
    EXPECT_EQ(drawer->geometry(), host->panelRect());
    EXPECT_EQ(drawer->geometry().left(), 0);
}

TEST_F(DrawerTest, AvatarPushesTheProfileAndRoleRowsReplaceThePage) {
    signIn("MED_REP");
    router->go("/marketing/pipeline");
    auto* drawer = openDrawer();
    QTest::mouseClick(drawer->avatar(), Qt::LeftButton, {}, QPoint(20, 20));
    settle();
    // The profile is pushed, so the page beneath stays on the stack for going back.
    EXPECT_EQ(router->locations(), QStringList({"/marketing/pipeline", "/profile/edit"}));

    // go() drops the pushed profile, so the next step starts from a stack of one again.
    router->go("/marketing/pipeline");
    drawer = openDrawer();
    QTest::mouseClick(drawer->rows()[0], Qt::LeftButton);  // outreach: pushed
    settle();
    EXPECT_EQ(router->locations(), QStringList({"/marketing/pipeline", "/marketing/users/follow-up"}));
    drawer = openDrawer();
    // The stack holds the pipeline and the outreach page before this click and only
    // "/marketing/routing" after it: a role row replaces the whole stack, not just the top page.
    QTest::mouseClick(drawer->rows()[4], Qt::LeftButton);  // "Routing": replaces
    settle();
    EXPECT_EQ(router->locations(), QStringList({"/marketing/routing"}));
}

TEST_F(DrawerTest, SignOutLandsOnLoginAndClearsEveryHolderAndTheSession) {
    signIn("MED_REP");
    router->go("/marketing/dashboard");
    // Taken before the sign-out, so that this very controller can be asked afterwards whether it
    // was disposed.
    auto notifications = notificationsEntry();
    // Asked for so that the badge controller exists; otherwise the nullptr expected after the
    // sign-out would prove nothing.
    auto badge = workspaceBadgeEntry();
    ASSERT_TRUE(lastTimer && lastTimer->isActive());
    // Remembers this session's timer, since lastTimer may point to another one once a new session
    // polls.
    ManualPollTimer* poll = lastTimer;
    storage->setHangWrites(true);  // the logout stays in flight while we look

    auto* drawer = openDrawer();
    QTest::mouseClick(drawer->signOutButton(), Qt::LeftButton);
    // On the login page at once, with the logout still running.
    EXPECT_EQ(router->locations(), QStringList({"/login"}));
    EXPECT_EQ(existingNotificationsController(), nullptr);
    EXPECT_TRUE(notifications->isDisposed());
    EXPECT_FALSE(poll->isActive());
    EXPECT_EQ(existingWorkspaceBadgeController(), nullptr);

    // A quick sign-in during the logout keeps its own tokens.
    auto signInAgain = authEntry()->completeLogin(QStringLiteral("access-2"), QStringLiteral("SALES_REP"), std::nullopt,
                                                  QStringLiteral("refresh-2"));
    // Ended before the release, so that writes issued by the resumed logout and sign-in do not
    // hang in turn.
    storage->setHangWrites(false);
    storage->releaseHung();
    QCoro::waitFor(std::move(signInAgain));
    settle();
    // Read back from the store and not from the state, because a late deletion by the old logout
    // would show only there.
    EXPECT_EQ(QCoro::waitFor(SessionStore::instance().readAccessToken()), QStringLiteral("access-2"));
    EXPECT_EQ(QCoro::waitFor(SessionStore::instance().readRefreshToken()), QStringLiteral("refresh-2"));
    EXPECT_EQ(authEntry()->state().role, QStringLiteral("SALES_REP"));
}

// The signed-out account's messages leave with it: the one on screen and the ones waiting. The next account's
// first message then shows at once, behind nothing.
TEST_F(DrawerTest, SignOutEmptiesTheMessageQueue) {
    signIn("MED_REP");
    router->go("/marketing/dashboard");
    settle();
    SnackBar::showError(router->currentPage(), QStringLiteral("Old account failure"));
    SnackBar::showSuccess(router->currentPage(), QStringLiteral("Old account success"));
    ASSERT_NE(SnackBar::current(window.get()), nullptr);
    // One message is on screen at a time: the first is current and the second waits. The sign-out
    // below thus has both kinds to remove.
    ASSERT_EQ(SnackBar::waiting(window.get()).size(), 1);

    auto* drawer = openDrawer();
    QTest::mouseClick(drawer->signOutButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(SnackBar::current(window.get()), nullptr);
    EXPECT_TRUE(SnackBar::waiting(window.get()).isEmpty());

    signIn("SALES_REP");
    router->go("/marketing/dashboard");
    settle();
    SnackBar* next = SnackBar::showSuccess(router->currentPage(), QStringLiteral("New account"));
    // The bar just created is itself the current one, so it was not put in line behind a leftover
    // message.
    EXPECT_EQ(SnackBar::current(window.get()), next);
    EXPECT_TRUE(next->isVisible());
}

// The offline queue's notice that the server refused an action goes to the window's one queue while its session
// holds; one that lands once that session has ended never reaches the account signed in after it.
TEST_F(DrawerTest, ARefusalNoticeOfAnEndedSessionNeverReachesTheNextAccount) {
    signIn("MED_REP");
    router->go("/marketing/dashboard");
    settle();
    // Ties the notice to the session in force now. The ticket stays with that session, so holds()
    // turns false once it has ended, even though another account has signed in since.
    const SessionTicket first = SessionTicket::now();
    showRefusalNotice(QStringLiteral("Refused in the first session"), first);
    ASSERT_NE(SnackBar::current(window.get()), nullptr);
    EXPECT_EQ(SnackBar::current(window.get())->text(), QStringLiteral("Refused in the first session"));
    EXPECT_EQ(SnackBar::current(window.get())->kind(), SnackBar::Kind::error);

    auto* drawer = openDrawer();
    QTest::mouseClick(drawer->signOutButton(), Qt::LeftButton);
    settle();
    signIn("SALES_REP");
    router->go("/marketing/dashboard");
    settle();
    // A precondition: if the ticket still held, the silence expected below would say nothing.
    ASSERT_FALSE(first.holds());
    showRefusalNotice(QStringLiteral("Refused in the first session, told late"), first);
    settle();
    // Both places are checked, the screen and the queue, because a notice wrongly accepted could
    // sit in either.
    EXPECT_EQ(SnackBar::current(window.get()), nullptr);
    EXPECT_TRUE(SnackBar::waiting(window.get()).isEmpty());

    // The counter-check: with a ticket of the running session the notice does appear, so the
    // silence before came from the old ticket and not from a queue that had stopped working.
    showRefusalNotice(QStringLiteral("Refused in this session"), SessionTicket::now());
    ASSERT_NE(SnackBar::current(window.get()), nullptr);
    EXPECT_EQ(SnackBar::current(window.get())->text(), QStringLiteral("Refused in this session"));
}

// A session's end, by the server's refusal or by Sign Out, takes with it everything the session had open, wherever it
// was anchored: the drawer, a sheet on the window (where the drawer opens Quick Add), a dialog on the page, a menu.
// Only the login page is left to press; the drawer's rows no longer lead anywhere.
TEST_F(DrawerTest, ASessionsEndClosesEverythingItHadOpen) {
    struct Ending {
        const char* name;
        std::function<void(AppRouter&)> end;
    };
    // The two ways a session ends have to give the same result, so both go through the same
    // checks. The first reports a refusal for the current ticket and leaves the navigation to the
    // shell; the second goes through the router directly.
    const std::vector<Ending> endings = {
        {"the server refused the session", [](AppRouter&) { sessionGeneration::reportRefused(SessionTicket::now()); }},
        {"Sign Out", [](AppRouter& r) { EXPECT_TRUE(HomeShell::signOut(&r)); }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        signIn("MED_REP");
        router->go("/marketing/dashboard");
        settle();
        QWidget* page = router->currentPage();

        int dialogEnds = 0;
        // A QPointer turns null when its object is deleted, which lets the test ask later whether
        // the dialog is gone without touching freed memory.
        QPointer<ModalDialog> dialog = ModalDialog::open(page, new QPushButton(QStringLiteral("Confirm")));
        QObject::connect(dialog.data(), &ModalDialog::closed, [&] { ++dialogEnds; });
        // Starts with a valid value, so the invalid result expected later proves that finished was
        // emitted and carried nothing. An empty start value could not tell that from no signal at
        // all.
        QVariant sheetResult = QStringLiteral("open");
        auto* save = new QPushButton(QStringLiteral("Save"));
        int saves = 0;
        QObject::connect(save, &QPushButton::clicked, [&] { ++saves; });
        // Anchored on the window's overlay host and not on the page, so it would not go away
        // merely because the page does.
        QPointer<BottomSheet> sheet = BottomSheet::open(WindowOverlay::hostOf(page), save);
        QObject::connect(sheet.data(), &BottomSheet::finished, [&](const QVariant& result) { sheetResult = result; });
        ShellDrawer* drawer = openDrawer();
        QPointer<QPushButton> pipeline;
        for (QPushButton* row : drawer->rows())
            if (row->text() == QStringLiteral("Pipeline")) pipeline = row;
        ASSERT_TRUE(pipeline);
        // Worked out while the row still exists; the click at this spot comes after the drawer has
        // gone.
        const QPoint pipelineAt = pipeline->mapTo(window.get(), pipeline->rect().center());
        QPointer<QMenu> menu = new QMenu(page);
        // Makes Qt delete the menu when it closes, which the check at the end of the round relies
        // on. popup() is used because it returns at once, where exec() would block the test.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(QStringLiteral("Suspend"));
        menu->popup(page->mapToGlobal(QPoint(40, 40)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.data()));
        // A precondition: the three overlays have to be registered as open, or the empty list
        // expected after the ending would be worth nothing.
        for (QWidget* overlay : {static_cast<QWidget*>(dialog.data()), static_cast<QWidget*>(sheet.data()),
                                 static_cast<QWidget*>(DrawerHost::of(drawer))})
            ASSERT_TRUE(WindowOverlay::openOverlays().contains(qobject_cast<WindowOverlay*>(overlay)));

        ending.end(*router);
        // The login page and the closing of the overlays are checked before events are processed,
        // so both have to happen within the ending's own call.
        EXPECT_EQ(router->locations(), QStringList({"/login"}));
        EXPECT_TRUE(WindowOverlay::openOverlays().isEmpty());
        // An overlay may be deleted already or only hidden. The drawer is held by a plain pointer,
        // so this check has to stay ahead of anything that could delete it.
        for (QWidget* overlay : {static_cast<QWidget*>(dialog.data()), static_cast<QWidget*>(sheet.data()),
                                 static_cast<QWidget*>(drawer)})
            EXPECT_TRUE(!overlay || !overlay->isVisible());
        // Exactly one signal: a dialog closed both by the session's end and by its page's removal
        // must not report twice.
        EXPECT_EQ(dialogEnds, 1);
        EXPECT_FALSE(sheetResult.isValid()) << "the sheet ends with no result";
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_TRUE(!menu || !menu->isVisible());
        // Menus and popups are windows of their own, so the search covers the application's
        // top-level widgets and not just the children of the main window.
        for (QWidget* top : QApplication::topLevelWidgets())
            EXPECT_TRUE(top == window.get() || !top->isVisible()) << top->metaObject()->className();

        // Where the drawer's "Pipeline" was, the login page takes the click; the sheet's Save is off.
        save->click();
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, pipelineAt);
        settle();
        EXPECT_EQ(router->locations(), QStringList({"/login"}));
        EXPECT_EQ(saves, 0);
        // Objects released with deleteLater() live until this event reaches them. It is sent by
        // hand so that the checks below do not depend on when the event loop gets to it.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull());
        EXPECT_TRUE(sheet.isNull());
        EXPECT_TRUE(pipeline.isNull());
        EXPECT_TRUE(menu.isNull());
        // The session's end may still be finishing in the background. The next round signs in
        // again, and a late sign-out would hit that new session.
        ASSERT_TRUE(QTest::qWaitFor([] { return !authEntry()->state().isAuthenticated; }, 3000));
    }
}

// The role chip reads against the header's blue at 4.5:1 or better (measured on its pixels).
TEST_F(DrawerTest, TheRoleChipReadsAgainstItsBackground) {
    signIn("MED_REP");
    router->go("/marketing/dashboard");
    auto* drawer = openDrawer();
    // Found by its object name, so renaming the label in the drawer breaks this lookup.
    auto* chip = drawer->findChild<QLabel*>(QStringLiteral("DrawerRoleChip"));
    ASSERT_NE(chip, nullptr);
    EXPECT_GE(renderedTextContrast(chip), 4.5);
}

TEST_F(DrawerTest, SignOutAloneLeavesNoStoredSession) {
    // The organisation's name belongs to the stored session as much as the tokens do, so it has to
    // be gone after the sign-out.
    storage->set("tenant_org_name", "Old Org");
    signIn("MED_REP");
    router->go("/marketing/dashboard");
    auto* drawer = openDrawer();
    QTest::mouseClick(drawer->signOutButton(), Qt::LeftButton);
    // The click only starts the logout. The store is read after the user has left the state, as an
    // earlier look could still find the old values.
    ASSERT_TRUE(QTest::qWaitFor([] { return !authEntry()->state().user; }, 3000));
    EXPECT_EQ(QCoro::waitFor(SessionStore::instance().readAccessToken()), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(SessionStore::instance().readOrgName()), std::nullopt);
    EXPECT_EQ(authEntry()->state().role, QStringLiteral("Unknown"));
}

class QuickActionsTest : public ShellFixture {
protected:
    CommandCenterPanel* press(QuickActionsButton* button) {
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        QTest::qWait(400);  // the sheet's rise
        // Asked for only after the sheet has risen. It is the panel of this press, so a pointer
        // kept from an earlier press should not be used in its place.
        return button->openPanel();
    }

    // Where a page puts its floating button: the bottom end corner.
    QuickActionsButton* placeButton() {
        QWidget* page = router->currentPage();
        auto* button = new QuickActionsButton(page);
        // The position below is worked out from the button's own size, so it needs its final size
        // first. On a page of 1280 x 720 a button of 56 x 56 would land at 1200, 640, which leaves
        // 24 free on both sides.
        button->adjustSize();
        button->move(page->width() - button->width() - 24, page->height() - button->height() - 24);
        // Qt keeps a child hidden when it is added to a parent that is already shown, so it has to
        // be shown explicitly.
        button->show();
        return button;
    }
};

TEST_F(QuickActionsTest, TilesByRoleAndWhatTheyDo) {
    signIn("LABORATORY");
    router->go("/partner/laboratory");
    settle();
    auto* button = placeButton();
    auto* panel = press(button);
    ASSERT_NE(panel, nullptr);
    // The tiles follow the role and not the page: on this same route LABORATORY gets one and
    // DISTRIBUTOR, further down, gets six.
    ASSERT_EQ(panel->tiles().size(), 1u);
    QTest::mouseClick(panel->tiles()[0], Qt::LeftButton);
    settle();
    EXPECT_EQ(router->locations(), QStringList({"/partner/laboratory", "/marketing/users/follow-up"}));

    signIn("DISTRIBUTOR");
    router->go("/partner/laboratory");
    settle();
    // The first button was a child of the earlier page, so the page now on screen gets one of its
    // own.
    button = placeButton();
    panel = press(button);
    ASSERT_EQ(panel->tiles().size(), 6u);
    // Six tiles in four columns make a full row and a second one with two.
    EXPECT_EQ(panel->columns(), 4);
    saveScreenshot(window.get(), "quick_actions_en");
    // "Payout" only tells where to go.
    QTest::mouseClick(panel->tiles()[5], Qt::LeftButton);
    settle();
    ASSERT_NE(SnackBar::current(window.get()), nullptr);
    EXPECT_EQ(SnackBar::current(window.get())->text(), QStringLiteral("Navigate to your dashboard to request a payout."));
    EXPECT_EQ(SnackBar::current(window.get())->background(), QColor(0x00, 0x88, 0xFE));
    // The stack is unchanged: this tile shows its message and does not navigate.
    EXPECT_EQ(router->locations(), QStringList({"/partner/laboratory"}));

    switchLanguageForTests("ar");
    // Made narrow before the panel is opened again, so that the new panel is laid out for this
    // width: two columns at 600 where the wider window had four.
    window->resize(600, 760);
    settle();
    panel = press(button);
    EXPECT_EQ(panel->columns(), 2);
    EXPECT_EQ(panel->headingText(), QStringLiteral("مركز العمليات"));
    saveScreenshot(window.get(), "quick_actions_ar_narrow");
}

}  // namespace
