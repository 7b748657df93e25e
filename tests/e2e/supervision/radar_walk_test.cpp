// A supervisor-distributor's road through the territory radar against the development backend, signed in
// through the login page: the picture, a governorate narrowing it, a rescan, the three drilldown sheets and
// their dossiers; then a distributor signs in on the same app and sees only the agent it opened.
#include "core/theme/root_app.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/marketing/ui/lead_detail_screen.h"
#include "features/supervision/state/supervisor_drilldown_entry.h"
#include "features/supervision/ui/agent_portfolio_sheet.h"
#include "features/supervision/ui/doctor_portfolio_list.h"
#include "features/supervision/ui/facility_list.h"
#include "features/supervision/ui/geography_drilldown_sheet.h"
#include "features/supervision/ui/specialty_drilldown_sheet.h"
#include "features/supervision/ui/territory_heatmap.h"
#include "features/supervision/ui/territory_intelligence_screen.h"
#include "shell/auth/auth_controller.h"
#include "shell/home/home_shell.h"
#include "shell/home/nav_bars.h"
#include "shell/home/shell_drawer.h"
#include "shell/router/app_router.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/geography/geography_selector.h"
#include "shell/ui/debouncer.h"
#include "shell/ui/snack_bar.h"
#include "tests/support/ui/e2e_app.h"
#include "tests/support/ui/screenshot.h"

#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const QString radarWalkSecret = QStringLiteral("e2e-radar-signing-secret");
const QString radarWalkPassword = QStringLiteral("e2e-radar-password");

using e2e::settle;
using e2e::waitFor;

// Passed to the app as resetFeatures. Both entries are process-wide, so without this a workspace
// or drilldown left by another test in the same run could answer for this one.
void radarWalkReset() {
    resetMarketingWorkspaceEntryForTesting();
    resetSupervisorDrilldownEntryForTesting();
}

// A BottomSheet is a generic frame, so the sheet is recognised by casting its content to the
// wanted type. Finished sheets are skipped because they can still hang in the object tree after
// closing. Returns null when there is no match, which lets callers poll it from a waitFor.
template <typename Sheet>
Sheet* radarWalkOpenSheet(RootApp* root) {
    for (BottomSheet* sheet : root->findChildren<BottomSheet*>())
        if (auto* found = qobject_cast<Sheet*>(sheet->content()); found && !sheet->isFinished()) return found;
    return nullptr;
}

// "Gone" means no unfinished sheet with this content is left; a closed one that has not been
// deleted yet already counts as gone.
template <typename Sheet>
bool radarWalkSheetGone(RootApp* root) {
    return radarWalkOpenSheet<Sheet>(root) == nullptr;
}

// Goes through every bar under the root rather than asking for the current one. Text and kind must
// match on the same bar, so the right words in the wrong colour do not pass.
bool radarWalkSnackShows(RootApp* root, const QString& text, SnackBar::Kind kind) {
    for (SnackBar* bar : root->findChildren<SnackBar*>())
        if (bar->text() == text && bar->kind() == kind) return true;
    return false;
}

// One app and one backend serve both accounts, and the steps build on each other: the row counts
// taken early are the yardstick for the filter and rescan checks, and the distributor signs in
// after the supervisor's drilldowns have been filled and cleared.
TEST(RadarWalk, ASupervisorScansNarrowsAndDrillsDownThenADistributorSeesItsOwnAgent) {
    e2e::App app({.signingSecret = radarWalkSecret,
                  .accountPassword = radarWalkPassword,
                  .windowSize = {1280, 860},
                  .resetFeatures = radarWalkReset,
                  .appLook = true});
    RootApp* root = app.root();
    AppRouter& router = app.router();
    ASSERT_TRUE(app.reachesLogin());
    ASSERT_NO_FATAL_FAILURE(
        app.signIn(QStringLiteral("supervisor_distributor"), QStringLiteral("/supervisor/matrix")));

    // "Radar" in the header bar.
    auto* shell = root->findChild<HomeShell*>();
    ASSERT_NE(shell, nullptr);
    // The 1280 px window makes the shell wide, and the walk needs that because it reaches the
    // radar through a chip in the top bar. The chip is found by its English label.
    ASSERT_TRUE(shell->isWide());
    NavChip* radar = nullptr;
    for (NavChip* chip : shell->topBar()->chips())
        if (chip->text() == QStringLiteral("Radar")) radar = chip;
    ASSERT_NE(radar, nullptr);
    QTest::mouseClick(radar, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return qobject_cast<TerritoryIntelligenceScreen*>(router.currentPage()) != nullptr; }));
    auto* screen = qobject_cast<TerritoryIntelligenceScreen*>(router.currentPage());
    auto territory = screen->controller();
    ASSERT_TRUE(waitFor([&] { return screen->shownView() == QStringLiteral("content"); }));
    // The unfiltered row count, kept as the baseline: after a governorate is chosen the heatmap
    // must show fewer rows than this.
    const int everyRow = screen->heatmap()->rowCount();
    EXPECT_GT(everyRow, 3);
    saveScreenshot(root, QStringLiteral("e2e_radar_content_1280_en"));

    int loads = 0;
    // The context object of the connection below. It is declared after loads and so destroyed
    // before it, which cuts the connection while the captured counter still exists.
    QObject counter;
    QObject::connect(territory.get(), &TerritoryIntelligenceController::stateChanged, &counter,
                     [&](const TerritoryIntelligenceState& before, const TerritoryIntelligenceState& now) {
                         // Counts only the step from idle to loading. A run of states such as
                         // idle, loading, loading, idle adds one, however many other fields change
                         // on the way.
                         if (!before.isLoading && now.isLoading) ++loads;
                     });

    // A governorate: its three callbacks make one load, half a second later, with fewer rows.
    GeographySelector* geography = screen->geography();
    // More than one entry in the combo shows that the governorate list has arrived, so the choice
    // below does not run ahead of it.
    ASSERT_TRUE(waitFor([&] { return geography->governorateBox()->combo()->count() > 1; }));
    QCoro::waitFor(geography->onGovernorateChosen(2));
    // The choice has completed, yet no load has begun: it has only armed the refresh timer. A load
    // counted here would mean that the callbacks bypass the delay.
    EXPECT_EQ(loads, 0);
    EXPECT_TRUE(screen->refreshTimer()->isPending());
    ASSERT_TRUE(waitFor([&] { return loads == 1 && !territory->state().isLoading; }));
    settle();
    // Waits longer than a full refresh delay, so that a stray second load would have time to
    // start. Checking the count at once could pass just before it did.
    QTest::qWait(TerritoryIntelligenceScreen::kRefreshDelayMs + 200);
    EXPECT_EQ(loads, 1);
    EXPECT_GT(screen->heatmap()->rowCount(), 0);
    EXPECT_LT(screen->heatmap()->rowCount(), everyRow);
    const int narrowed = screen->heatmap()->rowCount();

    // Rescan, twice in a row: one load, with the same filter.
    QTest::mouseClick(screen->rescanButton(), Qt::LeftButton);
    // The second click must fold into the first: loads goes from 1 to 2 and stays there through
    // another full delay.
    QTest::mouseClick(screen->rescanButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return loads == 2 && !territory->state().isLoading; }));
    QTest::qWait(TerritoryIntelligenceScreen::kRefreshDelayMs + 200);
    EXPECT_EQ(loads, 2);
    // The same row count shows that the rescan kept the governorate; a rescan without it would
    // bring back everyRow rows.
    EXPECT_EQ(screen->heatmap()->rowCount(), narrowed);

    // A specialty: a doctor with a lead opens its dossier.
    showSpecialtyDrilldownSheet(screen, QStringLiteral("cardiology"), QStringLiteral("Cardiology"));
    SpecialtyDrilldownSheet* doctors = nullptr;
    // The sheet is looked up again on each poll, because it may not exist yet or may still be
    // loading. The null test comes first, so shownBody() is called only on a found sheet.
    ASSERT_TRUE(waitFor([&] {
        doctors = radarWalkOpenSheet<SpecialtyDrilldownSheet>(root);
        return doctors && doctors->shownBody() == QStringLiteral("content");
    }));
    int withLead = -1;
    // Keeps the first row with a lead, since withLead is no longer negative after a match. Lead
    // ids of "", "", "a", "b" give 2; no lead at all leaves -1 and the assertion below stops the
    // test.
    for (int i = 0; i < doctors->model()->rowCount(); ++i)
        if (withLead < 0 && !doctors->model()->rowAt(i)->leadId.isEmpty()) withLead = i;
    ASSERT_GE(withLead, 0);
    // Copied by value before the dossier opens, because opening it closes the sheet that owns the
    // row.
    const QString leadId = doctors->model()->rowAt(withLead)->leadId;
    QTest::qWait(300);
    saveScreenshot(root, QStringLiteral("e2e_radar_specialty_en"));
    doctors->openDossier(withLead);
    ASSERT_TRUE(waitFor([&] { return qobject_cast<LeadDetailScreen*>(router.currentPage()) != nullptr; }));
    EXPECT_TRUE(radarWalkSheetGone<SpecialtyDrilldownSheet>(root));
    EXPECT_EQ(qobject_cast<LeadDetailScreen*>(router.currentPage())->leadId(), leadId);
    router.pop();
    // Compares pointers, not types: the radar page must be the same instance that lay under the
    // dossier, as later steps go on using screen.
    ASSERT_TRUE(waitFor([&] { return router.currentPage() == screen; }));

    // A governorate's facilities: one registered directly on the tenant has no dossier, only the blue note.
    showGeographyDrilldownSheet(screen, QStringLiteral("Aden"), QStringLiteral("Aden"));
    GeographyDrilldownSheet* facilities = nullptr;
    ASSERT_TRUE(waitFor([&] {
        facilities = radarWalkOpenSheet<GeographyDrilldownSheet>(root);
        return facilities && facilities->shownBody() == QStringLiteral("content");
    }));
    // The opposite search to the doctors' one: the first facility whose lead id is empty.
    int direct = -1;
    for (int i = 0; i < facilities->model()->rowCount(); ++i)
        if (direct < 0 && facilities->model()->rowAt(i)->leadId.isEmpty()) direct = i;
    ASSERT_GE(direct, 0);
    facilities->openFacility(direct);
    ASSERT_TRUE(waitFor([&] {
        return radarWalkSnackShows(root, QStringLiteral("Facility registered directly on the cloud tenant."),
                                   SnackBar::Kind::primary);
    }));
    EXPECT_TRUE(radarWalkSheetGone<GeographyDrilldownSheet>(root));
    // A facility without a lead closes the sheet but must not navigate, so the radar is still the
    // current page.
    EXPECT_EQ(router.currentPage(), screen);

    // An agent's portfolio.
    showAgentPortfolioSheet(screen, 101, QStringLiteral("Ali Saleh"));
    AgentPortfolioSheet* agent = nullptr;
    ASSERT_TRUE(waitFor([&] {
        agent = radarWalkOpenSheet<AgentPortfolioSheet>(root);
        return agent && agent->shownBody() == QStringLiteral("content");
    }));
    EXPECT_GT(agent->visitCardCount(), 0);
    QTest::qWait(300);
    saveScreenshot(root, QStringLiteral("e2e_radar_agent_en"));
    QTest::mouseClick(agent->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return radarWalkSheetGone<AgentPortfolioSheet>(root); }));

    // Sign out: the drilldowns forget the account.
    auto* drawer = ShellDrawer::open(router.currentPage());
    settle();
    QTest::mouseClick(drawer->signOutButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return router.location() == QStringLiteral("/login"); }));
    ASSERT_TRUE(waitFor([] { return !authEntry()->state().isAuthenticated; }));
    // A snapshot by value. The two lists are dereferenced without a check, so a cleared state has
    // to hold empty lists rather than null ones, while the portfolio is simply absent.
    const SupervisorDrilldownState forgotten = supervisorDrilldownEntry()->state();
    EXPECT_TRUE(forgotten.key.isEmpty());
    EXPECT_FALSE(forgotten.agentPortfolio);
    EXPECT_TRUE(forgotten.doctors->empty());
    EXPECT_TRUE(forgotten.facilities->empty());

    // A distributor has no radar; the agent sheet it opens shows that agent alone.
    ASSERT_NO_FATAL_FAILURE(app.signIn(QStringLiteral("distributor"), QStringLiteral("/distributor/dashboard")));
    // Looked up afresh, because the shell found earlier belonged to the supervisor's session and
    // may no longer exist.
    shell = root->findChild<HomeShell*>();
    ASSERT_NE(shell, nullptr);
    for (NavChip* chip : shell->topBar()->chips()) EXPECT_NE(chip->text(), QStringLiteral("Radar"));
    showAgentPortfolioSheet(router.currentPage(), 103, QStringLiteral("Omar Bin Taleb"));
    ASSERT_TRUE(waitFor([&] {
        agent = radarWalkOpenSheet<AgentPortfolioSheet>(root);
        return agent && agent->shownBody() == QStringLiteral("content");
    }));
    // The key is the agent id as text. Empty doctors and facilities show that nothing from the
    // supervisor's drilldowns came along with the agent.
    const SupervisorDrilldownState own = supervisorDrilldownEntry()->state();
    EXPECT_EQ(own.dimension, QStringLiteral("agent"));
    EXPECT_EQ(own.key, QStringLiteral("103"));
    ASSERT_TRUE(own.agentPortfolio);
    EXPECT_EQ(own.agentPortfolio->agentName, QStringLiteral("Omar Bin Taleb"));
    EXPECT_TRUE(own.doctors->empty());
    EXPECT_TRUE(own.facilities->empty());
    QTest::qWait(300);
    saveScreenshot(root, QStringLiteral("e2e_radar_distributor_agent_en"));
}

}  // namespace
