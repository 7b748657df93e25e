/*
 * Tests the supplier pages from their row mapping and texts up to whole screens that are clicked
 * and typed into. Pure functions and models are checked directly. The screen tests open a real
 * window over the fixture's fake service, wait until the controllers have loaded, and then act
 * through widgets, viewport points or keys. Controllers come from shared entries, so a test reads
 * the same state that the open screen shows. Delayed or gated replies keep a request on its way
 * long enough to check what is disabled or held meanwhile, and language and shared state are put
 * back after each screen test.
 */
#include "features/distribution/ui/hire_rep_dialog.h"
#include "features/distribution/ui/procurement_action_delegate.h"
#include "features/distribution/ui/procurement_filter_proxy.h"
#include "features/distribution/ui/procurement_grid_model.h"
#include "features/distribution/ui/procurement_grid_view.h"
#include "features/distribution/ui/procurement_screen.h"
#include "features/distribution/ui/provisioned_account_dialog.h"
#include "features/distribution/ui/supplier_dashboard_screen.h"
#include "features/distribution/ui/supplier_dashboard_tiles.h"
#include "features/distribution/ui/supplier_rep_card.h"
#include "features/distribution/ui/supplier_team_screen.h"
#include "shell/router/leave_guard.h"
#include "shell/ui/elided_label.h"
#include "shell/ui/floating_action_button.h"
#include "shell/ui/lottie_view.h"
#include "shell/ui/snack_bar.h"
#include "tests/features/distribution/supplier/supplier_fixture.h"
#include "tests/support/ui/screenshot.h"
#include "tests/support/ui/ui_test_env.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <numeric>

namespace {

// The row's fields are number, buyer, date, status and an empty text for the action column.
TEST(ProcurementRows, MapOrdersToGridCells) {
    struct Case {
        const char* json;
        PendingPurchaseOrderRow row;
    };
    // The clinic's name wins over the buyer's, and a null one falls back to it. A numeric 77
    // becomes text. Any spelling of "fulfilled" reads as FULFILLED, and whatever else comes reads
    // as PENDING: "sent", "cancelled" or even a boolean.
    const std::vector<Case> cases = {
        {R"({"po_number": "PO-1", "clinic_name": "Noor", "buyer_name": "X", "date": "2026-12-01", "status": "fulfilled"})",
         {"PO-1", "Noor", "2026-12-01", "FULFILLED", ""}},
        {R"({"po_number": 77, "buyer_name": "Pharma B2B", "status": "FulFilled"})", {"77", "Pharma B2B", "", "FULFILLED", ""}},
        {R"({"po_number": "PO-3", "clinic_name": null, "buyer_name": "B", "status": "sent"})", {"PO-3", "B", "", "PENDING", ""}},
        {R"({"status": "cancelled"})", {"", "", "", "PENDING", ""}},
        {R"({"status": true})", {"", "", "", "PENDING", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(pendingPurchaseOrderRow(Json::parse(c.json)), c.row) << c.json;

    const auto columns = buildProcurementColumns();
    std::vector<int> widths;
    for (const auto& column : columns) widths.push_back(column.width);
    // These add up to 760, the width from which the grid begins to share out spare room.
    EXPECT_EQ(widths, (std::vector<int>{150, 220, 120, 120, 150}));
    // An answer without the order list gives no rows rather than an error.
    EXPECT_TRUE(pendingPurchaseOrderRows(Json::object()).empty());
}

TEST(ProcurementRows, TwoColumnFilterIgnoresLetterCase) {
    ProcurementGridModel model;
    model.setRows({{"PO-1", "Al-Noor Clinic", "d", "PENDING", ""},
                   {"PO-2", "AL-NOOR Hospital", "d", "FULFILLED", ""},
                   {"PO-3", "Saba", "d", "PENDING", ""}});
    ProcurementFilterProxy proxy;
    proxy.setSourceModel(&model);
    // "noor" is found inside "Al-Noor Clinic" and "AL-NOOR Hospital", which leaves two of the
    // three rows.
    proxy.setColumnFilter(clinicColumn, QStringLiteral("noor"));
    EXPECT_EQ(proxy.rowCount(), 2);
    // The filters are joined by and: of the two Noor rows only PO-1 is pending.
    proxy.setColumnFilter(statusColumn, QStringLiteral("pend"));
    ASSERT_EQ(proxy.rowCount(), 1);
    EXPECT_EQ(proxy.index(0, poNumberColumn).data().toString(), "PO-1");
    // An empty text lifts this column's filter while the status filter stays, so PO-1 and PO-3
    // remain.
    proxy.setColumnFilter(clinicColumn, QString());
    EXPECT_EQ(proxy.rowCount(), 2);
    EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));
}

// Language and the supplier workspace are shared by the whole process, so they are put back both
// before and after a test. The window goes first on the way down, while the controllers its
// screens listen to still exist.
class SupplierScreenTest : public SupplierTest {
protected:
    void SetUp() override {
        SupplierTest::SetUp();
        useAppLookForTests();
        switchLanguageForTests(QStringLiteral("en"));
        resetSupplierWorkspaceEntryForTesting();
    }
    void TearDown() override {
        delete window;
        window = nullptr;
        // Objects released with deleteLater wait for an event loop. Sending the deferred deletes
        // here ends them before the fixture drops its controllers.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        switchLanguageForTests(QStringLiteral("en"));
        resetSupplierWorkspaceEntryForTesting();
        SupplierTest::TearDown();
    }
    template <class Screen>
    Screen* open(int width = 1280) {
        // The window owns the screen, so deleting the window in TearDown takes the screen and its
        // dialogs with it.
        window = new QWidget;
        window->resize(width, 800);
        auto* screen = new Screen(window);
        screen->setGeometry(window->rect());
        window->show();
        QApplication::processEvents();
        return screen;
    }
    // An empty text means that no snack bar is up, so a comparison fails plainly instead of
    // reading through a null pointer.
    QString snackText() {
        SnackBar* bar = SnackBar::current(window);
        return bar ? bar->text() : QString();
    }
    QWidget* window = nullptr;
};

// The centre of a row's Fulfill button in the grid's viewport.
QPoint fulfillPoint(ProcurementGridView* grid, int row) {
    // The button is painted by the delegate and is no widget of its own, so a press has to be
    // aimed at a point. visualRect gives viewport coordinates, which is why the clicks go to the
    // viewport.
    const QRect cell = grid->visualRect(grid->model()->index(row, actionsColumn));
    return ProcurementActionDelegate::buttonRect(cell).center();
}

TEST_F(SupplierScreenTest, ProcurementLoadsTwiceFiltersAndFulfilsOnceForADoubleClick) {
    // An open order, a fulfilled one with an Arabic name, and one without a clinic whose buyer
    // name has 2000 letters, so that the layout meets a text far too long for its column.
    Json orders = Json::array({{{"po_number", "PO-1"}, {"clinic_name", "Al-Noor Clinic"}, {"status", "sent"}},
                               {{"po_number", "PO-2"}, {"clinic_name", "مستشفى الثورة"}, {"status", "fulfilled"}},
                               {{"po_number", "PO-3"}, {"buyer_name", std::string(2000, 'N')}, {"status", "pending"}}});
    service->route("GET", "partners/supplier/dashboard/", FakeResponse::json(200, purchaseOrdersReply(orders)).after(60));
    auto* screen = open<ProcurementScreen>();
    EXPECT_TRUE(screen->showsSpinner());
    // Both conditions are needed: the count reaches 2 as soon as the second request arrives, while
    // its reply is still out and the spinner still turns.
    waitUntil([&] { return service->requestsTo("GET", "partners/supplier/dashboard/").size() == 2 && !screen->showsSpinner(); });
    EXPECT_EQ(service->requestsTo("GET", "partners/supplier/dashboard/").size(), 2u);
    ProcurementGridView* grid = screen->grid();
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_TRUE(grid->isFilterRowVisible());
    // A wide window shares its room out among the columns.
    const int clinicWidth = grid->horizontalHeader()->sectionSize(clinicColumn);
    // 220 is this column's least width. The columns need 760 together, so a window of 1280 has
    // room to spare.
    EXPECT_GT(clinicWidth, 220);
    EXPECT_EQ(grid->horizontalHeader()->length(), grid->viewport()->width());
    EXPECT_EQ(grid->model()->headerData(actionsColumn, Qt::Horizontal).toString(), "Actions");
    // The action column holds buttons and no text to search, so it has no filter box.
    EXPECT_EQ(grid->filterField(actionsColumn), nullptr);
    saveScreenshot(window, "procurement_grid_en_1280");

    QTest::keyClicks(grid->filterField(clinicColumn), QStringLiteral("noor"));
    // Neither the Arabic name nor the long run of N contains "noor", so just PO-1 is left.
    EXPECT_EQ(grid->model()->rowCount(), 1);
    // Filtering maps the rows again; the columns and the field being typed in stay as they were.
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(clinicColumn), clinicWidth);
    EXPECT_EQ(grid->filterField(clinicColumn)->text(), "noor");
    EXPECT_TRUE(grid->filterField(clinicColumn)->isVisible());
    // Lifts the filter, so that the grid shows all three orders again before the presses.
    grid->filterField(clinicColumn)->clear();

    // Two presses while the first fulfilment runs send one request; the reload then shows the order fulfilled.
    orders[0]["status"] = "FULFILLED";
    // Routed before the press, because the reload follows the fulfilment by itself and must find
    // the changed order.
    service->route("GET", "partners/supplier/dashboard/", FakeResponse::json(200, purchaseOrdersReply(orders)));
    service->route("POST", "partners/supplier/po/PO-1/fulfill/", FakeResponse::json(200, {{"status", "success"}}).after(80));
    // The reply takes 80 ms, so the second press falls while the first request is still out.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, fulfillPoint(grid, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, fulfillPoint(grid, 0));
    // The running fulfilment is tracked by order number, not by row, as filtering and reloading
    // can move rows.
    EXPECT_TRUE(screen->isFulfilling(QStringLiteral("PO-1")));
    waitUntil([&] { return !screen->isFulfilling(QStringLiteral("PO-1")); });
    EXPECT_EQ(service->requestsTo("POST", "partners/supplier/po/PO-1/fulfill/").size(), 1u);
    EXPECT_EQ(snackText(), ProcurementController::kOrderFulfilled);
    // The reload runs on behind the answer.
    waitUntil([&] { return !procurementEntry()->state().isLoading; });
    // Read through the model's role, the value that tells a finished order from one that can still
    // be fulfilled.
    EXPECT_TRUE(grid->model()->index(0, actionsColumn).data(ProcurementGridModel::FulfilledRole).toBool());
    // The text stays in the state until the next load or fulfilment.
    EXPECT_FALSE(procurementEntry()->state().isLoading);
}

// A screen reader reads each filter box by its column and each painted action cell by what it does and for which
// order; Enter on an order's action cell fulfils it as a click does, and on a fulfilled one does nothing.
TEST_F(SupplierScreenTest, ProcurementFiltersAndFulfilButtonsAreNamedAndEnterFulfils) {
    // One open and one finished order, so both wordings of the action cell and both effects of
    // Enter are covered.
    const Json orders = Json::array({{{"po_number", "PO-1"}, {"clinic_name", "Al-Noor Clinic"}, {"status", "sent"}},
                                     {{"po_number", "PO-2"}, {"clinic_name", "Saba Pharmacy"}, {"status", "fulfilled"}}});
    service->route("GET", "partners/supplier/dashboard/", FakeResponse::json(200, purchaseOrdersReply(orders)));
    service->route("POST", "partners/supplier/po/PO-1/fulfill/", FakeResponse::json(200, {{"status", "success"}}));
    auto* screen = open<ProcurementScreen>();
    waitUntil([&] { return !screen->showsSpinner() && screen->grid()->model()->rowCount() == 2; });
    ProcurementGridView* grid = screen->grid();
    EXPECT_EQ(grid->filterField(clinicColumn)->accessibleName(),
              QStringLiteral("Filter by ") + grid->model()->headerData(clinicColumn, Qt::Horizontal).toString());
    // The action cells have no widgets to carry a name, so their names are read through the
    // table's accessible interface.
    QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(grid)->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->cellAt(0, actionsColumn)->text(QAccessible::Name), QStringLiteral("Fulfill PO-1"));
    EXPECT_EQ(table->cellAt(1, actionsColumn)->text(QAccessible::Name), QStringLiteral("Completed PO-2"));

    grid->setFocus();
    // The finished order is tried first. Had Enter sent a request for it, that request would be
    // recorded before the one for PO-1 is awaited, and the last check would find it.
    grid->setCurrentIndex(grid->model()->index(1, actionsColumn));
    QTest::keyClick(grid, Qt::Key_Return);
    grid->setCurrentIndex(grid->model()->index(0, actionsColumn));
    QTest::keyClick(grid, Qt::Key_Return);
    waitUntil([&] { return !service->requestsTo("POST", "partners/supplier/po/PO-1/fulfill/").empty(); });
    waitUntil([&] { return !screen->isFulfilling(QStringLiteral("PO-1")); });
    EXPECT_TRUE(service->requestsTo("POST", "partners/supplier/po/PO-2/fulfill/").empty());
}

TEST(ProcurementRows, ColumnWidthsAreTheLeastAndAWiderGridSharesItsRoomOut) {
    const std::vector<int> given{150, 220, 120, 120, 150};
    // 760 is exactly the sum of the least widths, so nothing is left to share.
    EXPECT_EQ(ProcurementGridView::columnWidths(760), given);
    EXPECT_EQ(ProcurementGridView::columnWidths(400), given) << "a narrow grid scrolls sideways";
    // Twice the sum doubles each column, which shows that the room is shared in proportion to the
    // least widths.
    EXPECT_EQ(ProcurementGridView::columnWidths(1520), (std::vector<int>{300, 440, 240, 240, 300}));
    // 1001 does not divide evenly: 150 of 760 parts would be about 197.6 pixels. The whole pixels
    // must still add up to 1001, with no gap or overrun at the edge.
    const std::vector<int> odd = ProcurementGridView::columnWidths(1001);
    EXPECT_EQ(std::accumulate(odd.begin(), odd.end(), 0), 1001);
    for (size_t i = 0; i < odd.size(); ++i) EXPECT_GE(odd[i], given[i]) << i;
}

TEST_F(SupplierScreenTest, ProcurementMirrorsInArabicWithItsEnglishTextsAndFulfilsFromTheStartEdge) {
    const Json orders = Json::array({{{"po_number", "PO-1"}, {"clinic_name", "Al-Noor Clinic"}, {"status", "sent"}},
                                     {{"po_number", "PO-2"}, {"clinic_name", "مستشفى الثورة"}, {"status", "fulfilled"}}});
    service->route("GET", "partners/supplier/dashboard/", FakeResponse::json(200, purchaseOrdersReply(orders)));
    service->route("POST", "partners/supplier/po/PO-1/fulfill/", FakeResponse::json(200, {{"status", "success"}}));
    // Switched before the screen is opened, so the screen is built in Arabic from the start.
    switchLanguageForTests(QStringLiteral("ar"));
    auto* screen = open<ProcurementScreen>();
    waitUntil([&] { return service->requestsTo("GET", "partners/supplier/dashboard/").size() == 2 && !screen->showsSpinner(); });
    ProcurementGridView* grid = screen->grid();
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->layoutDirection(), Qt::RightToLeft);
    const QHeaderView* header = grid->horizontalHeader();
    // The logical column numbers stay the same in both directions; only the positions are
    // mirrored, so the first column has the larger x.
    EXPECT_GT(header->sectionViewportPosition(poNumberColumn), header->sectionViewportPosition(actionsColumn))
        << "the order number comes first, at the right";
    EXPECT_EQ(grid->model()->headerData(poNumberColumn, Qt::Horizontal).toString(), "PO Number");
    saveScreenshot(window, "procurement_grid_ar_1280");
    // 700 is below the 760 the columns need, so the screenshot shows the narrow, scrolling form.
    // The window goes back to 1280 afterwards, where the columns fit and the press can be aimed.
    window->resize(700, 800);
    screen->setGeometry(window->rect());
    settle(30);
    saveScreenshot(window, "procurement_grid_ar_700");
    window->resize(1280, 800);
    screen->setGeometry(window->rect());
    settle(30);

    const QRect cell = grid->visualRect(grid->model()->index(0, actionsColumn));
    // The direction has to be passed on: from right to left the button lies 8 pixels from the
    // cell's right edge, and a point worked out for the other direction could miss it.
    const QRect button = ProcurementActionDelegate::buttonRect(cell, Qt::RightToLeft);
    EXPECT_EQ(cell.right() - button.right(), 8) << "the button sits at the cell's start edge";
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, button.center());
    waitUntil([&] { return !service->requestsTo("POST", "partners/supplier/po/PO-1/fulfill/").empty(); });
    EXPECT_EQ(service->requestsTo("POST", "partners/supplier/po/PO-1/fulfill/").size(), 1u);
}

TEST_F(SupplierScreenTest, ProcurementShowsARefusedLoadInRedAndKeepsNoRows) {
    service->route("GET", "partners/supplier/dashboard/",
                   FakeResponse::json(200, {{"status", "error"}, {"message", "Supplier account suspended"}}));
    auto* screen = open<ProcurementScreen>();
    // Both loads at opening are refused, so the wait runs until the second one has ended as well.
    waitUntil([&] { return service->requestsTo("GET", "partners/supplier/dashboard/").size() == 2 && !screen->showsSpinner(); });
    EXPECT_EQ(snackText(), "Unexpected Runtime Error: Exception: Supplier account suspended");
    EXPECT_EQ(SnackBar::current(window)->kind(), SnackBar::Kind::error);
    // No load has succeeded yet, so there are no earlier rows to keep. After a good load, a
    // refusal would leave them standing.
    EXPECT_EQ(screen->grid()->model()->rowCount(), 0);
}

// The values come in the order of the widgets: pending orders, revenue, live prescriptions,
// catalogue items. The expected lists rely on that order.
QStringList kpiValues(QWidget* screen) {
    QStringList values;
    for (auto* label : screen->findChildren<ElidedLabel*>(QStringLiteral("SupplierKpiValue"))) values << label->text();
    return values;
}

TEST(SupplierDashboardTexts, DollarFiguresTakeOneMoneyFormWhateverTheServerSent) {
    struct Case {
        Json value;
        const char* shown;
    };
    // Numbers and numeric strings round to whole dollars with a comma for thousands, so 184250.75
    // and "184,250.75" both read $184,251. A text that is no number is shown as it came behind the
    // sign, and null counts as zero.
    for (const Case& c : std::vector<Case>{{Json(184250.75), "$184,251"}, {Json("975.00"), "$975"},
                                           {Json("184,250.75"), "$184,251"}, {Json(6.0), "$6"},
                                           {Json("n/a"), "$n/a"}, {Json(nullptr), "$0"}}) {
        EXPECT_EQ(supplierMoneyText(&c.value), QString::fromLatin1(c.shown)) << c.value.dump();
    }
    // A null pointer, the case of an absent value, reads as zero just like a JSON null.
    EXPECT_EQ(supplierMoneyText(nullptr), "$0");
}

TEST_F(SupplierScreenTest, DashboardKpiDefaultsOrderColoursAndBothLanguages) {
    // The first order names a clinic and the second only a buyer partner, so the title has to fall
    // back for the second.
    const Json orders = Json::array({{{"po_number", "B-1"}, {"clinic__name", "Noor"}, {"status", "sent"}, {"total_estimated_cost", 90}},
                                     {{"po_number", "B-2"}, {"buyer_partner__name", "Pharma"}, {"status", "approved"}}});
    service->route("GET", "marketing/supplier/dashboard/", FakeResponse::json(200, {{"data", {{"recent_orders", orders}}}}));
    auto* screen = open<SupplierDashboardScreen>();
    // The check on requests keeps the wait from ending before the load has begun, when no spinner
    // need be showing yet.
    waitUntil([&] { return !service->requests().empty() && !screen->showsSpinner(); });
    settle(20);
    // The reply has no kpis at all, so the four figures fall back to zero, the revenue in its
    // money form.
    EXPECT_EQ(kpiValues(screen), (QStringList{"0", "$0", "0", "0"}));
    const auto titles = screen->findChildren<ElidedLabel*>(QStringLiteral("RecentOrderTitle"));
    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(titles[0]->text(), "Noor");
    EXPECT_EQ(titles[1]->text(), "Pharma");
    const auto icons = screen->findChildren<QLabel*>(QStringLiteral("RecentOrderIcon"));
    ASSERT_EQ(icons.size(), 2);
    // The colour is read from a property instead of from pixels: orange for the order that was
    // sent, green for the approved one.
    EXPECT_EQ(icons[0]->property("tint").value<QColor>(), QColor(0xFF, 0x98, 0x00));
    EXPECT_EQ(icons[1]->property("tint").value<QColor>(), QColor(0x4C, 0xAF, 0x50));
    // The status is shown in capitals although the reply has it in small letters.
    EXPECT_EQ(screen->findChildren<ElidedLabel*>(QStringLiteral("RecentOrderSubtitle"))[1]->text(),
              "PO: B-2 | Status: APPROVED");
    saveScreenshot(window, "supplier_dashboard_en_1280");

    // A reply without data keeps the figures; the Arabic table relabels them.
    service->route("GET", "marketing/supplier/dashboard/",
                   FakeResponse::json(200, {{"data", {{"kpis", {{"pending_orders", 7}, {"total_revenue", "12.5"}}}}}}));
    // Loads through the shared entry, so the open screen has to follow the new state without being
    // reopened.
    run(supplierWorkspaceEntry()->loadDashboard());
    switchLanguageForTests(QStringLiteral("ar"));
    // The string "12.5" rounds up to $13. The two figures absent from the reply stay at zero, and
    // the language switch leaves the values as they are.
    EXPECT_EQ(kpiValues(screen), (QStringList{"7", "$13", "0", "0"}));
    QStringList labels;
    for (auto* label : screen->findChildren<ElidedLabel*>(QStringLiteral("SupplierKpiLabel"))) labels << label->text();
    EXPECT_EQ(labels, (QStringList{"الطلبات المعلقة", "إجمالي الإيرادات", "الوصفات الحية", "أصناف الكتالوج"}));
    saveScreenshot(window, "supplier_dashboard_ar_1280");
}

TEST_F(SupplierScreenTest, TeamScreenSpinnerEmptyStateRowsAndToggle) {
    // The delay keeps the first load running long enough for the spinner to be seen.
    service->route("GET", "marketing/supplier/team/", FakeResponse::json(200, teamReply(Json::array())).after(60));
    auto* screen = open<SupplierTeamScreen>();
    EXPECT_EQ(screen->shownBody(), SupplierTeamScreen::Body::spinner);
    waitUntil([&] { return !supplierTeamEntry()->state().isLoading; });
    EXPECT_EQ(screen->shownBody(), SupplierTeamScreen::Body::empty);
    EXPECT_EQ(screen->findChild<QLabel*>("SupplierTeamEmptyTitle")->text(), "No sales representatives hired yet.");
    EXPECT_EQ(screen->findChild<QLabel*>("SupplierTeamEmptyHint")->text(),
              "Recruit medical reps to cover clinics and target leads.");

    // An active rep, a suspended one without a phone, and one without an id; each shows a
    // different form of the card.
    const Json reps = Json::array({{{"id", 4}, {"name", "Sara"}, {"phone", "771"}, {"is_active", true}},
                                   {{"id", 5}, {"name", "Fahd"}, {"is_active", false}, {"visits_done", 12}},
                                   {{"name", "No Id"}}});
    // This route also answers the reload after the toggle, and its 60 ms are what make the loading
    // state below observable.
    service->route("GET", "marketing/supplier/team/", FakeResponse::json(200, teamReply(reps)).after(60));
    run(supplierTeamEntry()->load());
    auto cards = screen->repCards();
    ASSERT_EQ(cards.size(), 3);
    // The tip names what a press will do, not the present state: an active rep can be suspended
    // and a suspended one activated.
    EXPECT_EQ(cards[0]->toggleButton()->toolTip(), "Suspend Rep");
    EXPECT_EQ(cards[1]->toggleButton()->toolTip(), "Activate Rep");
    // The id is part of the toggle's path, so a rep without one gets no button.
    EXPECT_EQ(cards[2]->toggleButton(), nullptr);
    EXPECT_EQ(cards[1]->findChild<QLabel*>("SupplierRepVisits")->text(), "Completed Visits: 12");
    // The reply gave no role, so the contact line falls back to "Medical Rep".
    EXPECT_EQ(cards[0]->findChild<ElidedLabel*>("SupplierRepContact")->text(), "771 • Medical Rep");
    saveScreenshot(window, "supplier_team_en_1280");

    // The switch stays off until the list has reloaded; the reload keeps the rows on screen.
    service->route("POST", "marketing/supplier/team/4/toggle/", FakeResponse::json(200, {{"status", "success"}}));
    QTest::mouseClick(cards[0]->toggleButton(), Qt::LeftButton);
    // Loading starts after the POST has been answered, so from here on the switch is off because
    // of the reload, not the request.
    waitUntil([&] { return supplierTeamEntry()->state().isLoading; });
    EXPECT_EQ(screen->shownBody(), SupplierTeamScreen::Body::list);
    EXPECT_FALSE(screen->repCards()[0]->toggleButton()->isEnabled());
    // Calls the slot directly, past the disabled button. The count of one POST below shows that
    // toggleRep refuses a second run by itself.
    screen->toggleRep(4);
    waitUntil([&] { return !supplierTeamEntry()->state().isLoading; });
    settle(30);
    EXPECT_EQ(service->requestsTo("POST", "marketing/supplier/team/4/toggle/").size(), 1u);
    // The cards are asked for again, because the pointers in cards date from before the reload.
    EXPECT_TRUE(screen->repCards()[0]->toggleButton()->isEnabled());
}

TEST_F(SupplierScreenTest, HireShowsTheAccountOnceThenCopyShareAndEsc) {
    service->route("GET", "marketing/supplier/team/", FakeResponse::json(200, teamReply(Json::array())));
    auto* screen = open<SupplierTeamScreen>();
    waitUntil([&] { return !supplierTeamEntry()->state().isLoading; });
    screen->openHireDialog();
    auto* hire = window->findChild<HireRepDialog*>();
    ASSERT_NE(hire, nullptr);
    EXPECT_EQ(hire->roleField()->currentData().toString(), "MED_REP");
    // Without a name nothing is sent.
    QTest::keyClicks(hire->phoneField(), QStringLiteral("771234567"));
    // The phone is filled in, so the empty name alone is what stops this attempt.
    hire->submit();
    settle(20);
    EXPECT_TRUE(service->requestsTo("POST", "marketing/supplier/team/").empty());

    service->route("POST", "marketing/supplier/team/", FakeResponse::json(200, {{"status", "success"}}).after(80));
    // The spaces around the name must be gone from the body checked below.
    QTest::keyClicks(hire->nameField(), QStringLiteral("  Sara Ali "));
    // The second entry of the role box, sent as SALES_REP in place of the default MED_REP.
    hire->roleField()->setCurrentIndex(1);
    QTest::mouseClick(hire->submitButton(), Qt::LeftButton);
    EXPECT_FALSE(hire->submitButton()->isEnabled());
    EXPECT_FALSE(hire->cancelButton()->isEnabled());
    EXPECT_FALSE(LeaveGuard::pageMayLeave(screen)) << "the reply carries the only copy of the password";
    // Goes past the disabled button; with the first hire still running it must not send a second
    // POST.
    hire->submit();
    waitUntil([&] { return window->findChild<ProvisionedAccountDialog*>() != nullptr; });
    EXPECT_TRUE(LeaveGuard::pageMayLeave(screen));
    const auto posts = service->requestsTo("POST", "marketing/supplier/team/");
    ASSERT_EQ(posts.size(), 1u);
    const Json body = posts[0].json();
    EXPECT_EQ(body["name"], "Sara Ali");
    EXPECT_EQ(body["phone"], "771234567");
    EXPECT_EQ(body["role"], "SALES_REP");
    // The password is made on the client and sent with the hire, so the request body is where the
    // test learns what the dialog must show.
    const QString password = QString::fromStdString(body["password"].get<std::string>());
    EXPECT_EQ(password.size(), 10);
    // The closed hire dialog is deleted later and would still be found as a child of the window
    // until its deferred delete has run.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->findChild<HireRepDialog*>(), nullptr);

    auto* account = window->findChild<ProvisionedAccountDialog*>();
    EXPECT_EQ(account->loginLabel()->text(), "771234567");
    EXPECT_EQ(account->passwordLabel()->text(), password);
    // The login stays left to right whatever the language, so its digits keep their order beside
    // Arabic text.
    EXPECT_EQ(account->loginLabel()->layoutDirection(), Qt::LeftToRight);
    EXPECT_TRUE(account->passwordLabel()->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    ASSERT_NE(account->animation(), nullptr);
    // The state let go of the login once the dialog held it.
    EXPECT_FALSE(supplierTeamEntry()->state().newCredentials);
    saveScreenshot(window, "provisioned_account_en_1280");

    QTest::mouseClick(account->copyButton(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("مرحباً Sara Ali! 🚀\nاسم المستخدم: 771234567\nكلمة المرور: ") + password);
    // The hire's own success is still on screen; the copy's confirmation takes its turn after it.
    EXPECT_EQ(snackText(), "Representative provisioned successfully!");
    // Snack bars wait in a queue instead of replacing each other, so the confirmation is looked
    // for at the end of the queue.
    const QList<SnackBar*> queued = SnackBar::waiting(window);
    ASSERT_FALSE(queued.isEmpty());
    EXPECT_EQ(queued.back()->text(), "Copied!");
    // Copying leaves the dialog open, as the user may still want to share; it takes Escape or
    // Close to end it.
    EXPECT_FALSE(account->isClosed());
    QTest::keyClick(account, Qt::Key_Escape);
    EXPECT_TRUE(account->isClosed());

    // A mouse user leaves without sharing by Close.
    auto* again = ProvisionedAccountDialog::show(window, "Sara", "771", "Xy7!");
    ASSERT_NE(again->closeButton(), nullptr);
    EXPECT_EQ(again->closeButton()->text(), "Close");
    QTest::mouseClick(again->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(again->isClosed());
}

// The login is shown from the hire's own answer while the team still reloads: the dialog's buttons stay off from
// the press until that answer, so neither Cancel nor a second press can come between, and the page (and the
// session) is held only while the answer is on its way.
TEST_F(SupplierScreenTest, AHireShowsItsLoginFromItsAnswerWhileTheTeamStillReloads) {
    service->route("GET", "marketing/supplier/team/", FakeResponse::json(200, teamReply(Json::array())));
    auto* screen = open<SupplierTeamScreen>();
    waitUntil([&] { return !supplierTeamEntry()->state().isLoading; });
    // Two gates put the order of the replies in the test's hands instead of leaving it to delays.
    // Neither reply arrives before its gate opens.
    auto hireAnswer = std::make_shared<ReplyGate>();
    auto reload = std::make_shared<ReplyGate>();
    // Routed after the first load has ended, so the gate on the team's GET holds the reload alone.
    service->route("POST", "marketing/supplier/team/", FakeResponse::json(200, {{"status", "success"}}).heldBy(hireAnswer));
    service->route("GET", "marketing/supplier/team/",
                   FakeResponse::json(200, teamReply(Json::array({{{"id", 9}, {"name", "Sara Ali"}}}))).heldBy(reload));
    service->clearRequests();

    screen->openHireDialog();
    auto* hire = window->findChild<HireRepDialog*>();
    ASSERT_NE(hire, nullptr);
    QTest::keyClicks(hire->nameField(), QStringLiteral("Sara Ali"));
    QTest::keyClicks(hire->phoneField(), QStringLiteral("771234567"));
    QTest::mouseClick(hire->submitButton(), Qt::LeftButton);
    // Waits until the POST has reached the service, so the checks below describe a hire that is
    // really on its way.
    waitUntil([&] { return service->requestsTo("POST", "marketing/supplier/team/").size() == 1; });
    EXPECT_FALSE(hire->cancelButton()->isEnabled());
    EXPECT_FALSE(hire->submitButton()->isEnabled());
    EXPECT_FALSE(LeaveGuard::pageMayLeave(screen));
    EXPECT_FALSE(LeaveGuard::pageMayEndSession(screen));
    // Both ways around the disabled buttons are tried, a direct submit and Escape. Closing here
    // would lose the place where the login is to appear.
    hire->submit();
    QTest::keyClick(hire, Qt::Key_Escape);
    EXPECT_FALSE(hire->isClosed());

    hireAnswer->open();
    waitUntil([&] { return window->findChild<ProvisionedAccountDialog*>() != nullptr; });
    // The reload's gate is still shut, so the account dialog cannot have come from the reload's
    // reply.
    EXPECT_FALSE(reload->isOpen());
    EXPECT_TRUE(supplierTeamEntry()->state().isLoading) << "the account dialog waited for the reload";
    auto* account = window->findChild<ProvisionedAccountDialog*>();
    EXPECT_EQ(account->loginLabel()->text(), "771234567");
    // The shown password must be the one that was sent, since the reply does not repeat it.
    const QString sent = QString::fromStdString(
        service->requestsTo("POST", "marketing/supplier/team/")[0].json()["password"].get<std::string>());
    EXPECT_EQ(account->passwordLabel()->text(), sent);
    EXPECT_TRUE(hire->isClosed());
    // Nothing waits for a login any more: the open account dialog is what holds a sign-out now.
    EXPECT_TRUE(LeaveGuard::pageMayLeave(screen));
    EXPECT_TRUE(LeaveGuard::pageMayEndSession(screen));

    reload->open();
    waitUntil([&] { return !supplierTeamEntry()->state().isLoading; });
    EXPECT_EQ(screen->repCards().size(), 1);
    EXPECT_EQ(service->requestsTo("POST", "marketing/supplier/team/").size(), 1u);
    // The end of the reload publishes another state, which must not open a second dialog for the
    // same login.
    EXPECT_EQ(window->findChildren<ProvisionedAccountDialog*>().size(), 1);
}

// A refused hire closes its dialog and leaves nothing holding the page.
TEST_F(SupplierScreenTest, ARefusedHireLetsThePageGo) {
    service->route("GET", "marketing/supplier/team/", FakeResponse::json(200, teamReply(Json::array())));
    auto* screen = open<SupplierTeamScreen>();
    waitUntil([&] { return !supplierTeamEntry()->state().isLoading; });
    // This refusal gives its text under "error" and not under "message", and the text must still
    // reach the snack bar.
    service->route("POST", "marketing/supplier/team/",
                   FakeResponse::json(200, {{"status", "error"}, {"error", "Phone taken"}}).after(40));
    screen->openHireDialog();
    auto* hire = window->findChild<HireRepDialog*>();
    ASSERT_NE(hire, nullptr);
    QTest::keyClicks(hire->nameField(), QStringLiteral("Sara Ali"));
    QTest::keyClicks(hire->phoneField(), QStringLiteral("771234567"));
    hire->submit();
    // submit takes hold of the session at once, before any reply, so there is no gap in which a
    // sign-out could slip through.
    EXPECT_FALSE(LeaveGuard::pageMayEndSession(screen));
    waitUntil([&] { return hire->isClosed(); });
    EXPECT_TRUE(LeaveGuard::pageMayLeave(screen));
    EXPECT_TRUE(LeaveGuard::pageMayEndSession(screen));
    // A refusal issues no login, so there is none to show.
    EXPECT_EQ(window->findChild<ProvisionedAccountDialog*>(), nullptr);
    EXPECT_EQ(snackText(), "Unexpected Runtime Error: Exception: Phone taken");
}

// Fixed texts for the recipient, the same in both languages of the app.
TEST(ProvisionedAccountTexts, ShareHasAnEmptyLineAfterItsFirstSentenceAndThePasswordLast) {
    // Both languages are tried against one expected text, which proves that the app's language has
    // no influence on it.
    for (const char* language : {"en", "ar"}) {
        switchLanguageForTests(QString::fromLatin1(language));
        // Splitting at the line breaks turns the blank line into an empty entry, so its place
        // after the greeting is checked too.
        EXPECT_EQ(ProvisionedAccountDialog::shareText("Sara", "771", "Xy7!").split(QLatin1Char('\n')),
                  (QStringList{"مرحباً Sara، تم إعداد حسابك الميداني في المنظومة بنجاح.", "", "المستخدم: 771",
                               "المرور: Xy7!"}));
        EXPECT_EQ(ProvisionedAccountDialog::copyText("Sara", "771", "Xy7!").split(QLatin1Char('\n')).size(), 3);
    }
    // This test has no fixture to put the language back, so it does so itself for the tests that
    // follow.
    switchLanguageForTests(QStringLiteral("en"));
}

}  // namespace
