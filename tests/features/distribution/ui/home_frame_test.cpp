// The distributor's and the supervisor-distributor's homes wear the shell's frame as the other homes do: the bar's
// menu opens the drawer of the signed-in role, and the floating quick actions open that role's command centre.
#include "features/distribution/ui/distributor_dashboard_screen.h"
#include "features/distribution/ui/supervisor_matrix_screen.h"
#include "shell/auth/auth_controller.h"
#include "shell/home/page_scaffold.h"
#include "shell/home/primary_app_bar.h"
#include "shell/home/quick_actions_button.h"
#include "shell/home/shell_drawer.h"
#include "shell/router/app_router.h"
#include "shell/ui/bottom_sheet.h"
#include "tests/features/distribution/distribution_fixture.h"
#include "tests/support/ui/screenshot.h"
#include "tests/support/ui/ui_test_env.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Signs in under a role and opens that role's home through a real router, with replies for both
// homes registered beforehand. The router is a member so that a test can drop it between roles and
// TearDown can drop it after a failed assertion.
class DistributionHomeFrameTest : public DistributionTest {
protected:
    void SetUp() override {
        DistributionTest::SetUp();
        useAppLookForTests();
        // The signed-in user is shared by the whole process, so one left by an earlier test is
        // cleared before this one signs in.
        resetAuthEntryForTesting();
        service->route("GET", "partners/supervisor/matrix/", FakeResponse::json(200, successWith({{"kpis", Json::object()}})));
        service->route("GET", "partners/franchise/endless-tree/", FakeResponse::json(200, treeReply(1, {2})));
        service->route("GET", "partners/distributor/dashboard/", FakeResponse::json(200, dashboardReply()));
    }
    // The pages go first, including those released with deleteLater, and the sign-in they read is
    // reset after them.
    void TearDown() override {
        router.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetAuthEntryForTesting();
        switchLanguageForTests(QStringLiteral("en"));
        DistributionTest::TearDown();
    }

    // The login is completed before the router builds the page, so the frame is made for the right
    // role from the start. Returns null if the router has no page or the page has no scaffold; the
    // caller has to check.
    PageScaffold* openHome(const QString& role, const QString& route) {
        const Json profile = {{"id", 7}, {"username", "amal"}, {"role", role.toStdString()}, {"full_name", "Amal Saeed"}};
        QCoro::waitFor(authEntry()->completeLogin(QStringLiteral("access-1"), role, profile, QStringLiteral("refresh-1")));
        RouteTable table;
        table.add(QStringLiteral("/distributor/dashboard"), RouteFrame::window,
                  [](const RouteArgs&) { return new DistributorDashboardScreen; });
        table.add(QStringLiteral("/supervisor/matrix"), RouteFrame::window,
                  [](const RouteArgs&) { return new SupervisorMatrixScreen; });
        router = std::make_unique<AppRouter>(std::move(table), route);
        router->view()->resize(1280, 860);
        router->view()->show();
        settle(50);
        QWidget* page = router->currentPage();
        return page ? page->findChild<PageScaffold*>() : nullptr;
    }

    // Looks through the whole window and not just the page, and skips hidden drawers, so null
    // means that none is open.
    ShellDrawer* shownDrawer() const {
        for (ShellDrawer* drawer : router->view()->window()->findChildren<ShellDrawer*>())
            if (drawer->isVisible()) return drawer;
        return nullptr;
    }

    std::unique_ptr<AppRouter> router;
};

TEST_F(DistributionHomeFrameTest, BothHomesOpenTheDrawerAndTheQuickActionsOfTheirRole) {
    struct Case {
        const char* role;
        const char* home;
        const char* chip;
        size_t tiles;
    };
    // The two roles differ in home, chip and number of quick actions. The chip shows the role with
    // a blank for its underscore: SUPERVISOR_DISTRIBUTOR reads SUPERVISOR DISTRIBUTOR.
    for (const Case& c : std::vector<Case>{{"DISTRIBUTOR", "/distributor/dashboard", "DISTRIBUTOR", 6},
                                           {"SUPERVISOR_DISTRIBUTOR", "/supervisor/matrix", "SUPERVISOR DISTRIBUTOR", 5}}) {
        SCOPED_TRACE(c.role);
        PageScaffold* scaffold = openHome(QString::fromLatin1(c.role), QString::fromLatin1(c.home));
        ASSERT_NE(scaffold, nullptr);
        ASSERT_NE(scaffold->quickActions(), nullptr);
        EXPECT_TRUE(scaffold->quickActions()->isVisible());
        EXPECT_EQ(scaffold->appBar()->leadingButton()->accessibleName(), QStringLiteral("Menu"));
        saveScreenshot(router->view(), QStringLiteral("home_frame_%1_en").arg(QString::fromLatin1(c.role).toLower()));

        QTest::mouseClick(scaffold->appBar()->leadingButton(), Qt::LeftButton);
        settle(50);
        ShellDrawer* drawer = shownDrawer();
        ASSERT_NE(drawer, nullptr);
        EXPECT_EQ(drawer->roleChipText(), QString::fromLatin1(c.chip));
        bool homeRow = false;
        // One row leading to the role's home is enough; the other rows are not checked.
        for (QPushButton* row : drawer->rows()) homeRow |= row->property("route").toString() == QLatin1String(c.home);
        EXPECT_TRUE(homeRow) << "the role's own rows, with its home among them";
        QTest::keyClick(drawer, Qt::Key_Escape);
        // Escape need not hide the drawer at once, so its disappearance is waited for before the
        // quick actions are clicked.
        waitUntil([&] { return shownDrawer() == nullptr; });
        EXPECT_EQ(shownDrawer(), nullptr);

        QTest::mouseClick(scaffold->quickActions(), Qt::LeftButton);
        settle(50);
        CommandCenterPanel* panel = scaffold->quickActions()->openPanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->tiles().size(), c.tiles);
        BottomSheet::of(panel)->close();
        settle(50);
        // Ends the first role completely, page before sign-in, so that the next pass logs in as if
        // nobody had been there.
        router.reset();
        resetAuthEntryForTesting();
    }
}

}  // namespace
