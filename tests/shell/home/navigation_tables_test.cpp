// The role tables behind the shell's bar, drawer and quick actions, and the bar's selection rule.
#include "shell/home/drawer_items.h"
#include "shell/home/media_url.h"
#include "shell/home/nav_item.h"
#include "shell/home/quick_action_tiles.h"

#include <gtest/gtest.h>

namespace {

// These tests check plain lookups that need no window: a role name and a language flag go in, and
// a list of rows comes out. The helpers cut such a list down to one column, so a whole list is
// compared at once and a missing, extra or moved row fails. selectedNavIndex() works on the list
// that navItemsForRole() returns, so its expected indexes depend on the row order pinned by the
// first test. The last two tests cover the tile column count and the joining of media paths to an
// origin.
QStringList routesOf(const std::vector<NavItem>& items) {
    QStringList routes;
    for (const auto& item : items) routes << item.route;
    return routes;
}

// Keeps the order of the items, so entry n here belongs to entry n of routesOf().
QStringList labelsOf(const std::vector<NavItem>& items) {
    QStringList labels;
    for (const auto& item : items) labels << item.label;
    return labels;
}

// Shared by MED_REP, SUPERUSER, "Unknown" and "NURSE", so the last two get a full bar of five
// items and not an empty one.
const QStringList kRepRoutes = {"/marketing/dashboard", "/marketing/users/follow-up", "/marketing/pipeline",
                                "/marketing/routing", "/marketing/inventory"};

// The two lists run in parallel: entry n of each describes the same item, so a row added to one
// needs its partner in the other.
struct NavCase {
    const char* role;
    QStringList routes;
    QStringList englishLabels;
};

TEST(NavItemsForRole, EachRoleGetsItsRowsInOrder) {
    // The two pharmacy rows show that the case of the role does not matter. A label cannot be
    // derived from its route: "/supplier/team" is "My Reps" for a pharmacy, "Staff" for a
    // hospital, "Reps" for an aggregator and "Sales Team" for a wholesaler.
    const std::vector<NavCase> cases = {
        {"PHARMACY",
         {"/partner/pharmacy", "/b2b/catalog", "/supplier/team", "/marketing/dashboard"},
         {"Pharmacy", "Catalog", "My Reps", "Dashboard"}},
        {"pharmacy",
         {"/partner/pharmacy", "/b2b/catalog", "/supplier/team", "/marketing/dashboard"},
         {"Pharmacy", "Catalog", "My Reps", "Dashboard"}},
        {"LAB_TECH",
         {"/partner/laboratory", "/supplier/team", "/marketing/pipeline", "/marketing/dashboard"},
         {"Lab Orders", "My Reps", "Pipeline", "Dashboard"}},
        {"RAD_TECH",
         {"/partner/radiology", "/supplier/team", "/marketing/pipeline", "/marketing/dashboard"},
         {"PACS Scans", "My Reps", "Pipeline", "Dashboard"}},
        {"HOSPITAL_ADMIN",
         {"/partner/hospital", "/b2b/network", "/supplier/team", "/marketing/dashboard"},
         {"Hospital", "Network", "Staff", "Dashboard"}},
        {"SURGEON",
         {"/partner/doctor", "/supplier/team", "/b2b/catalog", "/marketing/dashboard"},
         {"Practice", "Staff", "Catalog", "Dashboard"}},
        {"AGGREGATOR",
         {"/partner/aggregator", "/marketing/users/follow-up", "/supplier/team", "/marketing/dashboard"},
         {"Channel", "Outreach", "Reps", "Dashboard"}},
        {"WHOLESALER",
         {"/supplier/dashboard", "/supplier/procurement", "/b2b/catalog", "/supplier/team",
          "/marketing/users/follow-up"},
         {"Dashboard", "Orders", "Catalog", "Sales Team", "Outreach"}},
        {"SUPERVISOR_DISTRIBUTOR",
         {"/supervisor/matrix", "/supervisor/team-activities", "/marketing/users/follow-up",
          "/supervisor/intelligence", "/marketing/ambassador"},
         {"Matrix", "Team Feed", "Outreach", "Radar", "Ambassadors"}},
        {"DISTRIBUTOR",
         {"/distributor/dashboard", "/supervisor/team-activities", "/marketing/users/follow-up", "/b2b/network",
          "/marketing/ambassador"},
         {"Console", "Team Feed", "Outreach", "Network", "Ambassadors"}},
        {"MED_REP", kRepRoutes, {"Dashboard", "Outreach", "Pipeline", "Routing", "Inventory"}},
        {"SUPERUSER", kRepRoutes, {"Dashboard", "Outreach", "Pipeline", "Routing", "Inventory"}},
        {"Unknown", kRepRoutes, {"Dashboard", "Outreach", "Pipeline", "Routing", "Inventory"}},
        {"NURSE", kRepRoutes, {"Dashboard", "Outreach", "Pipeline", "Routing", "Inventory"}},
    };
    for (const auto& c : cases) {
        // The second argument asks for Arabic labels; false gives the English ones listed above.
        const auto items = navItemsForRole(QString::fromLatin1(c.role), false);
        EXPECT_EQ(routesOf(items), c.routes) << c.role;
        EXPECT_EQ(labelsOf(items), c.englishLabels) << c.role;
    }
}

TEST(NavItemsForRole, ArabicLabelsKeepTheRoutes) {
    const auto english = navItemsForRole("SUPPLIER", false);
    const auto arabic = navItemsForRole("SUPPLIER", true);
    // Language may change the labels only. If a route or its position differed, switching language
    // would move the selection.
    EXPECT_EQ(routesOf(english), routesOf(arabic));
    EXPECT_EQ(labelsOf(arabic), QStringList({"الرئيسية", "أوامر الشراء", "سوق الأدوية", "فريق المبيعات", "المتابعة"}));
    EXPECT_EQ(navItemsForRole("MED_REP", true)[4].label, QStringLiteral("المخزون"));
}

TEST(SelectedNavIndex, FirstPrefixInListOrderWins) {
    struct Case {
        const char* role;
        const char* location;
        int expected;
    };
    // For MED_REP at "/marketing/pipeline?campaign=4", items 0 and 1 are not prefixes of the
    // location but "/marketing/pipeline" is, giving 2; the query comes after the prefix and needs
    // no stripping. Note that 0 is both the index of the first item and the answer when nothing
    // matches.
    const std::vector<Case> cases = {
        {"MED_REP", "/marketing/pipeline?campaign=4", 2},
        {"MED_REP", "/marketing/pipeline", 2},
        // No item prefixes these: the first item.
        {"MED_REP", "/marketing/lead/58", 0},
        {"MED_REP", "/marketing/leads/create", 0},
        {"MED_REP", "/b2b/network", 0},
        {"SUPPLIER", "/supplier/team", 3},
        {"SUPPLIER", "/supplier/dashboard", 0},
        {"HOSPITAL_ADMIN", "/marketing/dashboard", 3},
        // A plain starts-with test: "/marketing/routing" is prefixed by no earlier item, "/marketing/dashboardx"
        // still counts as the dashboard.
        {"MED_REP", "/marketing/routing", 3},
        {"MED_REP", "/marketing/dashboardx", 0},
        {"DISTRIBUTOR", "/b2b/network/extra", 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(selectedNavIndex(navItemsForRole(c.role, false), QString::fromLatin1(c.location)), c.expected)
            << c.role << " " << c.location;
    }
}

// Reads the English titles in menu order. Kinds and routes are left out, so the test below checks
// them separately on single rows.
QStringList drawerTitles(const QString& role) {
    QStringList titles;
    for (const auto& item : drawerItemsForRole(role, false)) titles << item.title;
    return titles;
}

TEST(DrawerItemsForRole, MenusByRole) {
    // Outreach heads each of these menus, while "Quick Add Lead" appears here for SUPERUSER but
    // not for the pharmacy, supplier or aggregator. The lower-case "supplier" shows that the
    // drawer ignores case as the bar does.
    EXPECT_EQ(drawerTitles("SUPERUSER"), QStringList({"New Users Outreach", "Quick Add Lead", "Dashboard", "Pipeline",
                                                       "Routing", "Inventory", "Performance"}));
    EXPECT_EQ(drawerTitles("PHARMACY"),
              QStringList({"New Users Outreach", "Pharmacy Hub", "My Reps", "B2B Catalog", "Dashboard"}));
    EXPECT_EQ(drawerTitles("supplier"),
              QStringList({"New Users Outreach", "Dashboard", "Orders", "B2B Catalog", "Sales Team"}));
    EXPECT_EQ(drawerTitles("AGGREGATOR"),
              QStringList({"New Users Outreach", "Aggregator Hub", "My Team", "Dashboard"}));
    // The longest menu: outreach, quick add and nine role rows.
    const auto distributor = drawerItemsForRole("DISTRIBUTOR", false);
    // The size must hold before index 10, the last of eleven rows, is read.
    ASSERT_EQ(distributor.size(), 11u);
    // The quick add row is recognised by its kind, not by a route.
    EXPECT_EQ(distributor[1].kind, DrawerItem::Kind::QuickAddLead);
    EXPECT_EQ(distributor[10].route, QStringLiteral("/marketing/pipeline"));
    // One row fewer than the seven of SUPERUSER, although both roles share the same bar items.
    EXPECT_EQ(drawerItemsForRole("Unknown", false).size(), 6u);

    const auto arabic = drawerItemsForRole("SUPERVISOR_DISTRIBUTOR", true);
    EXPECT_EQ(arabic[0].title, QStringLiteral("متابعة المسجلين"));
    EXPECT_EQ(arabic[7].title, QStringLiteral("سفراء الجامعات"));
}

// Gives the English labels in tile order, so the cases below fix the order as well as the set.
QStringList tileLabels(const QString& role) {
    QStringList labels;
    for (const auto& tile : quickActionTilesForRole(role, false)) labels << tile.label;
    return labels;
}

TEST(QuickActionTiles, TilesByRole) {
    struct Case {
        const char* role;
        QStringList labels;
    };
    // An unknown role gets WhatsApp alone here, whereas the bar gives it the full rep items.
    // DISTRIBUTOR has the longest row: it is the SUPERVISOR_DISTRIBUTOR row with "Turnkey Net"
    // added before "Payout".
    const std::vector<Case> cases = {
        {"MED_REP", {"WhatsApp", "Add Lead", "Smart Route"}},
        {"SUPERUSER", {"WhatsApp", "Add Lead", "Directive", "Smart Import"}},
        {"DISTRIBUTOR", {"WhatsApp", "Add Lead", "Directive", "Smart Import", "Turnkey Net", "Payout"}},
        {"SUPERVISOR_DISTRIBUTOR", {"WhatsApp", "Add Lead", "Directive", "Smart Import", "Payout"}},
        {"wholesaler", {"WhatsApp", "B2B Catalog", "Orders"}},
        {"DOCTOR", {"WhatsApp", "B2B Catalog"}},
        {"HOSPITAL_ADMIN", {"WhatsApp", "B2B Catalog", "Turnkey Net"}},
        {"AGGREGATOR", {"WhatsApp", "Payout"}},
        {"LABORATORY", {"WhatsApp"}},
        {"Unknown", {"WhatsApp"}},
    };
    for (const auto& c : cases) EXPECT_EQ(tileLabels(c.role), c.labels) << c.role;

    const auto supplier = quickActionTilesForRole("SUPPLIER", true);
    // The second tile's Arabic label depends on the role: a supplier and a pharmacy get different
    // wording, so one shared translation would not do.
    EXPECT_EQ(supplier[1].label, QStringLiteral("سوق B2B"));
    EXPECT_EQ(supplier[1].route, QStringLiteral("/b2b/catalog"));
    EXPECT_EQ(quickActionTilesForRole("PHARMACY", true)[1].label, QStringLiteral("سوق الأدوية"));
    // The payout tile is identified by its action, which shows a hint, so the check looks at the
    // action and not at a route.
    EXPECT_EQ(quickActionTilesForRole("AGGREGATOR", false)[1].action, QuickActionTile::Action::ShowPayoutHint);
}

TEST(QuickActionTiles, ColumnsSwitchAbove600) {
    // 600 itself still has two columns; the step goes straight to four at 601.
    EXPECT_EQ(quickActionColumns(600), 2);
    EXPECT_EQ(quickActionColumns(601), 4);
    EXPECT_EQ(quickActionColumns(320), 2);
}

TEST(ResolveMediaUrl, JoinsRelativePathsToTheOrigin) {
    // The origin ends in two slashes on purpose. Both are dropped before joining, so a path that
    // brings its own leading slash ends up with exactly one.
    const QString origin = QStringLiteral("https://api.example.test//");
    EXPECT_EQ(resolveMediaUrl(QStringLiteral("/media/a.png"), origin), QStringLiteral("https://api.example.test/media/a.png"));
    EXPECT_EQ(resolveMediaUrl(QStringLiteral("media/a.png"), origin), QStringLiteral("https://api.example.testmedia/a.png"));
    // A path that is already a full address is returned unchanged and the origin plays no part.
    EXPECT_EQ(resolveMediaUrl(QStringLiteral("https://cdn.test/a.png"), origin), QStringLiteral("https://cdn.test/a.png"));
    // A null string gives no address, just as a missing value does, so the caller never receives
    // the bare origin as if it were a picture.
    EXPECT_EQ(resolveMediaUrl(QString(), origin), std::nullopt);
    EXPECT_EQ(resolveMediaUrl(std::nullopt, origin), std::nullopt);
}

}  // namespace
