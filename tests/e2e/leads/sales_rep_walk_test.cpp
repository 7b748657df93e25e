// A field sales representative's day against the development backend: sign in through the login page, add a lead
// from the drawer's Quick Add while online, and find it on the pipeline board and on the server.
#include "core/theme/root_app.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/marketing/ui/marketing_dashboard_screen.h"
#include "features/marketing/ui/pipeline_board_screen.h"
#include "features/marketing/ui/quick_add_lead_sheet.h"
#include "shell/home/shell_drawer.h"
#include "shell/home/tenant_workspace_badge.h"
#include "shell/router/app_router.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/snack_bar.h"
#include "tests/e2e/leads/lead_walks_fixture.h"
#include "tests/support/ui/e2e_app.h"
#include "tests/support/ui/screenshot.h"
#include "tools/dev-backend/dev_backend.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using e2e::settle;
using e2e::waitFor;

// Adds one lead through the drawer's sheet and follows it to three places: the backend's own
// records, the snack bar and the board's list. The server is asked before the board is opened, so
// a failure tells whether the lead was not stored or not shown. The name typed into the sheet is
// the key for both searches, and the workspace taken at the start tells when loading is over.
TEST_F(LeadWalks, ASalesRepresentativeAddsALeadThroughQuickAddAndFindsItOnTheBoard) {
    RootApp* root = app->root();
    AppRouter& router = app->router();
    ASSERT_NO_FATAL_FAILURE(app->signIn(QStringLiteral("sales_rep"), QStringLiteral("/marketing/dashboard")));
    auto* badge = root->findChild<TenantWorkspaceBadge*>();
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(waitFor([&] { return badge->workspaceName() == QStringLiteral("Saba Pharmaceuticals"); }))
        << badge->workspaceName().toStdString();

    auto workspace = marketingWorkspaceEntry();
    auto* drawer = ShellDrawer::open(router.currentPage());
    settle();
    QPushButton* quickAdd = nullptr;
    // Rows are told apart by their English text, so this step needs the app in English.
    for (QPushButton* row : drawer->rows())
        if (row->text() == QStringLiteral("Quick Add Lead")) quickAdd = row;
    ASSERT_NE(quickAdd, nullptr);
    QTest::mouseClick(quickAdd, Qt::LeftButton);
    QuickAddLeadSheet* sheet = nullptr;
    // Waits for more than the sheet itself: the workspace must have stopped loading and the save
    // button must accept clicks before any typing begins. A sheet that has finished closing is
    // passed over.
    ASSERT_TRUE(waitFor([&] {
        for (BottomSheet* open : root->findChildren<BottomSheet*>())
            if (!open->isFinished()) sheet = qobject_cast<QuickAddLeadSheet*>(open->content());
        return sheet && !workspace->state().isLoading && sheet->saveButton()->isEnabled();
    }));
    const QString name = QStringLiteral("Dr. Samia Al-Qubati");
    QTest::keyClicks(sheet->nameField(), name);
    QTest::keyClicks(sheet->phoneField(), QStringLiteral("771456789"));
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    // Exactly one lead is expected. A save sent twice would store two and let the wait run out.
    ASSERT_TRUE(waitFor([&] { return e2e::backendLeads(app->backend(), name, QStringLiteral("sales_rep")).size() == 1; }));
    ASSERT_TRUE(waitFor([&] {
        SnackBar* bar = SnackBar::current(root);
        // There may be no bar yet, or one of another kind, so both are checked on each try.
        return bar && bar->kind() == SnackBar::Kind::success;
    }));

    router.go(QStringLiteral("/marketing/pipeline"));
    ASSERT_TRUE(waitFor([&] { return qobject_cast<PipelineBoardScreen*>(router.currentPage()) != nullptr; }));
    ASSERT_TRUE(waitFor([&] {
        // The list is read only when no load is running; until then the answer is "not yet" and
        // the wait goes on.
        if (workspace->state().isLoading) return false;
        for (const Lead& lead : workspace->state().leads)
            if (lead.phyName == name) return true;
        return false;
    }));
    saveScreenshot(root, QStringLiteral("e2e_sales_rep_board_en"));
}

}  // namespace
