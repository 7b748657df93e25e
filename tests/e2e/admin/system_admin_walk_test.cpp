// An administrator's day against the development backend: sign in through the login page, land on the Command
// Center under the platform's own workspace name, open "New Users Outreach" from the drawer and log a follow-up
// note on a newly registered user's dossier.
#include "core/theme/root_app.h"
#include "features/marketing/ui/marketing_dashboard_screen.h"
#include "features/supervision/ui/follow_up_user_model.h"
#include "features/supervision/ui/log_outreach_note_sheet.h"
#include "features/supervision/ui/user_outreach_dossier_screen.h"
#include "features/supervision/ui/users_outreach_center_screen.h"
#include "shell/home/home_shell.h"
#include "shell/home/primary_app_bar.h"
#include "shell/home/shell_drawer.h"
#include "shell/home/tenant_workspace_badge.h"
#include "shell/router/app_router.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/window_overlay.h"
#include "tests/support/ui/e2e_app.h"
#include "tests/support/ui/screenshot.h"
#include "tests/support/ui/ui_test_env.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using e2e::settle;
using e2e::waitFor;

// Finds the wanted screen whether it is the router's page itself or nested inside it. It gives
// null when there is no page or another screen is shown, so it can be polled while navigation is
// under way.
template <class Screen>
Screen* shownScreen(AppRouter& router) {
    QWidget* page = router.currentPage();
    if (auto* screen = qobject_cast<Screen*>(page)) return screen;
    return page ? page->findChild<Screen*>() : nullptr;
}

TEST(SystemAdminWalk, AnAdministratorFollowsUpANewlyRegisteredUser) {
    e2e::App app({.signingSecret = QStringLiteral("e2e-admin-secret"),
                  .accountPassword = QStringLiteral("e2e-admin-password"),
                  .appLook = true});
    RootApp* root = app.root();
    AppRouter& router = app.router();
    ASSERT_TRUE(app.reachesLogin());
    // A fatal assertion inside a helper returns only from that helper. This wrapper stops the
    // whole walk when sign-in fails.
    ASSERT_NO_FATAL_FAILURE(app.signIn(QStringLiteral("system_admin"), QStringLiteral("/marketing/dashboard")));
    ASSERT_NE(shownScreen<MarketingDashboardScreen>(router), nullptr);

    // The workspace band names the administrators' organisation, never the placeholder.
    auto* badge = root->findChild<TenantWorkspaceBadge*>();
    ASSERT_NE(badge, nullptr);
    // The name is polled because it may not be there as soon as the page is. The subtitle is
    // compared once, after the name has settled.
    ASSERT_TRUE(waitFor([&] { return badge->workspaceName() == QStringLiteral("Trellon Health Network"); }))
        << badge->workspaceName().toStdString();
    EXPECT_EQ(badge->subtitle(), QStringLiteral("Isolated Workspace • SYSTEM ADMIN"));

    ShellDrawer* drawer = e2e::openDrawerFromMenu(router);
    ASSERT_NE(drawer, nullptr);
    QPushButton* outreachRow = nullptr;
    // Matches on part of the text, so a row may carry more than its title. If none matches, the
    // pointer stays null and the assertion below ends the test.
    for (QPushButton* row : drawer->rows())
        if (row->text().contains(QStringLiteral("New Users Outreach"))) outreachRow = row;
    ASSERT_NE(outreachRow, nullptr);
    QTest::mouseClick(outreachRow, Qt::LeftButton);
    UsersOutreachCenterScreen* centre = nullptr;
    // Each poll looks the screen up again and stores it in centre, so the pointer used afterwards
    // comes from the poll that succeeded. Loading must be over and at least 20 users listed.
    ASSERT_TRUE(waitFor([&] {
        centre = shownScreen<UsersOutreachCenterScreen>(router);
        return centre && !centre->controller()->state().isLoading && centre->model()->users().size() >= 20;
    }));
    saveScreenshot(root, "e2e_admin_outreach_en_1280");

    // One of the seeded new users whose follow-up already has a lead and a strategy thread.
    constexpr qint64 kUserWithLead = 7004;
    bool listed = false;
    for (const FollowUpUser& user : centre->model()->users()) listed = listed || user.id == kUserWithLead;
    ASSERT_TRUE(listed);
    // Opens the dossier by a direct call, not by a click on a row, so the check that the user is
    // listed has to come first.
    centre->openUserDossier(kUserWithLead);
    UserOutreachDossierScreen* dossier = nullptr;
    // The screen can exist before its content does. Waiting for the "dossier" body comes before
    // the note button is used.
    ASSERT_TRUE(waitFor([&] {
        dossier = shownScreen<UserOutreachDossierScreen>(router);
        return dossier && dossier->shownBody() == QStringLiteral("dossier");
    }));
    ASSERT_NE(dossier->addNoteButton(), nullptr);
    QTest::mouseClick(dossier->addNoteButton(), Qt::LeftButton);
    // Searched from the root window, not from the dossier. There is no wait, so the sheet has to
    // exist by the time the click returns.
    auto* note = root->findChild<LogOutreachNoteSheet*>();
    ASSERT_NE(note, nullptr);
    QTest::keyClicks(note->discussionField(), QStringLiteral("Called the owner: the account is verified."));
    QTest::keyClicks(note->nextActionField(), QStringLiteral("Check the first orders next week"));
    QTest::mouseClick(note->saveButton(), Qt::LeftButton);
    // The note must show up in the dossier's own list before the message is checked.
    ASSERT_TRUE(waitFor([&] {
        return dossier->noteTexts().contains(QStringLiteral("Called the owner: the account is verified."));
    }));
    ASSERT_TRUE(waitFor([&] {
        // Fetched anew on each poll and checked for null, as no bar may be showing yet.
        SnackBar* bar = SnackBar::current(dossier);
        return bar && bar->text() == QStringLiteral("Outreach strategy note logged successfully!");
    }));
    // Arabic comes last, so the language is set back to English before signing out. The file names
    // become e2e_admin_dossier_en_1280 and e2e_admin_dossier_ar_1280.
    for (const char* language : {"en", "ar"}) {
        switchLanguageForTests(QString::fromLatin1(language));
        settle();
        saveScreenshot(root, QStringLiteral("e2e_admin_dossier_%1_1280").arg(QString::fromLatin1(language)));
    }
    switchLanguageForTests(QStringLiteral("en"));
    HomeShell::signOut(&router);
    EXPECT_TRUE(app.reachesLogin());
}

}  // namespace
