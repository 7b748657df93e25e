// The outcome of an operation a screen started, when the user has opened another page before its reply: across
// the real screens that start operations, over the fake service with the reply held.

#include "core/async/async_helpers.h"
#include "features/distribution/ui/clinics_tab.h"
#include "features/distribution/ui/distributor_dashboard_screen.h"
#include "features/distribution/ui/procurement_screen.h"
#include "features/distribution/ui/supplier_team_screen.h"
#include "features/partners/ui/facility_ward_sheet.h"
#include "features/partners/ui/tenant_proxy_screen.h"
#include "shell/router/app_router.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/toggle_switch.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_backend_test.h"
#include "tests/support/ui/snack_bar_recorder.h"
#include "tests/support/ui/ui_test_env.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace outcome_under_page {

using Json = nlohmann::ordered_json;

// Wraps a payload the way the served routes answer: the screen's content under "data", beside a
// "success" status. The payload is taken by value and moved in.
Json envelope(Json data) { return {{"status", "success"}, {"data", std::move(data)}}; }

// One operation of one screen. The test reads the fields in a fixed sequence: routes before the
// router exists, make when the start page is built, ready until it holds, then start, and method
// with path to find the request.
struct Row {
    // Becomes part of the test's name, so it must be unique among the rows and hold only letters,
    // digits and underscores.
    const char* name;
    // The routes the screen loads from, and the operation's own route (answered by `reply`, held by the gate).
    std::function<void(FakeRestService&, FakeResponse reply)> routes;
    // Method and path must match the route that receives the reply in routes; otherwise the wait
    // for the request runs out after five seconds.
    const char* method;
    const char* path;
    std::function<QWidget*()> make;
    // Whether the screen is ready for the operation.
    std::function<bool(QWidget*)> ready;
    std::function<void(QWidget*)> start;
    // The bar the success shows (none: the screen's own change is the outcome) and the refusal's reason.
    std::optional<QString> success;
};

// Holds a copy of its row, so a case does not depend on the table it was made from.
struct Case {
    Row row;
    bool refused;
};

// Sent as the message of the 400 reply and then looked for in the error bar. The bar may add words
// around it, since the test asks for containment, not equality.
const char* const kRefusal = "Refused by the head office.";

class OutcomeUnderPage : public FakeBackendTest, public ::testing::WithParamInterface<Case> {
  protected:
    void SetUp() override {
        startFakeBackend(QStringLiteral("outcome-under-page-secret"));
        // Look and language are set before a screen is built; English is needed because the
        // success texts are compared word for word.
        useAppLookForTests();
        switchLanguageForTests(QStringLiteral("en"));
    }
    void TearDown() override {
        while (router && SnackBar::current(router->view())) SnackBar::current(router->view())->dismiss();
        // The recorder was built on the router's view, so it goes first, then the router with its
        // pages. The events run next let pending deletions finish while the backend is still
        // there, and the backend stops last.
        shown.reset();
        router.reset();
        runEventsFor(50);
        stopFakeBackend();
    }

    // Declared before the recorder: members are destroyed in reverse order, so the recorder still
    // goes before the view it was built on.
    std::unique_ptr<AppRouter> router;
    std::unique_ptr<SnackBarRecorder> shown;
};

TEST_P(OutcomeUnderPage, TheOutcomeShowsExactlyOnce) {
    const Case& c = GetParam();
    // Shared between the test and the held reply, so the gate exists for as long as either needs
    // it.
    const auto gate = std::make_shared<ReplyGate>();
    FakeResponse reply = c.refused ? FakeResponse::json(400, {{"status", "error"}, {"message", kRefusal}})
                                   : FakeResponse::json(200, envelope(Json::object()));
    c.row.routes(*service, std::move(reply.heldBy(gate)));

    RouteTable table;
    // Copies the function that makes the screen into the route, since the table calls it later,
    // when the router opens the page.
    table.add(QStringLiteral("/start"), RouteFrame::window, [make = c.row.make](const RouteArgs&) { return make(); });
    table.add(QStringLiteral("/other"), RouteFrame::window,
              [](const RouteArgs&) { return new QLabel(QStringLiteral("another page")); });
    router = std::make_unique<AppRouter>(table, QStringLiteral("/start"));
    router->view()->resize(1200, 800);
    router->view()->show();
    QWidget* screen = router->currentPage();
    ASSERT_TRUE(runEventsUntil([&] { return c.row.ready(screen); }, 5000));
    // The page's other first loads end before the case begins.
    runEventsFor(300);
    while (SnackBar::current(router->view())) SnackBar::current(router->view())->dismiss();
    // Built after the bars of the first loads are dismissed, so that what it has seen at the end
    // comes from the operation alone.
    shown = std::make_unique<SnackBarRecorder>(router->view());

    // The reply is held, another page is pushed, the reply opens, the page is popped again.
    c.row.start(screen);
    // The push must wait until the request has reached the service; pushed earlier, the other page
    // could cover the screen before the operation had begun.
    ASSERT_TRUE(runEventsUntil([&] { return !service->requestsTo(c.row.method, c.row.path).empty(); }, 5000));
    router->push(QStringLiteral("/other"));
    runEventsFor(20);
    gate->open();
    runEventsFor(300);
    router->pop();
    // Posted deletions are otherwise left for the event loop to take up at its own level. Sending
    // them here makes the pages and bars due for deletion go now, before the remaining events run.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    runEventsFor(300);
    // A second bar would wait behind the first, so each one is dismissed and the next given time
    // to appear. That way an outcome told twice reaches the recorder and fails the count below.
    while (SnackBar* bar = SnackBar::current(router->view())) {
        bar->dismiss();
        runEventsFor(10);
    }

    EXPECT_EQ(service->requestsTo(c.row.method, c.row.path).size(), 1u);
    const auto& seen = shown->shown();
    if (c.refused) {
        // Fatal, because the next lines read seen[0]; the texts of all bars are printed to show
        // what came instead.
        ASSERT_EQ(seen.size(), 1u) << shown->texts().join(" | ").toStdString();
        EXPECT_EQ(seen[0].kind, SnackBar::Kind::error);
        EXPECT_TRUE(seen[0].text.contains(QLatin1String(kRefusal))) << seen[0].text.toStdString();
    } else if (c.row.success) {
        ASSERT_EQ(seen.size(), 1u) << shown->texts().join(" | ").toStdString();
        EXPECT_EQ(seen[0].kind, SnackBar::Kind::success);
        EXPECT_EQ(seen[0].text, *c.row.success);
    } else {
        // A row without a success text expects silence: zero bars, since the screen's own change
        // tells the user.
        EXPECT_TRUE(seen.empty()) << shown->texts().join(" | ").toStdString();
    }
}

// The entries are plain aggregates, so values must follow the order of the fields in Row: name,
// routes, method, path, make, ready, start, success.
const Row kRows[] = {
    {"procurement_fulfil",
     [](FakeRestService& s, FakeResponse reply) {
         s.route("GET", "partners/supplier/dashboard/",
                 FakeResponse::json(200, envelope({{"pending_purchase_orders",
                                                    Json::array({{{"po_number", "PO-1"}, {"status", "sent"}}})}})));
         s.route("POST", "partners/supplier/po/PO-1/fulfill/", std::move(reply));
     },
     "POST", "partners/supplier/po/PO-1/fulfill/", [] { return new ProcurementScreen; },
     [](QWidget* w) { return !static_cast<ProcurementScreen*>(w)->showsSpinner(); },
     [](QWidget* w) { static_cast<ProcurementScreen*>(w)->fulfill(QStringLiteral("PO-1")); },
     QStringLiteral("Order Fulfilled & Inventory Synced!")},
    {"supplier_team_toggle",
     [](FakeRestService& s, FakeResponse reply) {
         // Rep 4 is the one entry, which gives the single card ready waits for, and the id in the
         // toggle path and in toggleRep(4).
         s.route("GET", "marketing/supplier/team/",
                 FakeResponse::json(200, envelope(Json::array({{{"id", 4}, {"full_name", "Saleh"}, {"is_active", true}}}))));
         s.route("POST", "marketing/supplier/team/4/toggle/", std::move(reply));
     },
     "POST", "marketing/supplier/team/4/toggle/", [] { return new SupplierTeamScreen; },
     [](QWidget* w) { return static_cast<SupplierTeamScreen*>(w)->repCards().size() == 1; },
     [](QWidget* w) { static_cast<SupplierTeamScreen*>(w)->toggleRep(4); }, std::nullopt},
    {"distributor_clinic_toggle",
     [](FakeRestService& s, FakeResponse reply) {
         s.route("GET", "partners/distributor/dashboard/",
                 FakeResponse::json(200, envelope({{"agreement", {{"saas_commission_percent", 30}}},
                                                   {"clinics_data", Json::array({{{"id", 7}, {"name", "Clinic A"}}})},
                                                   {"my_suppliers", Json::array()},
                                                   {"available_balance", 500}})));
         s.route("POST", "partners/distributor/ajax/toggle-clinic/7/", std::move(reply));
     },
     "POST", "partners/distributor/ajax/toggle-clinic/7/", [] { return new DistributorDashboardScreen; },
     [](QWidget* w) {
         auto* board = static_cast<DistributorDashboardScreen*>(w);
         // switchOf is used here as a null test: the clinic's switch must exist before start
         // clicks it. The clinic's id is the number 7 in the reply and the text "7" in the lookup.
         return !board->showsSpinner() && board->clinicsTab()->switchOf(QStringLiteral("7"));
     },
     [](QWidget* w) {
         auto* board = static_cast<DistributorDashboardScreen*>(w);
         board->selectTab(DistributorDashboardScreen::clinics);
         board->clinicsTab()->switchOf(QStringLiteral("7"))->click();
     },
     std::nullopt},
    {"tenant_proxy_ward",
     [](FakeRestService& s, FakeResponse reply) {
         s.route("GET", "b2b/turnkey/proxy/7/dashboard/",
                 FakeResponse::json(200, envelope({{"clinic", {{"id", "7"}, {"name", "Tenant 7"}, {"facility_type", "hospital"}}},
                                                   {"staff", Json::array()},
                                                   {"departments", Json::array({{{"id", 40}, {"name", "Cardiology"}}})},
                                                   {"wards", Json::array()},
                                                   {"total_patients", 0}})));
         s.route("POST", "b2b/turnkey/proxy/7/ward/add/", std::move(reply));
     },
     "POST", "b2b/turnkey/proxy/7/ward/add/", [] { return new TenantProxyScreen(QStringLiteral("7")); },
     [](QWidget* w) { return static_cast<TenantProxyScreen*>(w)->view() == TenantProxyScreen::View::tenant; },
     [](QWidget* w) {
         // The sheet is filled and then given 50 ms of events, so it can be laid out before the
         // mouse press is sent to its button.
         FacilityWardSheet* sheet = static_cast<TenantProxyScreen*>(w)->showWardSheet();
         sheet->nameEdit()->setText(QStringLiteral("ICU Wing B"));
         runEventsFor(50);
         QTest::mouseClick(sheet->submitButton(), Qt::LeftButton);
     },
     QStringLiteral("Ward & Beds generated.")},
};

// Each row gives two cases, accepted first and refused second, so the four rows make eight tests.
std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (const Row& row : kRows) {
        cases.push_back({row, false});
        cases.push_back({row, true});
    }
    return cases;
}

// Builds names such as procurement_fulfil_refused and tenant_proxy_ward_success, so a failing run
// tells both the screen and the kind of reply.
INSTANTIATE_TEST_SUITE_P(Screens, OutcomeUnderPage, ::testing::ValuesIn(allCases()), [](const auto& info) {
    return std::string(info.param.row.name) + (info.param.refused ? "_refused" : "_success");
});

}  // namespace outcome_under_page
