// The shell frame on screen: the breakpoint, the selected item, navigation, the language and the badge.
#include "shell/home/nav_bars.h"
#include "shell/home/tenant_workspace_badge.h"
#include "shell/ui/caption_strip.h"
#include "tests/shell/home/shell_fixture.h"
#include "tests/support/ui/screenshot.h"

#include <QVariantAnimation>

namespace {

// These tests drive the shell frame in a real window: a test signs in with a role, navigates the
// router, and reads the result back from the top bar, the bottom bar and the badge. The window,
// router and storage come from ShellFixture, so a resize, a language switch or a stored value
// stays in force for the rest of the test that made it. Navigation, resizing and rebuilding are
// followed by settle() or a timed wait before the checks, because the widgets are read as the user
// would see them.
class HomeShellTest : public ShellFixture {};

// Stops at the first selected chip and gives -1 when none is selected, so a bar without a
// selection fails the comparison with an index.
int selectedChip(const ShellTopBar* bar) {
    for (std::size_t i = 0; i < bar->chips().size(); ++i)
        if (bar->chips()[i]->isSelectedItem()) return static_cast<int>(i);
    return -1;
}

TEST_F(HomeShellTest, TheBreakpointIs800PixelsOfTheFrame) {
    signIn("MED_REP");
    router->go("/marketing/dashboard");
    settle();
    ASSERT_NE(shell(), nullptr);
    // 800 and 799 pin both sides of the boundary, with 800 itself wide. The order also takes one
    // shell across it in both directions: down to 799, up to 1280, down to 360.
    for (const auto& [width, wide] : std::vector<std::pair<int, bool>>{{800, true}, {799, false}, {1280, true}, {360, false}}) {
        window->resize(width, 700);
        settle();
        // The table holds window widths. The shell must get the same number, or the checks below
        // would test some other breakpoint.
        EXPECT_EQ(shell()->width(), width);
        EXPECT_EQ(shell()->isWide(), wide) << width;
        // The frameless window keeps its caption in both layouts.
        EXPECT_TRUE(shell()->captionStrip()->isVisible()) << width;
        EXPECT_EQ(shell()->topBar()->isVisible(), wide) << width;
        EXPECT_EQ(shell()->bottomBar()->isVisible(), !wide) << width;
        EXPECT_TRUE(shell()->badge()->isVisible()) << width;
    }
}

// The selected chip's fill and the selected pill's width come in over 200 ms; the others have no animation.
TEST_F(HomeShellTest, TheSelectedItemComesInOver200Milliseconds) {
    signIn("MED_REP");
    router->go("/marketing/dashboard");
    window->resize(1280, 700);
    settle();
    ASSERT_NE(shell(), nullptr);
    const NavItemButton* chip = shell()->topBar()->chips()[0];
    const NavItemButton* pill = shell()->bottomBar()->buttons()[0];
    // The pill is checked although 1280 pixels is the wide layout and the bottom bar is hidden:
    // both bars keep their selection whether shown or not.
    for (const NavItemButton* button : {chip, pill}) {
        ASSERT_TRUE(button->isSelectedItem());
        QVariantAnimation* animation = button->selectionAnimation();
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->duration(), 200);
        // The animation is moved by hand, so the test needs no real 200 ms wait. At the halfway
        // point only the open range between 0 and 1 is required, which leaves the easing curve
        // free to change.
        animation->setCurrentTime(0);
        EXPECT_EQ(button->selectionProgress(), 0.0);
        animation->setCurrentTime(100);
        EXPECT_GT(button->selectionProgress(), 0.0);
        EXPECT_LT(button->selectionProgress(), 1.0);
        animation->setCurrentTime(200);
        EXPECT_EQ(button->selectionProgress(), 1.0);
    }
    EXPECT_EQ(shell()->topBar()->chips()[1]->selectionAnimation(), nullptr);
    EXPECT_EQ(shell()->topBar()->chips()[1]->selectionProgress(), 0.0);
}

TEST_F(HomeShellTest, TappingTheSelectedItemGoesToItsRouteWithoutTheQuery) {
    signIn("MED_REP");
    router->go("/marketing/dashboard");
    // go() followed by push() leaves two entries on the stack, the upper one with a query. Both
    // must be gone after the tap.
    router->push("/marketing/pipeline?campaign=9");
    settle();
    ASSERT_NE(shell(), nullptr);
    EXPECT_EQ(selectedChip(shell()->topBar()), 2);
    QTest::mouseClick(shell()->topBar()->chips()[2], Qt::LeftButton);
    settle();
    // The whole stack is compared, not just the current location: the dashboard underneath has
    // been dropped along with the query.
    EXPECT_EQ(router->locations(), QStringList({"/marketing/pipeline"}));

    // A lead's page opened from the pipeline has its own location, which no item prefixes: the first is selected.
    router->push("/marketing/lead/58");
    settle();
    EXPECT_EQ(selectedChip(shell()->topBar()), 0);

    // The bottom bar agrees.
    router->go("/marketing/lead/58");
    // 600 is below the breakpoint, so the bottom bar is the one on screen and can take the click.
    window->resize(600, 700);
    settle();
    const auto& buttons = shell()->bottomBar()->buttons();
    // An ASSERT, because the lines below index up to 3 and must not run on a shorter list.
    ASSERT_EQ(buttons.size(), 5u);
    EXPECT_TRUE(buttons[0]->isSelectedItem());
    QTest::mouseClick(buttons[3], Qt::LeftButton);
    settle();
    EXPECT_EQ(router->location(), QStringLiteral("/marketing/routing"));
}

TEST_F(HomeShellTest, LanguageAndRoleRebuildTheItemsInPlace) {
    signIn("SUPPLIER");
    router->go("/supplier/team");
    settle();
    EXPECT_EQ(selectedChip(shell()->topBar()), 3);
    EXPECT_EQ(shell()->topBar()->chips()[3]->text(), QStringLiteral("Sales Team"));

    switchLanguageForTests("ar");
    settle();
    // The chip is fetched through the bar again, not kept from before the switch, as a pointer to
    // an old chip need not survive a rebuild.
    EXPECT_EQ(shell()->topBar()->chips()[3]->text(), QStringLiteral("فريق المبيعات"));
    EXPECT_EQ(selectedChip(shell()->topBar()), 3);
    EXPECT_EQ(shell()->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(router->location(), QStringLiteral("/supplier/team"));
    // English comes back here because the label expected after the role change is the English one.
    switchLanguageForTests("en");

    // A profile save that changes the role changes the bar at once.
    AppUser user = *authEntry()->state().user;
    user.role = QStringLiteral("pharmacy");
    authEntry()->updateUser(user, SessionTicket::now());
    settle();
    EXPECT_EQ(shell()->topBar()->chips()[0]->text(), QStringLiteral("Pharmacy"));
}

TEST_F(HomeShellTest, TheBadgeNamesTheWorkspace) {
    // The stored names are optional so that a value never stored stays distinct from one stored
    // empty.
    struct Case {
        std::optional<QString> storedOrg;
        std::optional<QString> storedClinic;
        nlohmann::ordered_json profile;
        const char* expected;
    };
    const nlohmann::ordered_json partner = {{"role", "SUPERVISOR_DISTRIBUTOR"}, {"partner_name", "Saba Network"}};
    const nlohmann::ordered_json clinicOnly = {{"role", "SUPERVISOR_DISTRIBUTOR"}, {"clinic_name", "Al-Amal Clinic"}};
    const nlohmann::ordered_json bare = {{"role", "SUPERVISOR_DISTRIBUTOR"}};
    // The rows step down the order of preference: stored organisation, stored clinic, then the
    // profile's names, then the placeholder. In the third row the stored organisation is the
    // placeholder itself, which does not count as a name, so the profile's "Saba Network" wins.
    const std::vector<Case> cases = {
        {QStringLiteral("Hadramout Labs"), QStringLiteral("Clinic B"), partner, "Hadramout Labs"},
        {std::nullopt, QStringLiteral("Clinic B"), partner, "Clinic B"},
        {QString::fromLatin1(kWorkspacePlaceholderName), std::nullopt, partner, "Saba Network"},
        // An empty stored organisation name is the stored name; it sends the badge to the user's names.
        {QString(), QStringLiteral("Clinic B"), clinicOnly, "Al-Amal Clinic"},
        {std::nullopt, std::nullopt, bare, kWorkspacePlaceholderName},
    };
    for (const auto& c : cases) {
        WorkspaceBadgeState stored;
        stored.orgName = c.storedOrg;
        stored.clinicName = c.storedClinic;
        const AppUser user = AppUser::fromJson(c.profile);
        EXPECT_EQ(workspaceDisplayName(stored, user.partnerName, user.clinicName), QString::fromUtf8(c.expected));
    }

    // On screen: hidden while signed out, the stored name and the spaced role once signed in.
    router->go("/marketing/dashboard");
    settle();
    EXPECT_FALSE(shell()->badge()->isVisible());
    // The name is stored before the badge entry is reset, so that state built after the reset can
    // find it.
    storage->set("tenant_org_name", "Hadramout Labs");
    signIn("SUPERVISOR_DISTRIBUTOR", partner);
    resetWorkspaceBadgeEntry();
    router->go("/marketing/dashboard");
    // Polls for up to three seconds, since the name need not be there when go() returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell()->badge()->workspaceName() == "Hadramout Labs"; }, 3000));
    EXPECT_TRUE(shell()->badge()->isVisible());
    // The role's underscore is shown as a space: SUPERVISOR_DISTRIBUTOR reads "SUPERVISOR
    // DISTRIBUTOR".
    EXPECT_EQ(shell()->badge()->subtitle(), QStringLiteral("Isolated Workspace • SUPERVISOR DISTRIBUTOR"));
    EXPECT_EQ(shell()->badge()->tagText(), QStringLiteral("ISOLATED CLOUD"));

    saveScreenshot(window.get(), "home_shell_wide_en");
    // The first picture uses the size the window already has; the resizes then pick the layout,
    // 420 falling below the 800 breakpoint and 1100 above it.
    window->resize(420, 760);
    settle();
    saveScreenshot(window.get(), "home_shell_narrow_en");
    switchLanguageForTests("ar");
    settle();
    saveScreenshot(window.get(), "home_shell_narrow_ar");
    window->resize(1100, 760);
    settle();
    saveScreenshot(window.get(), "home_shell_wide_ar");
}

}  // namespace
