/*
 * Drives the network, proxy and conversion pages with their sheets and dialogs, against routed
 * replies of the fake backend. The pages follow controllers shared by the whole process, so a test
 * can start a load outside the page and watch what the page makes of it. Delayed, gated and
 * unanswered replies fix the order in which overlapping requests end. Many tests then check what
 * must not happen: a second message, a reload for a page that is gone, or a password lost before
 * it was seen. Page state is read through accessors, sent data through the recorded requests.
 */
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/partners/ui/deployed_network_screen.h"
#include "features/partners/ui/deployed_tenant_card.h"
#include "features/partners/ui/facility_department_sheet.h"
#include "features/partners/ui/facility_hire_sheet.h"
#include "features/partners/ui/facility_ward_sheet.h"
#include "features/partners/ui/tenant_conversion_screen.h"
#include "features/partners/ui/tenant_deploy_screen.h"
#include "features/partners/ui/tenant_deploy_success_dialog.h"
#include "features/partners/ui/tenant_infrastructure_sheet.h"
#include "features/partners/ui/tenant_proxy_row_model.h"
#include "features/partners/ui/tenant_proxy_screen.h"
#include "features/partners/ui/tenant_staff_credentials_dialog.h"
#include "shell/notifications/notification_bell.h"
#include "shell/router/app_router.h"
#include "shell/router/leave_guard.h"
#include "shell/ui/app_bar.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/form_field.h"
#include "shell/ui/list_tile.h"
#include "shell/ui/lottie_view.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/toggle_switch.h"
#include "tests/support/ui/data_text_probe.h"
#include "tests/support/ui/snack_bar_recorder.h"
#include "tests/features/partners/turnkey/turnkey_fixture.h"
#include "tests/support/ui/ui_test_env.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QVariantAnimation>

#include <cstdlib>

namespace {

class TurnkeyScreenTest : public TurnkeyTest {
protected:
    void SetUp() override {
        TurnkeyTest::SetUp();
        useAppLookForTests();
        // The marketing state is shared by the process, so leads and credentials from an earlier
        // test are dropped before this one starts.
        resetMarketingWorkspaceEntryForTesting();
    }
    // The pages go before the shared state and the backend they use. The posted deferred deletes
    // are run in between, so that no widget outlives them.
    void TearDown() override {
        delete window;
        window = nullptr;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetMarketingWorkspaceEntryForTesting();
        TurnkeyTest::TearDown();
    }
    // The window owns the screen from here on, and the returned pointer is valid until the window
    // is deleted. A second call replaces window without deleting it, so tests that show two
    // screens in turn delete the first window themselves.
    template <class Screen>
    Screen* show(Screen* screen, int width = 1280) {
        window = new QWidget;
        window->resize(width, 800);
        screen->setParent(window);
        screen->setGeometry(window->rect());
        window->show();
        QApplication::processEvents();
        return screen;
    }
    template <class T>
    T* sheetContent() {
        for (BottomSheet* sheet : window->findChildren<BottomSheet*>()) {
            // A closed sheet can still be a child of the window, so finished ones are passed over.
            // A null result therefore means that no open sheet has this content, which the tests
            // use to see that a sheet has closed.
            if (!sheet->isFinished()) {
                if (auto* content = qobject_cast<T*>(sheet->content())) return content;
            }
        }
        return nullptr;
    }
    QWidget* window = nullptr;
};

TEST_F(TurnkeyScreenTest, NetworkShowsSkeletonThenCardsAndTheGridFollowsTheWindowWidth) {
    // The pairs sit on both sides of the limits: 950 still has two columns and 951 has three, 600
    // has one and 601 has two.
    for (const auto& [width, columns] : std::vector<std::pair<int, int>>{{951, 3}, {950, 2}, {601, 2}, {600, 1}}) {
        EXPECT_EQ(DeployedNetworkScreen::gridShapeFor(width).columns, columns) << width;
    }
    // The first reply waits 150 ms, so the look taken at about 60 ms finds the skeleton. The
    // second one, an empty list, is for the reload at the end.
    service->routeSequence(
        "GET", "b2b/turnkey/network/",
        {FakeResponse::json(200, turnkeySuccess(Json::array({{{"id", "T/12?x"}, {"name", "Aden"}, {"subdomain", ""},
                                                               {"is_active", false}},
                                                              {{"id", 2}, {"name", "Amal"}, {"subdomain", "amal"}}})))
             .after(150),
         FakeResponse::json(200, turnkeySuccess(Json::array()))});
    auto* screen = show(new DeployedNetworkScreen, 1280);
    turnkeySettle(60);
    EXPECT_EQ(screen->body(), DeployedNetworkScreen::Body::skeleton);
    EXPECT_EQ(screen->findChild<NotificationBell*>(), nullptr) << "the bar holds only its refresh button";
    turnkeyWaitUntil([screen] { return screen->body() == DeployedNetworkScreen::Body::grid; });
    EXPECT_EQ(screen->columns(), 3);
    ASSERT_EQ(screen->cards().size(), 2);
    EXPECT_EQ(screen->cards()[0]->subtitleText(), "No Subdomain Configured");
    // Only the start is compared, the subdomain and its dot; what follows is left open.
    EXPECT_TRUE(screen->cards()[1]->subtitleText().startsWith("amal."));
    window->resize(700, 800);
    // The window has no layout, so the screen has to be resized along with it. At 700 the width
    // lies between the two limits and gives two columns.
    screen->resize(700, 800);
    QApplication::processEvents();
    EXPECT_EQ(screen->columns(), 2);

    // The reload is started on the shared controller, not by the page, and the page has to follow
    // it to its empty view.
    turnkey = turnkeyEntry();
    run(turnkey->loadNetwork());
    EXPECT_EQ(screen->body(), DeployedNetworkScreen::Body::empty);
}

TEST_F(TurnkeyScreenTest, ProxyShowsOnlyItsTenantWithTabsByTypeAndAFailedFirstLoadOffersRetry) {
    // One reply for each of the first loads: a failure, the tenant as a clinic, then the same
    // tenant as a hospital, which changes the tabs.
    service->routeSequence("GET", "b2b/turnkey/proxy/T%2F12%3Fx/dashboard/",
                           {FakeResponse::json(500, {{"detail", "Tenant offline"}}),
                            FakeResponse::json(200, turnkeyDashboard("T/12?x", "clinic")),
                            FakeResponse::json(200, turnkeyDashboard("T/12?x", "hospital"))});
    service->route("GET", "b2b/turnkey/proxy/other/dashboard/", FakeResponse::json(200, turnkeyDashboard("other", "hospital")));
    auto* screen = show(new TenantProxyScreen(QStringLiteral("T/12?x")));
    turnkeyWaitUntil([screen] { return screen->view() == TenantProxyScreen::View::failure; });
    ASSERT_EQ(screen->view(), TenantProxyScreen::View::failure);
    // Gives the page time to start again by itself. It has to stay on the failure until the retry
    // button is pressed.
    turnkeySettle(50);
    EXPECT_EQ(screen->view(), TenantProxyScreen::View::failure);

    QTest::mouseClick(screen->retryButton(), Qt::LeftButton);
    turnkeyWaitUntil([screen] { return screen->view() == TenantProxyScreen::View::tenant; });
    EXPECT_EQ(service->requests().front().path, "/api/b2b/turnkey/proxy/T%2F12%3Fx/dashboard/");
    EXPECT_EQ(screen->titleText(), "Proxy: Tenant T/12?x");
    // A clinic has departments and staff only; the wards tab comes with the hospital reply below.
    EXPECT_EQ(screen->tabs()->count(), 2);
    EXPECT_EQ(screen->rowsOf(TenantProxyScreen::departmentsTab)->rows()[0].tag, "CLINICAL");
    // The staff member of the fixture's dashboard is inactive, and this red is the avatar colour
    // expected for that.
    EXPECT_EQ(screen->rowsOf(TenantProxyScreen::staffTab)->rows()[0].avatarColor, QColor(0xD6, 0x3B, 0x3B));
    screen->showInfrastructureBuilder();
    auto* builder = sheetContent<TenantInfrastructureSheet>();
    ASSERT_TRUE(builder);
    EXPECT_EQ(builder->entries().size(), 2);
    BottomSheet::of(builder)->close();

    // The second tab is chosen before the reload to show that a changed set of tabs puts the
    // selection back on the first one.
    screen->tabs()->setCurrentIndex(1);
    turnkey = turnkeyEntry();
    run(turnkey->loadProxyDashboard(QStringLiteral("T/12?x")));
    EXPECT_EQ(screen->tabs()->count(), 3);
    EXPECT_EQ(screen->tabs()->currentIndex(), 0);
    // The subtitle takes the ward's capacity of 20 and the tag its 12 beds, two numbers that are
    // easy to mix up.
    const TenantProxyRow ward = screen->rowsOf(TenantProxyScreen::wardsTab)->rows().at(0);
    EXPECT_EQ(ward.subtitle, QStringLiteral("Floor: 2nd Floor • Capacity: 20"));
    EXPECT_EQ(ward.tag, "12 BEDS");

    // Another tenant's data, loaded through the shared state, is never shown under this one: the page keeps its way
    // back and loads its own tenant again.
    run(turnkey->loadProxyDashboard(QStringLiteral("other")));
    EXPECT_EQ(screen->view(), TenantProxyScreen::View::loading);
    EXPECT_TRUE(screen->loadingBar()->isVisible());
    turnkeyWaitUntil([screen] { return screen->view() == TenantProxyScreen::View::tenant; });
    EXPECT_EQ(screen->titleText(), "Proxy: Tenant T/12?x");
}

// The builder's entries read as list tiles: the icon at the leading side and the texts painted beside it, in
// both languages (the texts once took the filled button's white and vanished on the white sheet).
TEST_F(TurnkeyScreenTest, TheBuilderPaintsEachEntrysTextsBesideItsLeadingIcon) {
    service->route("GET", "b2b/turnkey/proxy/H/dashboard/", FakeResponse::json(200, turnkeyDashboard("H", "hospital")));
    auto* screen = show(new TenantProxyScreen(QStringLiteral("H")));
    turnkeyWaitUntil([screen] { return screen->view() == TenantProxyScreen::View::tenant; });
    // Pixels unlike the entry's background, at its leading 48 pixels (the icon) and past them (the texts).
    // The entry as it shows on the sheet (grabbed through the window, over what lies behind it).
    const auto ink = [this](QWidget* entry, bool rightToLeft) {
        const QImage image = window->grab(QRect(entry->mapTo(window, QPoint(0, 0)), entry->size())).toImage();
        // The pixel just inside the corner stands for the entry's background, so neither icon nor
        // text may reach there.
        const QColor background = image.pixelColor(1, 1);
        std::pair<int, int> found{0, 0};
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Lightness runs from 0 to 255. A pixel within 60 of the background is taken as
                // shading and not counted, so white text on a white sheet gives no count at all.
                if (std::abs(c.lightness() - background.lightness()) < 60) continue;
                // In Arabic the leading side is the right one: in an entry 400 pixels wide the
                // icon is looked for from x = 352 on, in English below x = 48.
                const bool leading = rightToLeft ? x >= image.width() - 48 : x < 48;
                ++(leading ? found.first : found.second);
            }
        }
        return found;
    };
    for (const char* code : {"en", "ar"}) {
        const QString language = QString::fromLatin1(code);
        SCOPED_TRACE(language.toStdString());
        switchLanguageForTests(language);
        screen->showInfrastructureBuilder();
        auto* builder = sheetContent<TenantInfrastructureSheet>();
        ASSERT_TRUE(builder);
        // The sheet has risen into place.
        turnkeyWaitUntil([builder] {
            // While the sheet still moves, an entry's position and its painted pixels would not be
            // those of the final picture. A sheet without an animation counts as risen.
            const auto* rise = BottomSheet::of(builder)->findChild<QVariantAnimation*>();
            return !rise || rise->state() != QAbstractAnimation::Running;
        });
        ASSERT_EQ(builder->entries().size(), 3);
        for (ListTile* entry : builder->entries()) {
            const auto [icon, texts] = ink(entry, language == QStringLiteral("ar"));
            EXPECT_GT(icon, 20) << entry->objectName().toStdString();
            EXPECT_GT(texts, 40) << entry->objectName().toStdString();
        }
        // The first line of the accessible name is translated, while the second is expected in
        // English in both languages.
        EXPECT_EQ(builder->entries()[0]->accessibleName(),
                  (language == QStringLiteral("en") ? QStringLiteral("Hire Personnel") : QStringLiteral("توظيف كادر جديد")) +
                      QStringLiteral("\nAdd doctors, nurses, or receptionists"));
        BottomSheet::of(builder)->close();
        // The sheet gets time to finish closing before the next language opens its own, so the
        // search for an open sheet finds the new one.
        turnkeySettle(50);
    }
    switchLanguageForTests(QStringLiteral("en"));
}

// A ward added on proxy A ends after the user went back and opened proxy B: A is not loaded again over B, whose
// page stays whole, and A's outcome is told once.
TEST_F(TurnkeyScreenTest, AWardEndingForAProxyLeftBehindLeavesTheOpenProxyItsOwn) {
    // The reply to the ward is held until the gate opens, so the test decides that it comes after
    // the change of pages.
    auto gate = std::make_shared<ReplyGate>();
    service->route("GET", "b2b/turnkey/proxy/A/dashboard/", FakeResponse::json(200, turnkeyDashboard("A", "hospital")));
    service->route("GET", "b2b/turnkey/proxy/B/dashboard/", FakeResponse::json(200, turnkeyDashboard("B", "clinic")));
    service->route("POST", "b2b/turnkey/proxy/A/ward/add/",
                   FakeResponse::json(201, turnkeySuccess(Json::object())).heldBy(gate));
    auto* proxyA = show(new TenantProxyScreen(QStringLiteral("A")));
    turnkeyWaitUntil([proxyA] { return proxyA->view() == TenantProxyScreen::View::tenant; });
    turnkey = turnkeyEntry();
    // The task is started here but waited for only after proxy B is open. Waiting for the request
    // first makes sure that the ward was really sent from A's time.
    auto ward = turnkey->addWard(QStringLiteral("A"), Json{{"name", "ICU"}});
    turnkeyWaitUntil([this] { return !service->requestsTo("POST", "b2b/turnkey/proxy/A/ward/add/").empty(); });

    // Only the page is deleted. The window stays, and proxy B takes the place of A in it, as after
    // going back and opening another tenant.
    delete proxyA;
    auto* proxyB = new TenantProxyScreen(QStringLiteral("B"));
    proxyB->setParent(window);
    proxyB->setGeometry(window->rect());
    proxyB->show();
    turnkeyWaitUntil([proxyB] { return proxyB->view() == TenantProxyScreen::View::tenant; });
    // Recording starts once B is shown, so the count below covers just the messages that follow
    // the ward's end.
    SnackBarRecorder shown(window);
    gate->open();
    run(std::move(ward));
    turnkeySettle(50);
    // The one request is A's first load; a reload after the ward was added would make it two.
    EXPECT_EQ(service->requestsTo("GET", "b2b/turnkey/proxy/A/dashboard/").size(), 1u);
    EXPECT_EQ(proxyB->view(), TenantProxyScreen::View::tenant);
    EXPECT_EQ(proxyB->titleText(), "Proxy: Tenant B");
    EXPECT_EQ(shown.shown().size(), 1u) << shown.texts().join(" | ").toStdString();
}

// The deployed network under a real router: a failed load of a proxy the user has just left is nobody's news;
// a failed reload of the network after a deployment is told once, while the deployment's form is still on top;
// its own refresh failing is told as its own.
TEST_F(TurnkeyScreenTest, TheNetworkTellsItsReloadsFailuresOnceAndLeavesAProxyLeftBehindAlone) {
    const Json network = turnkeySuccess(Json::array({{{"id", "A"}, {"name", "Aden"}, {"subdomain", "aden"}}}));
    service->route("GET", "b2b/turnkey/network/", FakeResponse::json(200, network));
    // Holds the failing proxy reply until its page has been left.
    auto proxyGate = std::make_shared<ReplyGate>();
    service->route("GET", "b2b/turnkey/proxy/A/dashboard/",
                   FakeResponse::json(500, {{"detail", "Tenant A offline"}}).heldBy(proxyGate));
    RouteTable table;
    table.add(QStringLiteral("/b2b/network"), RouteFrame::window, [](const RouteArgs&) { return new DeployedNetworkScreen; });
    table.add(QStringLiteral("/b2b/proxy/:clinicId"), RouteFrame::window,
              [](const RouteArgs& a) { return new TenantProxyScreen(a.param(QStringLiteral("clinicId"))); });
    table.add(QStringLiteral("/b2b/deploy/:type"), RouteFrame::window,
              [](const RouteArgs& a) { return new TenantDeployScreen(a.param(QStringLiteral("type"))); });
    AppRouter router(table, QStringLiteral("/b2b/network"));
    router.view()->resize(1280, 860);
    router.view()->show();
    // This page stays on the stack beneath the ones pushed later, so the pointer is still good
    // when the test comes back to it.
    auto* screen = qobject_cast<DeployedNetworkScreen*>(router.currentPage());
    ASSERT_NE(screen, nullptr);
    turnkeyWaitUntil([screen] { return screen->body() == DeployedNetworkScreen::Body::grid; });
    SnackBarRecorder shown(router.view());

    router.push(QStringLiteral("/b2b/proxy/A"));
    // The request has to be on its way before the page is popped; otherwise there would be no late
    // failure to test.
    turnkeyWaitUntil([this] { return !service->requestsTo("GET", "b2b/turnkey/proxy/A/dashboard/").empty(); });
    router.pop();
    // The page that went is deleted at the next turn of the loop, as the app's loop does before any reply.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    turnkeySettle(30);
    proxyGate->open();
    // Loading ends in the shared state even though the page that asked for it is gone, and that
    // marks the failure as handled.
    turnkeyWaitUntil([] { return !turnkeyEntry()->state().isLoading; });
    turnkeySettle(50);
    EXPECT_TRUE(shown.shown().empty()) << shown.texts().join(" | ").toStdString();

    // A deployment whose network reload fails, the form and its dialog still on top.
    service->route("POST", "b2b/turnkey/deploy/solo-clinic/",
                   FakeResponse::json(201, turnkeySuccess({{"credentials", {{"name", "Dr. Amal"}, {"username", "777"},
                                                                           {"password", "pw9"}}}})));
    // From here on the network route answers with a failure, while the deployment itself still
    // succeeds. The reload that follows the deployment is what fails.
    service->route("GET", "b2b/turnkey/network/", FakeResponse::json(500, {{"detail", "Network list down"}}));
    router.push(QStringLiteral("/b2b/deploy/clinic"));
    auto* form = qobject_cast<TenantDeployScreen*>(router.currentPage());
    ASSERT_NE(form, nullptr);
    form->line(QStringLiteral("BrandName"))->setText(QStringLiteral("Al-Noor"));
    form->line(QStringLiteral("OfficialPhone"))->setText(QStringLiteral("777"));
    form->line(QStringLiteral("DoctorFirstName"))->setText(QStringLiteral("Amal"));
    form->line(QStringLiteral("DoctorLastName"))->setText(QStringLiteral("Saleh"));
    QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    // The dialog with the credentials has to come up although the reload behind it fails.
    turnkeyWaitUntil([form] { return form->successDialog() != nullptr; });
    turnkeyWaitUntil([] { return !turnkeyEntry()->state().isLoading; });
    turnkeySettle(50);
    ASSERT_EQ(shown.shown().size(), 1u) << shown.texts().join(" | ").toStdString();
    EXPECT_EQ(shown.shown()[0].kind, SnackBar::Kind::error);
    EXPECT_TRUE(shown.shown()[0].text.contains(QStringLiteral("Network list down"))) << shown.texts()[0].toStdString();
    QTest::mouseClick(form->successDialog()->closeButton(), Qt::LeftButton);
    // Closing the dialog also takes the form off the stack, which leaves the network page as the
    // single location.
    turnkeyWaitUntil([&router] { return router.locations().size() == 1; });
    turnkeySettle(50);

    // On top again, the network's own refresh failing is its own failure.
    while (SnackBar* bar = SnackBar::current(router.view())) bar->dismiss();
    // The bars were dismissed until none was current. The recorder keeps the one it has already
    // noted, so the failure of the refresh has to be number two.
    turnkeySettle(20);
    auto* refresh = screen->findChild<QToolButton*>(QStringLiteral("refreshButton"));
    ASSERT_NE(refresh, nullptr);
    refresh->click();
    turnkeyWaitUntil([] { return !turnkeyEntry()->state().isLoading; });
    turnkeySettle(50);
    ASSERT_EQ(shown.shown().size(), 2u) << shown.texts().join(" | ").toStdString();
    EXPECT_TRUE(shown.shown()[1].text.contains(QStringLiteral("Network list down")));
}

// Other loads fail while the page's own one runs (an older proxy load, the network list): neither is this tenant's
// failure, so the page keeps waiting for its own reply and then shows the tenant.
TEST_F(TurnkeyScreenTest, ProxyTakesNoOtherLoadsFailureAsItsOwn) {
    service->route("GET", "b2b/turnkey/proxy/A/dashboard/", FakeResponse::json(500, {{"detail", "Tenant A offline"}}).after(150));
    service->route("GET", "b2b/turnkey/network/", FakeResponse::json(500, {{"detail", "Network list down"}}));
    // B's own request is never answered, so its page has no reason to leave the loading view. A
    // change seen here can only come from the other two loads.
    service->route("GET", "b2b/turnkey/proxy/B/dashboard/", FakeResponse::never());
    turnkey = turnkeyEntry();
    // Started before the page is shown and waited for later, so that its failure arrives while B
    // is loading.
    auto older = turnkey->loadProxyDashboard(QStringLiteral("A"));
    auto* screen = show(new TenantProxyScreen(QStringLiteral("B")));
    turnkeyWaitUntil([&] { return !service->requestsTo("GET", "b2b/turnkey/proxy/B/dashboard/").empty(); });
    std::vector<TenantProxyScreen::View> views;
    QObject watcher;
    // The view is noted at each state change, because a failure shown for a moment and then
    // replaced would not be seen in the final view. The watcher is declared after the list it
    // fills, so it is destroyed first and its connection ends with it.
    QObject::connect(turnkey.get(), &TurnkeyController::stateChanged, &watcher, [&] { views.push_back(screen->view()); });
    run(std::move(older));
    run(turnkey->loadNetwork());
    turnkeySettle(50);
    EXPECT_EQ(screen->view(), TenantProxyScreen::View::loading);
    for (TenantProxyScreen::View view : views) EXPECT_NE(view, TenantProxyScreen::View::failure);
}

TEST_F(TurnkeyScreenTest, ProxySheetsSendTheirBodiesOnlyWhenFilledAndAHireShowsItsLoginOnce) {
    // Two departments, 40 and 41, so the sheets have a real choice; the sent bodies carry 40, the
    // first.
    Json dashboard = turnkeyDashboard("7", "hospital", 2);
    service->route("GET", "b2b/turnkey/proxy/7/dashboard/", FakeResponse::json(200, dashboard));
    for (const char* path : {"b2b/turnkey/proxy/7/ward/add/", "b2b/turnkey/proxy/7/department/add/"}) {
        service->route("POST", path, FakeResponse::json(201, turnkeySuccess(Json::object())));
    }
    service->route("POST", "b2b/turnkey/proxy/7/staff/hire/",
                   FakeResponse::json(201, turnkeySuccess({{"credentials", {{"name", "Nora"}, {"username", "771"},
                                                                            {"password", "s3cret"}}}})));
    auto* screen = show(new TenantProxyScreen(QStringLiteral("7")));
    turnkeyWaitUntil([screen] { return screen->view() == TenantProxyScreen::View::tenant; });

    FacilityWardSheet* ward = screen->showWardSheet();
    ASSERT_TRUE(ward->departmentChoice());
    // With the name still empty the sheet refuses and stays open.
    QTest::mouseClick(ward->submitButton(), Qt::LeftButton);
    EXPECT_TRUE(sheetContent<FacilityWardSheet>());
    // Two blanks pass the check, which looks at the text as typed, and are trimmed to an empty
    // name in the body.
    ward->nameEdit()->setText("  ");
    ward->findChild<QLineEdit*>("WardPrefix")->setText(" icu ");
    QTest::mouseClick(ward->submitButton(), Qt::LeftButton);
    EXPECT_FALSE(sheetContent<FacilityWardSheet>());
    turnkeyWaitUntil([this] { return !service->requestsTo("POST", "b2b/turnkey/proxy/7/ward/add/").empty(); });
    const Json wardSent = service->requestsTo("POST", "b2b/turnkey/proxy/7/ward/add/").at(0).json();
    // The whole body is compared, so an extra key would fail too, and ordered_json also compares
    // the order of the keys. Capacity 10 and bed count 5 are sent as the sheet offers them.
    EXPECT_EQ(wardSent, Json::parse(R"({"name": "", "ward_type": "general_medical", "floor": "1st Floor",
        "daily_rate": 0.0, "gender_restriction": "unisex", "total_capacity": 10, "bed_count": 5, "bed_prefix": "ICU",
        "department_id": 40})"));

    FacilityDepartmentSheet* department = screen->showDepartmentSheet();
    department->nameEdit()->setText("Cardiology");
    // The name alone is not enough; the department is sent only once a code is there, trimmed and
    // in capitals.
    QTest::mouseClick(department->submitButton(), Qt::LeftButton);
    EXPECT_TRUE(sheetContent<FacilityDepartmentSheet>());
    department->codeEdit()->setText(" card ");
    department->clinicalSwitch()->setChecked(false);
    QTest::mouseClick(department->submitButton(), Qt::LeftButton);
    turnkeyWaitUntil([this] { return !service->requestsTo("POST", "b2b/turnkey/proxy/7/department/add/").empty(); });
    EXPECT_EQ(service->requestsTo("POST", "b2b/turnkey/proxy/7/department/add/").at(0).json(),
              Json::parse(R"({"name": "Cardiology", "code": "CARD", "is_clinical": false})"));

    FacilityHireSheet* hire = screen->showHireStaffSheet();
    // The sheet gets its size when the events run, so this comes before its height is measured.
    QApplication::processEvents();
    // The hire sheet, with its drag handle, takes 85 % of the window: neither all of it nor just its fields.
    EXPECT_GT(hire->height(), window->height() * 0.8);
    // In the 800 pixel window the height has to be above 640 and at most 680.
    EXPECT_LE(hire->height(), window->height() * 0.85);
    EXPECT_FALSE(hire->showsSpecialization());
    // The role is looked up by its stored key, since the visible text depends on the language.
    hire->roleChoice()->setCurrentIndex(hire->roleChoice()->findData("doctor"));
    EXPECT_TRUE(hire->showsSpecialization());
    EXPECT_EQ(hire->input().specialization, "general_surgery");
    // Going back from doctor hides the specialization again, and the body below has to carry null
    // although a value had been chosen in between.
    hire->roleChoice()->setCurrentIndex(hire->roleChoice()->findData("nurse"));
    EXPECT_FALSE(hire->showsSpecialization());
    hire->firstNameEdit()->setText("Nora");
    // First name and phone are both needed, while the password may stay empty and is then sent as
    // an empty text.
    QTest::mouseClick(hire->submitButton(), Qt::LeftButton);
    EXPECT_TRUE(sheetContent<FacilityHireSheet>());
    hire->phoneEdit()->setText("771 ");
    QTest::mouseClick(hire->submitButton(), Qt::LeftButton);
    turnkeyWaitUntil([this] { return window->findChild<TenantStaffCredentialsDialog*>() != nullptr; });
    const Json hireSent = service->requestsTo("POST", "b2b/turnkey/proxy/7/staff/hire/").at(0).json();
    EXPECT_EQ(hireSent["phone_number"], "771");
    EXPECT_EQ(hireSent["password"], "");
    EXPECT_EQ(hireSent["role"], "nurse");
    EXPECT_TRUE(hireSent["specialization"].is_null());
    EXPECT_EQ(hireSent["department_id"], 40);

    auto* dialog = window->findChild<TenantStaffCredentialsDialog*>();
    EXPECT_EQ(window->findChildren<TenantStaffCredentialsDialog*>().size(), 1);
    // Waits for the controller to come to rest before closing, so the state read next is not that
    // of a load still under way.
    turnkeyWaitUntil([] { return !turnkeyEntry()->state().isLoading; });
    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(turnkeyEntry()->state().newCredentials);
    // Only the last two lines of the shared text are pinned, the login and the password.
    EXPECT_TRUE(TenantStaffCredentialsDialog::shareMessage({"Nora", "", "771", "pw"})
                    .endsWith(QStringLiteral("المستخدم: 771\nالمرور: pw")));
}

TEST_F(TurnkeyScreenTest, WithoutDepartmentsNoChoiceIsOfferedAndTheBodiesCarryNone) {
    // The hospital has its ward but no departments, so the ward sheet has to work without one to
    // choose.
    service->route("GET", "b2b/turnkey/proxy/7/dashboard/", FakeResponse::json(200, turnkeyDashboard("7", "hospital", 0)));
    auto* screen = show(new TenantProxyScreen(QStringLiteral("7")));
    turnkeyWaitUntil([screen] { return screen->view() == TenantProxyScreen::View::tenant; });
    EXPECT_TRUE(screen->showsEmpty(TenantProxyScreen::departmentsTab));
    FacilityWardSheet* ward = screen->showWardSheet();
    EXPECT_FALSE(ward->departmentChoice());
    EXPECT_TRUE(wardBody(ward->input())["department_id"].is_null());
    // The first sheet is closed before the second opens, as a user would do it.
    BottomSheet::of(ward)->close();
    FacilityHireSheet* hire = screen->showHireStaffSheet();
    EXPECT_FALSE(hire->departmentChoice());
    EXPECT_TRUE(staffHireBody(hire->input())["department_id"].is_null());
}

// Puts one lead into the shared marketing state, where the conversion page finds it by its id. The
// slash in that id has to be encoded in the request path.
class TenantConversionTest : public TurnkeyScreenTest {
protected:
    void SetUp() override {
        TurnkeyScreenTest::SetUp();
        service->route("GET", "marketing/leads/",
                       FakeResponse::json(200, Json::array({{{"id", "L/9"}, {"facility_name", "Al-Amal Hospital"}}})));
        // The load is waited for here, so the lead is there before a test builds its page.
        run(marketingWorkspaceEntry()->loadLeads());
    }
};

TEST_F(TenantConversionTest, AMissingLeadShowsTheUnavailablePageAndAnEmptyPhoneSendsNothing) {
    auto* missing = show(new TenantConversionScreen(QStringLiteral("nobody")));
    EXPECT_TRUE(missing->showsUnavailable());
    // The next call of show would overwrite the pointer, so the first window is deleted here.
    delete window;
    window = nullptr;

    auto* screen = show(new TenantConversionScreen(QStringLiteral("L/9")));
    ASSERT_FALSE(screen->showsUnavailable());
    // Forgets the request that loaded the leads in SetUp; the empty list below then speaks for the
    // submit alone.
    service->clearRequests();
    run(screen->submit());
    EXPECT_EQ(screen->phoneField()->error(), "Required");
    EXPECT_TRUE(service->requests().empty());
}

TEST_F(TenantConversionTest, ConversionRepliesDecideBetweenDialogLeavingAndTheFailureText) {
    // The first attempt is refused and the second succeeds, so one page goes through both endings.
    service->routeSequence("POST", "marketing/leads/L%2F9/convert_to_node/",
                           {FakeResponse::json(400, {{"message", "Subdomain taken"}}),
                            FakeResponse::json(201, {{"message", "Live"},
                                                     {"credentials", {{"username", "amal_admin"}, {"password", "Xy7"}}}})});
    auto* screen = show(new TenantConversionScreen(QStringLiteral("L/9")));
    // Three blanks count as a phone number and are sent untrimmed, while a really empty field is
    // refused before anything is sent. This differs from the hire sheet, whose body trims the
    // phone.
    screen->phoneEdit()->setText("   ");
    run(screen->submit());
    const RecordedRequest sent = service->requestsTo("POST", "marketing/leads/L%2F9/convert_to_node/").at(0);
    EXPECT_EQ(sent.json(), Json::parse(R"({"phone_number": "   ", "email": "", "subdomain": ""})"));
    ASSERT_TRUE(SnackBar::current(window));
    // The failure text is put together from the status and the message of the reply.
    EXPECT_EQ(SnackBar::current(window)->text(), "[HTTP 400] Subdomain taken");
    EXPECT_EQ(SnackBar::current(window)->kind(), SnackBar::Kind::error);
    // A refusal leaves the typed text in place, so the same form can be submitted again.
    EXPECT_EQ(screen->phoneEdit()->text(), "   ");

    run(screen->submit());
    OneTimeDialog* dialog = screen->credentialsDialog();
    ASSERT_TRUE(dialog);
    // Copying is also a way of closing: it clears the credentials from the shared state and ends
    // the dialog, which the checks below confirm.
    run(screen->copyCredentials(*marketingWorkspaceEntry()->state().provisionedCredentials));
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("Welcome to Vantora! 🚀\nLogin: amal_admin\nPassword: Xy7"));
    // Takes the newest bar, since the one from the refused attempt may still be showing.
    EXPECT_EQ(latestSnackBar(window)->text(), "Copied!");
    EXPECT_FALSE(marketingWorkspaceEntry()->state().provisionedCredentials);
    EXPECT_TRUE(dialog->isClosed());
}

// Any close of the one-time dialog ends the conversion: Esc too takes the page off the stack, so the form never
// comes back to convert the same lead again. The dialog shows the login and password as they came.
TEST_F(TenantConversionTest, EscOnTheProvisionedDialogEndsTheConversionAndThePasswordShowsAsItCame) {
    // The password has a double blank, a tab and a tag. Shown as rich text, the blanks would
    // collapse and the tag would turn into bold type, and the user would copy down something else.
    service->route("POST", "marketing/leads/L%2F9/convert_to_node/",
                   FakeResponse::json(201, {{"message", "Live"},
                                            {"credentials", {{"username", "amal_admin"}, {"password", "ab  cd\t<b>e</b>"}}}}));
    RouteTable table;
    // A plain start page gives the router somewhere to return to when the conversion is taken off.
    table.add(QStringLiteral("/start"), RouteFrame::window, [](const RouteArgs&) { return new QLabel("start"); });
    table.add(QStringLiteral("/convert"), RouteFrame::window,
              [](const RouteArgs&) { return new TenantConversionScreen(QStringLiteral("L/9")); });
    AppRouter router(table, QStringLiteral("/start"));
    router.view()->resize(1280, 800);
    router.view()->show();
    router.push(QStringLiteral("/convert"));
    turnkeyWaitUntil([&] { return qobject_cast<TenantConversionScreen*>(router.currentPage()) != nullptr; });
    auto* screen = qobject_cast<TenantConversionScreen*>(router.currentPage());
    screen->phoneEdit()->setText("771");
    run(screen->submit());
    OneTimeDialog* dialog = screen->credentialsDialog();
    ASSERT_TRUE(dialog);
    // Login and password sit in one label. The line separator characters are turned into newlines
    // first, so the text splits into its two lines.
    EXPECT_EQ(shownLabelText(dialog->findChild<QLabel*>("ProvisionedLogin")).replace(QChar::LineSeparator, '\n').split('\n'),
              (QStringList{"Login: amal_admin", "Password: ab  cd\t<b>e</b>"}));
    QTest::keyClick(dialog, Qt::Key_Escape);
    // The page leaves after the key press has been handled, so the location is waited for and then
    // checked.
    turnkeyWaitUntil([&] { return router.location() == QLatin1String("/start"); });
    EXPECT_EQ(router.location(), QStringLiteral("/start"));
    EXPECT_FALSE(marketingWorkspaceEntry()->state().provisionedCredentials);
    EXPECT_EQ(service->requestsTo("POST", "marketing/leads/L%2F9/convert_to_node/").size(), 1u);
}

TEST_F(TurnkeyScreenTest, TheStaffDialogShowsThePasswordAsItCame) {
    // The dialog needs no page, only a parent. The window is stored in the fixture so that
    // TearDown deletes it.
    window = new QWidget;
    window->resize(1280, 800);
    window->show();
    auto* dialog = TenantStaffCredentialsDialog::show(window, {"Nora", "", "771", "ab  cd\t<b>e</b>"});
    EXPECT_EQ(shownLabelText(dialog->findChild<QLabel*>("StaffCredentialsPassword")),
              QStringLiteral("Password: ab  cd\t<b>e</b>"));
    dialog->runClose();
}

TEST_F(TenantConversionTest, TheDeployButtonRestsWhileAnyWorkspaceLoadRuns) {
    auto* screen = show(new TenantConversionScreen(QStringLiteral("L/9")));
    EXPECT_TRUE(screen->deployButton()->isEnabled());
    // Replaces the quick route of SetUp with one that takes 200 ms, so the look after 30 ms falls
    // within the load.
    service->route("GET", "marketing/leads/",
                   FakeResponse::json(200, Json::array({{{"id", "L/9"}, {"facility_name", "Al-Amal Hospital"}}})).after(200));
    // The page did not start this load. The button has to rest all the same, because it follows
    // the loading flag of the whole workspace.
    auto reload = marketingWorkspaceEntry()->loadLeads();
    turnkeySettle(30);
    EXPECT_FALSE(screen->deployButton()->isEnabled());
    EXPECT_TRUE(screen->pulse()->isVisible());
    run(std::move(reload));
    EXPECT_TRUE(screen->deployButton()->isEnabled());
    EXPECT_FALSE(screen->pulse()->isVisible());
}

TEST_F(TurnkeyScreenTest, TheProxyStaysUntilTheLastOfOverlappingHiresHasShownItsPassword) {
    service->route("GET", "b2b/turnkey/proxy/7/dashboard/", FakeResponse::json(200, turnkeyDashboard("7", "hospital")));
    // The first hire ends after 50 ms and the second after 600 ms. That leaves a wide gap in which
    // one is done and the other still runs.
    service->routeSequence(
        "POST", "b2b/turnkey/proxy/7/staff/hire/",
        {FakeResponse::json(201, turnkeySuccess({{"credentials", {{"username", "771"}, {"password", "first"}}}}))
             .after(50),
         FakeResponse::json(201, turnkeySuccess({{"credentials", {{"username", "772"}, {"password", "second"}}}}))
             .after(600)});
    auto* screen = show(new TenantProxyScreen(QStringLiteral("7")));
    turnkeyWaitUntil([screen] { return screen->view() == TenantProxyScreen::View::tenant; });
    // The second sheet is opened and sent while the first hire is still under way, so the page has
    // to count its hires and not just note that one runs.
    for (const char* phone : {"771", "772"}) {
        FacilityHireSheet* hire = screen->showHireStaffSheet();
        hire->firstNameEdit()->setText("Nora");
        hire->phoneEdit()->setText(phone);
        QTest::mouseClick(hire->submitButton(), Qt::LeftButton);
    }
    // With hires running and no password shown yet, leaving would lose both passwords.
    EXPECT_FALSE(LeaveGuard::pageMayLeave(screen));
    // Waits for the dialog that holds the first password, found by its text because dialogs may
    // overlap.
    turnkeyWaitUntil([this] {
        for (auto* dialog : window->findChildren<TenantStaffCredentialsDialog*>())
            if (dialog->findChild<QLabel*>("StaffCredentialsPassword")->text().contains("first")) return true;
        return false;
    });
    EXPECT_FALSE(LeaveGuard::pageMayLeave(screen)) << "the second hire still runs after the first has ended";
    EXPECT_TRUE(screen->isHiring());
    turnkeyWaitUntil([screen] { return !screen->isHiring(); });
    // Both dialogs may be open by now, so all of them are searched for the second password.
    bool secondShown = false;
    for (auto* dialog : window->findChildren<TenantStaffCredentialsDialog*>())
        secondShown |= dialog->findChild<QLabel*>("StaffCredentialsPassword")->text().contains("second");
    EXPECT_TRUE(secondShown);
    EXPECT_FALSE(LeaveGuard::pageMayLeave(screen)) << "a password stays until its dialog has been closed";
    // Dialogs that are already closed may still be children of the window and must not be clicked
    // again.
    for (auto* dialog : window->findChildren<TenantStaffCredentialsDialog*>())
        if (!dialog->isClosed()) QTest::mouseClick(dialog->findChild<QPushButton*>("StaffCredentialsClose"), Qt::LeftButton);
    // Destroys the closed dialogs now, so that none is left over when the guard is asked for the
    // last time.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(LeaveGuard::pageMayLeave(screen));
}

TEST_F(TenantConversionTest, AConfirmedConversionWithCredentialsOfAnotherShapeSaysNoPasswordCameBack) {
    // Both replies confirm the conversion but carry credentials that are not an object, and in the
    // first the message is not a text either. Neither may turn a completed conversion into an
    // error.
    const struct {
        const char* name;
        Json reply;
    } cases[] = {
        {"credentials a text, message a number", {{"message", 5}, {"credentials", "by SMS"}}},
        {"credentials a list", {{"message", "Live"}, {"credentials", Json::array({"a"})}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass sets the route anew, so the reply is that of the current case.
        service->route("POST", "marketing/leads/L%2F9/convert_to_node/", FakeResponse::json(200, c.reply));
        auto* screen = show(new TenantConversionScreen(QStringLiteral("L/9")));
        screen->phoneEdit()->setText("771");
        run(screen->submit());
        OneTimeDialog* dialog = screen->credentialsDialog();
        ASSERT_TRUE(dialog) << "a success, shown as one; no invitation to convert again";
        auto* none = dialog->findChild<QLabel*>("ProvisionedNoPassword");
        ASSERT_TRUE(none);
        EXPECT_EQ(none->text(), QStringLiteral("The server returned no password for this account."));
        // No bar at all is fine; if one shows, it must not be an error.
        SnackBar* bar = SnackBar::current(window);
        EXPECT_TRUE(!bar || bar->kind() != SnackBar::Kind::error);
        // The dialog is closed through its own path before the window goes, and the deferred
        // deletes are run, so the next case starts with a fresh page.
        dialog->runClose();
        delete window;
        window = nullptr;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
