// Representatives and a manager on the Command Center, signed in through the login page against the development
// backend over HTTP, with the real store, queue and session.
#include "core/l10n/locale_controller.h"
#include "core/theme/root_app.h"
#include "features/marketing/state/marketing_workspace_controller.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/marketing/ui/achievement_badge_tile.h"
#include "features/marketing/ui/activity_feed_panel.h"
#include "features/marketing/ui/audience_drilldown_sheet.h"
#include "features/marketing/ui/audience_list.h"
#include "features/marketing/ui/command_center_header.h"
#include "features/marketing/ui/directive_panel.h"
#include "features/marketing/ui/marketing_dashboard_screen.h"
#include "features/marketing/ui/performance_hud_screen.h"
#include "features/marketing/ui/tile_grid.h"
#include "shell/auth/auth_controller.h"
#include "shell/home/language_switch.h"
#include "shell/home/shell_drawer.h"
#include "shell/router/app_router.h"
#include "shell/ui/drawer_host.h"
#include "tests/support/ui/e2e_app.h"
#include "tests/support/ui/screenshot.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Drives one app through three sign-ins in a row: a representative, a superuser and the
// representative again. The same workspace handle is used throughout, which lets the walk check
// that a sign-out empties it and that nothing of one user reaches the next. Page pointers are
// fetched again after every sign-in, while the helpers below wait for the router and the session
// to agree. Clicks and key presses go to the real widgets, and results are awaited by polling
// because they arrive through the event loop.
const QString kSecretCommandCenterWalkTest = QStringLiteral("e2e-command-signing-secret");
const QString kPassword = QStringLiteral("e2e-command-password");

using e2e::settle;
using e2e::waitFor;

// Gives null when another kind of page is current, so each caller asserts the result before using
// it.
MarketingDashboardScreen* dashboardOf(AppRouter& router) {
    return qobject_cast<MarketingDashboardScreen*>(router.currentPage());
}

// Leaves by the drawer's button, as a user would. The login page and the end of the session are
// awaited separately, since one can come before the other and the next sign-in needs both.
void signOut(AppRouter& router) {
    auto* drawer = ShellDrawer::open(router.currentPage());
    settle();
    QTest::mouseClick(drawer->signOutButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return router.location() == QStringLiteral("/login"); }));
    ASSERT_TRUE(waitFor([] { return !authEntry()->state().isAuthenticated; }));
    settle();
}

// The order of the three users matters: the second sign-in of the representative follows the
// superuser's, which is the case where figures could be carried over.
TEST(CommandCenterWalk, RepresentativesAndAManagerWorkTheCommandCenter) {
    e2e::App app({.signingSecret = kSecretCommandCenterWalkTest,
                  .accountPassword = kPassword,
                  .windowSize = {1280, 900},
                  .resetFeatures = resetMarketingWorkspaceEntryForTesting});
    RootApp* root = app.root();
    AppRouter& router = app.router();
    ASSERT_TRUE(app.reachesLogin());

    // Walk 1: a medical representative lands on the Command Center with the backend's figures, directives and feed.
    ASSERT_NO_FATAL_FAILURE(app.signIn(QStringLiteral("med_rep"), QStringLiteral("/marketing/dashboard")));
    MarketingDashboardScreen* dashboard = dashboardOf(router);
    ASSERT_NE(dashboard, nullptr);
    auto workspace = marketingWorkspaceEntry();
    // Figures, directives and feed may arrive in any order, so one condition asks for all of them
    // together with the end of loading.
    ASSERT_TRUE(waitFor([&] {
        return dashboard->figureValues() == QStringList({"62 / 100", "3 / 5"}) &&
               dashboard->directivePanel()->cards().size() == 3 && dashboard->activityFeed()->cards().size() == 5 &&
               !workspace->state().isLoading;
    }));
    settle();
    EXPECT_EQ(dashboard->header()->roleChip()->text(), QStringLiteral("MED REP"));
    // isHidden asks whether the button itself was hidden, whatever the state of its parents, so it
    // holds even while the page is still entering.
    EXPECT_TRUE(dashboard->header()->dispatchButton()->isHidden());
    EXPECT_NE(dashboard->bell(), nullptr);
    // Lets the entrance run its full time, with 400 ms to spare, so that the picture shows the
    // page at rest.
    QTest::qWait(MarketingDashboardScreen::kEntranceMs + 400);
    saveScreenshot(root, QStringLiteral("e2e_command_center_rep_en"));

    // Acknowledge the first open directive: its card turns to the tick once the list reloads.
    DirectivePanel* panel = dashboard->directivePanel();
    ASSERT_NE(panel->acknowledgeButton(0), nullptr);
    // The id is kept because a missing button at index 0 could also mean that another directive
    // has moved up; the check after the reload rules that out.
    const qint64 directiveId = panel->cards()[0]->property("directiveId").toLongLong();
    QTest::mouseClick(panel->acknowledgeButton(0), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return panel->acknowledgeButton(0) == nullptr; }));
    EXPECT_EQ(panel->cards()[0]->property("directiveId").toLongLong(), directiveId);

    // "Clinics" opens its drilldown; a search shows only the matching rows.
    QTest::mouseClick(dashboard->sectorGrid()->tiles()[0], Qt::LeftButton);
    settle();
    auto* sheet = root->findChild<AudienceDrilldownSheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->sector(), QStringLiteral("clinics"));
    ASSERT_TRUE(waitFor([&] { return sheet->content() == AudienceDrilldownSheet::Content::list; }));
    // The size of the unfiltered list, taken before typing, is the upper limit for the search. The
    // later check allows an equal count, since the chosen word may occur in every name.
    const int everyClinic = sheet->listModel()->rowCount();
    // A word a keyboard can type here: the seeded facilities include Arabic names.
    QString word;
    // Takes the first word of the first name that begins with an ASCII word: "Al-Noor Clinic"
    // would give "Al-Noor", while an Arabic first word fails at its first letter. The check for
    // empty is needed because all_of is true for an empty range.
    for (const auto& row : sheet->listModel()->rows()) {
        const QString first = row.name.section(QLatin1Char(' '), 0, 0);
        if (!first.isEmpty() && std::all_of(first.begin(), first.end(), [](QChar c) { return c.unicode() < 128; })) {
            word = first;
            break;
        }
    }
    ASSERT_FALSE(word.isEmpty());
    QTest::keyClicks(sheet->searchField(), word);
    // Until the search has run, the old rows are still listed, and a name without the word keeps
    // the wait going. Letter case is ignored in the comparison.
    ASSERT_TRUE(waitFor([&] {
        if (sheet->content() != AudienceDrilldownSheet::Content::list || workspace->state().isLoading) return false;
        for (const auto& row : sheet->listModel()->rows())
            if (!row.name.contains(word, Qt::CaseInsensitive)) return false;
        return true;
    }));
    EXPECT_LE(sheet->listModel()->rowCount(), everyClinic);
    saveScreenshot(root, QStringLiteral("e2e_audience_clinics_en"));
    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    // The sheet is gone from the object tree once this holds, so its pointer must not be used
    // after this point.
    ASSERT_TRUE(waitFor([&] { return !root->findChild<AudienceDrilldownSheet*>(); }));

    // The drawer opens the performance view; Arabic flips the layout and keeps the page.
    auto* drawer = ShellDrawer::open(router.currentPage());
    settle();
    QPushButton* performance = nullptr;
    // The row is found by its English text, so this has to come before the switch to Arabic.
    for (QPushButton* row : drawer->rows())
        if (row->text() == QStringLiteral("Performance")) performance = row;
    ASSERT_NE(performance, nullptr);
    QTest::mouseClick(performance, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return router.location() == QStringLiteral("/marketing/performance"); }));
    auto* hud = qobject_cast<PerformanceHudScreen*>(router.currentPage());
    ASSERT_NE(hud, nullptr);
    settle();
    // The same 62 that the Command Center showed as "62 / 100".
    EXPECT_EQ(hud->ringValue()->text(), QStringLiteral("62"));
    EXPECT_TRUE(hud->hotStreak()->isUnlocked());
    EXPECT_FALSE(hud->dealMaker()->isUnlocked());
    drawer = ShellDrawer::open(router.currentPage());
    settle();
    QTest::mouseClick(drawer->languageSwitch()->arabicChip(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([] { return QApplication::layoutDirection() == Qt::RightToLeft; }));
    settle();
    // The location is unchanged, and the title is read through the page pointer taken before the
    // switch: the same page has to change its text in place.
    EXPECT_EQ(router.location(), QStringLiteral("/marketing/performance"));
    EXPECT_EQ(hud->titleLabel()->text(), QString::fromUtf8("شاشة متابعة الأداء"));
    // The drawer may have no host, in which case there is nothing to close. The pause afterwards
    // gives it time to leave before the picture is taken.
    if (auto* host = DrawerHost::of(drawer)) host->close();
    QTest::qWait(400);
    saveScreenshot(root, QStringLiteral("e2e_performance_hud_ar"));
    // Changing the language is a coroutine; waiting for it here makes sure English is back before
    // the second walk begins.
    QCoro::waitFor(LocaleController::instance().setLanguage(QStringLiteral("en")));
    settle();

    // Walk 2: a superuser sees the four management figures and "Dispatch Mission", then signs out.
    signOut(router);
    ASSERT_NO_FATAL_FAILURE(app.signIn(QStringLiteral("superuser"), QStringLiteral("/marketing/dashboard")));
    dashboard = dashboardOf(router);
    ASSERT_NE(dashboard, nullptr);
    // The four places are there at once, while their values come with the reply. That is why the
    // count is checked directly and the fourth value is awaited; value(3) gives an empty string,
    // not a crash, if the place is missing.
    EXPECT_EQ(dashboard->figureValues().size(), 4);
    ASSERT_TRUE(waitFor([&] { return dashboard->figureValues().value(3) == QStringLiteral("57"); }));
    EXPECT_NE(dashboard->figureValues().value(0), QStringLiteral("0")) << "the team's leads";
    EXPECT_FALSE(dashboard->header()->dispatchButton()->isHidden());
    QTest::qWait(MarketingDashboardScreen::kEntranceMs + 400);
    saveScreenshot(root, QStringLiteral("e2e_command_center_superuser_en"));
    signOut(router);
    // The workspace outlives the session, so whatever stayed in it would be shown to the next
    // user.
    EXPECT_TRUE(workspace->state().dashboard.empty()) << "signing out leaves no figures behind";
    EXPECT_TRUE(workspace->state().leads.isEmpty());

    // The representative who signs in next never sees the manager's figures, not even before the first reply.
    bool sawManagerFigures = false;
    // Connected before the sign-in, so every state change of the new session is seen, including
    // those before the first reply. The object ends the connection when the test ends, before the
    // flag it guards goes away.
    QObject watch;
    QObject::connect(workspace.get(), &MarketingWorkspaceController::stateChanged, &watch,
                     [&](const MarketingWorkspaceState&, const MarketingWorkspaceState& current) {
                         const auto& data = current.dashboard;
                         // The keys are tested level by level because operator[] on a constant
                         // JSON object must not be used with a missing key. The last key marks a
                         // reply with the manager's figures.
                         if (data.contains("data") && data["data"].contains("kpis") &&
                             data["data"]["kpis"].contains("total_global_leads"))
                             sawManagerFigures = true;
                     });
    ASSERT_NO_FATAL_FAILURE(app.signIn(QStringLiteral("med_rep"), QStringLiteral("/marketing/dashboard")));
    dashboard = dashboardOf(router);
    ASSERT_NE(dashboard, nullptr);
    // Two places, not four, must be there straight after the sign-in; their values are awaited
    // next.
    EXPECT_EQ(dashboard->figureValues().size(), 2);
    ASSERT_TRUE(waitFor([&] { return dashboard->figureValues() == QStringList({"62 / 100", "3 / 5"}); }));
    EXPECT_FALSE(sawManagerFigures);
    EXPECT_TRUE(dashboard->header()->dispatchButton()->isHidden());

    // The same page narrow, in both languages, for a person to look at.
    root->resize(700, 1000);
    QTest::qWait(MarketingDashboardScreen::kEntranceMs + 400);
    saveScreenshot(root, QStringLiteral("e2e_command_center_rep_en_700"));
    QCoro::waitFor(LocaleController::instance().setLanguage(QStringLiteral("ar")));
    ASSERT_TRUE(waitFor([] { return QApplication::layoutDirection() == Qt::RightToLeft; }));
    settle();
    EXPECT_EQ(router.location(), QStringLiteral("/marketing/dashboard"));
    saveScreenshot(root, QStringLiteral("e2e_command_center_rep_ar_700"));
    root->resize(1280, 900);
    settle();
    saveScreenshot(root, QStringLiteral("e2e_command_center_rep_ar_1280"));
    // The locale controller is a single instance for the whole program, so Arabic left on here
    // would carry over to tests that run later.
    QCoro::waitFor(LocaleController::instance().setLanguage(QStringLiteral("en")));
    settle();
}

}  // namespace
