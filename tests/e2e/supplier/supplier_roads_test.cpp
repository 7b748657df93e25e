// A supplier's day and a pharmacy's order against the development backend: sign in through the login page,
// fulfil a purchase order from the filtered grid, hire a representative and suspend one, send a catalog order,
// and a wholesaler fulfils that order.
#include "core/theme/root_app.h"
#include "features/distribution/state/supplier_entries.h"
#include "features/distribution/ui/hire_rep_dialog.h"
#include "features/distribution/ui/procurement_action_delegate.h"
#include "features/distribution/ui/procurement_grid_model.h"
#include "features/distribution/ui/procurement_grid_view.h"
#include "features/distribution/ui/procurement_screen.h"
#include "features/distribution/ui/provisioned_account_dialog.h"
#include "features/distribution/ui/supplier_dashboard_screen.h"
#include "features/distribution/ui/supplier_rep_card.h"
#include "features/distribution/ui/supplier_team_screen.h"
#include "features/partners/ui/b2b_catalog_screen.h"
#include "shell/home/home_shell.h"
#include "shell/home/primary_app_bar.h"
#include "shell/router/app_router.h"
#include "shell/ui/floating_action_button.h"
#include "shell/ui/snack_bar.h"
#include "tests/support/ui/e2e_app.h"
#include "tests/support/ui/screenshot.h"
#include "tests/support/ui/ui_test_env.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const QString kSupplierRoadSecret = QStringLiteral("e2e-supplier-secret");
const QString kSupplierRoadPassword = QStringLiteral("e2e-supplier-password");

using e2e::waitFor;

// One picture of the screen for a person to look at: English and Arabic, wide and narrow.
void saveSupplierRoadViews(RootApp* root, const QString& name) {
    // Each call saves four pictures, for example e2e_supplier_team_ar_600 for the Arabic narrow
    // one. The layout is left to settle after every resize, so that no picture catches it halfway.
    for (const char* language : {"en", "ar"}) {
        switchLanguageForTests(QString::fromLatin1(language));
        for (int width : {1280, 600}) {
            root->resize(width, 800);
            e2e::settle();
            saveScreenshot(root, QStringLiteral("e2e_%1_%2_%3").arg(name, QString::fromLatin1(language)).arg(width));
        }
    }
    // Back to English and the wide window, because the walks go on to compare English texts and to
    // click at positions computed from the current layout.
    switchLanguageForTests(QStringLiteral("en"));
    root->resize(1280, 800);
    e2e::settle();
}

// Secret, password and the workspace reset for the single app that all four walks share.
e2e::App::Options supplierRoadOptions() {
    return {.signingSecret = kSupplierRoadSecret,
            .accountPassword = kSupplierRoadPassword,
            .resetFeatures = [] { resetSupplierWorkspaceEntryForTesting(); }};
}

// "supplier's orders": the supplier lands on the command centre, filters the grid and fulfils one order.
void walkSuppliersOrders(e2e::App& app) {
    RootApp* root = app.root();
    AppRouter& router = app.router();
    ASSERT_NE(qobject_cast<SupplierDashboardScreen*>(router.currentPage()), nullptr);
    // The workspace starts with empty data; the first non-empty value means that the dashboard's
    // reply has arrived.
    ASSERT_TRUE(waitFor([&] { return !supplierWorkspaceEntry()->state().data->empty(); }));
    saveSupplierRoadViews(root, "supplier_dashboard");

    router.push(QStringLiteral("/supplier/procurement"));
    auto* screen = qobject_cast<ProcurementScreen*>(router.currentPage());
    ASSERT_NE(screen, nullptr);
    ProcurementGridView* grid = screen->grid();
    // gridModel() holds all loaded orders, whereas model(), used below, is what remains after the
    // filters. The wait looks at the first, so filtering starts only when the full set is there.
    ASSERT_TRUE(waitFor([&] { return !screen->showsSpinner() && grid->gridModel()->rows().size() >= 3000; }));
    ASSERT_TRUE(grid->isFilterRowVisible());

    // Two columns filtered: one buyer's open orders.
    QTest::keyClicks(grid->filterField(clinicColumn), QStringLiteral("al-noor"));
    // Filters match part of the text without regard to case, "pend" finding PENDING and "al-noor"
    // finding Al-Noor, and a row has to satisfy both.
    QTest::keyClicks(grid->filterField(statusColumn), QStringLiteral("pend"));
    // Without this the loop below would pass on an empty grid, having checked nothing.
    ASSERT_GT(grid->model()->rowCount(), 0);
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        ASSERT_EQ(grid->model()->index(row, statusColumn).data().toString(), "PENDING");
        ASSERT_TRUE(grid->model()->index(row, clinicColumn).data().toString().contains("Al-Noor"));
    }
    saveSupplierRoadViews(root, "procurement_filtered");
    // Remembered by number, not by row: once fulfilled the order no longer matches "pend", and row
    // 0 becomes a different order or none.
    const QString po = grid->model()->index(0, poNumberColumn).data().toString();
    const QRect cell = grid->visualRect(grid->model()->index(0, actionsColumn));
    // The button is painted by the delegate and is no widget, so its place is worked out from the
    // cell. visualRect() gives viewport coordinates, which is why the click goes to the viewport
    // and not to the grid.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, ProcurementActionDelegate::buttonRect(cell).center());
    // Two things have to end: the request for this one order, and the reload of the grid that
    // brings its new status.
    ASSERT_TRUE(waitFor([&] { return !screen->isFulfilling(po) && !screen->showsSpinner(); }));
    EXPECT_EQ(SnackBar::current(root)->text(), "Order Fulfilled & Inventory Synced!");

    // The filters stay after the reload; the fulfilled order drops out of the open ones and reads completed.
    grid->filterField(statusColumn)->clear();
    // The status filter had to be cleared first, since "pend" would hide a FULFILLED row. The
    // buyer's filter is still in force, and the order number leaves exactly one row.
    QTest::keyClicks(grid->filterField(poNumberColumn), po);
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->index(0, statusColumn).data().toString(), "FULFILLED");
    EXPECT_TRUE(grid->model()->index(0, actionsColumn).data(ProcurementGridModel::FulfilledRole).toBool());
    saveScreenshot(root, "e2e_procurement_completed_en_1280");
}

// "hire a rep": the account is shown once, copied and closed with Esc; then one representative is suspended.
void walkHireARep(e2e::App& app) {
    RootApp* root = app.root();
    AppRouter& router = app.router();
    router.push(QStringLiteral("/supplier/team"));
    auto* screen = qobject_cast<SupplierTeamScreen*>(router.currentPage());
    ASSERT_NE(screen, nullptr);
    auto team = supplierTeamEntry();
    // Eight representatives are the starting point; the hire below has to make them nine.
    ASSERT_TRUE(waitFor([&] { return !team->state().isLoading && screen->repCards().size() == 8; }));
    saveSupplierRoadViews(root, "supplier_team");

    QTest::mouseClick(screen->hireButton(), Qt::LeftButton);
    auto* hire = root->findChild<HireRepDialog*>();
    ASSERT_NE(hire, nullptr);
    QTest::keyClicks(hire->nameField(), QStringLiteral("Nabil Al-Sanabani"));
    QTest::keyClicks(hire->phoneField(), QStringLiteral("778899001"));
    saveSupplierRoadViews(root, "hire_rep");
    QTest::mouseClick(hire->submitButton(), Qt::LeftButton);
    // A second click straight after the first must not hire twice: the walk then expects a single
    // account dialog and nine cards.
    QTest::mouseClick(hire->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return root->findChild<ProvisionedAccountDialog*>() != nullptr; }));
    ASSERT_TRUE(waitFor([&] { return screen->repCards().size() == 9; }));
    EXPECT_EQ(root->findChildren<ProvisionedAccountDialog*>().size(), 1);
    auto* account = root->findChild<ProvisionedAccountDialog*>();
    // Copied out of the label, because the dialog is closed and deleted before the end of the
    // walk.
    const QString password = account->passwordLabel()->text();
    EXPECT_EQ(password.size(), 10);
    EXPECT_EQ(account->loginLabel()->text(), "778899001");
    // By the time the dialog shows the account, the team state has already let go of the
    // credentials, so a later state change has nothing to open a second dialog with.
    EXPECT_FALSE(team->state().newCredentials);
    saveSupplierRoadViews(root, "provisioned_account");

    QTest::mouseClick(account->copyButton(), Qt::LeftButton);
    // Only the end of the clipboard text is compared, which leaves room for other text before the
    // password.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().endsWith(password));
    QTest::keyClick(account, Qt::Key_Escape);
    EXPECT_TRUE(account->isClosed());
    // Qt deletes a widget released with deleteLater() only when its deferred-delete event is
    // handled. Sending those events here makes the next check see the real object tree without
    // waiting.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(root->findChildren<ProvisionedAccountDialog*>().isEmpty());

    // Suspend the first active representative: the reload shows the row suspended.
    SupplierRepCard* active = nullptr;
    for (SupplierRepCard* card : screen->repCards()) {
        // toggleButton() can be null, so a card needs both an active representative and a button
        // to be chosen.
        if (card->rep().isActive && card->toggleButton()) {
            active = card;
            break;
        }
    }
    ASSERT_NE(active, nullptr);
    // The id outlives the card: the reload may replace the cards, so active is not touched again
    // after the click.
    const qint64 id = *active->rep().id;
    QTest::mouseClick(active->toggleButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] {
        for (SupplierRepCard* card : screen->repCards()) {
            // Finds the representative by id on every poll. Both conditions must hold, inactive
            // and with the button enabled again, so the wait does not end while the change is
            // still under way; a missing card counts as not yet.
            if (card->rep().id == id) return !card->rep().isActive && card->toggleButton()->isEnabled();
        }
        return false;
    }));
}

// "pharmacy orders": a pharmacy fills a cart from the catalog and sends it.
void walkPharmacyOrders(e2e::App& app) {
    RootApp* root = app.root();
    AppRouter& router = app.router();
    router.push(QStringLiteral("/b2b/catalog"));
    auto* screen = qobject_cast<B2bCatalogScreen*>(router.currentPage());
    ASSERT_NE(screen, nullptr);
    // Pushed over the pharmacy's home: the bar leads back to it.
    EXPECT_TRUE(screen->findChild<PrimaryAppBar*>()->leadingButton()->isVisible());
    ASSERT_TRUE(waitFor([&] { return !screen->showsSpinner() && screen->shownProducts().size() == 60; }));
    const QList<qint64> products = screen->shownProducts();
    // Two units of one product and one of another make three units, but the button reads "Send
    // Order (2)": it counts distinct products, not units.
    screen->stepUp(products[2]);
    screen->stepUp(products[2]);
    screen->stepUp(products[5]);
    EXPECT_EQ(screen->sendButton()->text(), "Send Order (2)");
    saveSupplierRoadViews(root, "b2b_catalog");
    QTest::mouseClick(screen->sendButton(), Qt::LeftButton);
    // The cart empties once the order is sent, so this is the sign that the bar can be looked for.
    ASSERT_TRUE(waitFor([&] { return screen->cart().isEmpty(); }));
    // A bar from the supplier's walk may still be on screen; the order's bar waits behind it.
    const QList<SnackBar*> queued = SnackBar::waiting(root);
    // The newest bar is the last one waiting, or the current one if none waits. Reading only the
    // current bar could return an older message.
    SnackBar* newest = queued.isEmpty() ? SnackBar::current(root) : queued.last();
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->text(), "✅ Purchase Order submitted successfully!");
    // With an empty cart there is nothing to send, so the button is hidden again.
    EXPECT_FALSE(screen->sendButton()->isVisible());
}

// "wholesaler fulfils": the pharmacy's order waits among the wholesaler's open ones; fulfilling it closes it
// and takes it off the dashboard's pending count.
void walkWholesalerFulfils(e2e::App& app) {
    RootApp* root = app.root();
    AppRouter& router = app.router();
    ASSERT_NE(qobject_cast<SupplierDashboardScreen*>(router.currentPage()), nullptr);
    auto workspace = supplierWorkspaceEntry();
    ASSERT_TRUE(waitFor([&] { return !workspace->state().data->empty(); }));
    // Taken before anything is fulfilled; the end of the walk expects exactly one less, for
    // example 12 and then 11.
    const int pendingBefore = workspace->state().data->at("kpis").at("pending_orders").get<int>();

    router.push(QStringLiteral("/supplier/procurement"));
    auto* screen = qobject_cast<ProcurementScreen*>(router.currentPage());
    ASSERT_NE(screen, nullptr);
    ProcurementGridView* grid = screen->grid();
    // Strictly more than 3000, where the supplier's walk was content with 3000: the extra row is
    // the order the pharmacy has just sent.
    ASSERT_TRUE(waitFor([&] { return !screen->showsSpinner() && grid->gridModel()->rows().size() > 3000; }))
        << "the pharmacy's order is not among the wholesaler's " << grid->gridModel()->rows().size() << " orders";
    QString po;
    // There is no break, so if this buyer has several orders the last one in the grid is taken.
    for (const PendingPurchaseOrderRow& row : grid->gridModel()->rows())
        if (row.clinicName == QStringLiteral("Al-Shifa Pharmacy")) po = row.poNumber;
    ASSERT_FALSE(po.isEmpty()) << "the pharmacy's order is not in the grid";
    // Filtered by number alone, with no status filter, so the row stays in view when it turns from
    // PENDING to FULFILLED and can be checked again below.
    QTest::keyClicks(grid->filterField(poNumberColumn), po);
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->index(0, statusColumn).data().toString(), "PENDING");
    saveSupplierRoadViews(root, "wholesaler_procurement");
    const QRect cell = grid->visualRect(grid->model()->index(0, actionsColumn));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, ProcurementActionDelegate::buttonRect(cell).center());
    ASSERT_TRUE(waitFor([&] { return !screen->isFulfilling(po) && !screen->showsSpinner(); }));
    const QList<SnackBar*> queued = SnackBar::waiting(root);
    SnackBar* newest = queued.isEmpty() ? SnackBar::current(root) : queued.last();
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->text(), "Order Fulfilled & Inventory Synced!");

    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->index(0, statusColumn).data().toString(), "FULFILLED");

    router.pop();
    ASSERT_NE(qobject_cast<SupplierDashboardScreen*>(router.currentPage()), nullptr);
    // The dashboard under the grid still holds the old figures, so it is reloaded explicitly. The
    // call is not awaited here; the wait below watches for loading to end with the lower count.
    workspace->loadDashboard();
    EXPECT_TRUE(waitFor([&] {
        return !workspace->state().isLoading &&
               workspace->state().data->at("kpis").at("pending_orders").get<int>() == pendingBefore - 1;
    }));
}

// The order of the walks matters. They share one app and one backend, and the wholesaler can only
// fulfil what the pharmacy has sent before. Each walk expects its account to be signed in and on
// its home page.
TEST(SupplierRoads, SupplierOrdersHiresAndSuspendsThenAPharmacyOrdersAndAWholesalerFulfils) {
    e2e::App app(supplierRoadOptions());
    ASSERT_TRUE(app.reachesLogin());
    ASSERT_NO_FATAL_FAILURE(app.signIn(QStringLiteral("supplier"), QStringLiteral("/supplier/dashboard")));
    {
        // Names the walk in every failure reported inside this block; the braces end the trace
        // before the next walk starts.
        SCOPED_TRACE("supplier's orders");
        // A fatal assertion inside a walk returns only from that function. This wrapper ends the
        // whole test as well, so later walks do not run on a half-finished state.
        ASSERT_NO_FATAL_FAILURE(walkSuppliersOrders(app));
    }
    {
        SCOPED_TRACE("hire a rep");
        ASSERT_NO_FATAL_FAILURE(walkHireARep(app));
    }
    // Signing out leaves nothing of the supplier's figures for the next account.
    HomeShell::signOut(&app.router());
    // Checked straight after the call, without a wait: the figures must be gone as soon as
    // signOut() returns, before the login page is reached.
    EXPECT_TRUE(supplierWorkspaceEntry()->state().data->empty());
    ASSERT_TRUE(app.reachesLogin());
    ASSERT_NO_FATAL_FAILURE(app.signIn(QStringLiteral("pharmacy"), QStringLiteral("/partner/pharmacy")));
    {
        SCOPED_TRACE("pharmacy orders");
        ASSERT_NO_FATAL_FAILURE(walkPharmacyOrders(app));
    }
    HomeShell::signOut(&app.router());
    ASSERT_TRUE(app.reachesLogin());
    ASSERT_NO_FATAL_FAILURE(app.signIn(QStringLiteral("wholesaler"), QStringLiteral("/supplier/dashboard")));
    {
        SCOPED_TRACE("wholesaler fulfils");
        ASSERT_NO_FATAL_FAILURE(walkWholesalerFulfils(app));
    }
}

}  // namespace
