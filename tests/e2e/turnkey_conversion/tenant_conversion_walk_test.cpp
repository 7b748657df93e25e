// A representative turns a won lead into a tenant workspace against the development backend and passes its
// administrator's login on through the clipboard.
#include "core/network/path_segment.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/partners/ui/tenant_conversion_screen.h"
#include "tests/e2e/turnkey/turnkey_walk_support.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kConversionSecret = QStringLiteral("e2e-conversion-secret");
const QString kConversionPassword = QStringLiteral("e2e-conversion-password");

using e2e::waitFor;

// The lead passes from the shared workspace to the conversion screen through its id in the route,
// and the new login travels back through that same workspace until it has been copied.
TEST(TenantConversionWalk, ConvertAWonLead) {
    e2e::App app({.signingSecret = kConversionSecret,
                  .accountPassword = kConversionPassword,
                  .resetFeatures = resetMarketingWorkspaceEntryForTesting,
                  .appLook = true});
    AppRouter& router = app.router();
    RootApp* root = app.root();
    ASSERT_TRUE(app.reachesLogin());
    ASSERT_NO_FATAL_FAILURE(app.signIn(QStringLiteral("med_rep"), QStringLiteral("/marketing/dashboard")));
    auto workspace = marketingWorkspaceEntry();
    // Loaded before the route is pushed, so that the screen can find the lead by its id.
    workspace->loadLeads();
    ASSERT_TRUE(waitFor([&] { return !workspace->state().isLoading && !workspace->state().leads.isEmpty(); }));
    // A copy, so a later reload of the list cannot change the lead under the walk.
    const Lead lead = workspace->state().leads.front();

    // The id becomes one segment of the path; encoding keeps a special character in it from being
    // read as part of the route.
    router.push(QStringLiteral("/marketing/convert/") + encodePathSegment(lead.id));
    auto* screen = turnkeyPage<TenantConversionScreen>(router);
    ASSERT_TRUE(screen);
    ASSERT_FALSE(screen->showsUnavailable());
    shootTurnkey(root, QStringLiteral("conversion"));
    screen->phoneEdit()->setText(QStringLiteral("777123456"));
    screen->subdomainEdit()->setText(QStringLiteral("walkinclinic"));
    QTest::mouseClick(screen->deployButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return screen->credentialsDialog() != nullptr; }));
    auto* copy = screen->credentialsDialog()->findChild<QPushButton*>(QStringLiteral("CopyAndClose"));
    ASSERT_TRUE(copy);
    shootTurnkey(root, QStringLiteral("conversion_dialog"));
    // The button closes the dialog and the screen with it. The guard is set before the click
    // because the raw pointer may dangle afterwards.
    QPointer<TenantConversionScreen> alive(screen);
    QTest::mouseClick(copy, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !alive; }));
    const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Welcome to Vantora! 🚀"));
    // The login name is the chosen subdomain with "_admin" added. The password is not known
    // beforehand, so its line is checked by the label alone.
    EXPECT_EQ(lines[1], QStringLiteral("Login: walkinclinic_admin"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Password: ")));
    // Once copied, the login must not stay behind in the workspace, which outlives the screen.
    EXPECT_FALSE(workspace->state().provisionedCredentials);
}

}  // namespace
