/*
 * Runs the real supervisor matrix screen in a real router against the fake service, and checks
 * what its tabs show, what they open and what they send. The fixture registers the replies, opens
 * the screen, takes hold of the controllers the screen works with and waits until their first
 * loads are over, so a case starts from a filled screen. Actions then go in through mouse clicks,
 * accessibility presses or direct calls, and the results are read from widgets, the router's
 * location and the requests the service received. Since sending is asynchronous, cases wait for a
 * condition where there is one and for a fixed time where they must show that nothing more
 * happens.
 */
#include "features/distribution/ui/adjust_cut_dialog.h"
#include "features/distribution/ui/credentials_dialog.h"
#include "features/distribution/ui/downline_agent_filter.h"
#include "features/distribution/ui/matrix_analytics_tab.h"
#include "features/distribution/ui/matrix_downline_tab.h"
#include "features/distribution/ui/matrix_network_tab.h"
#include "features/distribution/ui/matrix_overwatch_tab.h"
#include "features/distribution/ui/matrix_tiles.h"
#include "features/distribution/ui/supervisor_matrix_screen.h"
#include "shell/home/shell_sheets.h"
#include "shell/router/app_router.h"
#include "shell/ui/responsive_grid.h"
#include "shell/ui/snack_bar.h"
#include "tests/features/distribution/distribution_fixture.h"
#include "tests/support/ui/data_text_probe.h"
#include "tests/support/ui/snack_bar_recorder.h"

#include "features/distribution/ui/downline_agent_model.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

// The gaps in this reply are deliberate inputs to the cases. The profit is a grouped text, which
// does not count as a number; there is no figure for a fourth KPI tile; the second zone has no
// name in either language; and the partners are one pharmacy and two diagnostic centers, a
// laboratory and a radiology center.
Json matrixReply() {
    return successWith({{"kpis", {{"total_override_profit_yer", "12,500"}, {"total_network_revenue_yer", 880000},
                                  {"total_clinics_hospitals", 14}}},
                        {"geography", Json::array({{{"governorate__name_en", "Aden"}, {"governorate__name_ar", "عدن"},
                                                    {"clinic_count", 6}},
                                                   {{"clinic_count", 3}}})},
                        {"specialty_matrix", Json::array({{{"specialization", "cardiology"}, {"specialty_display", "Cardiology"},
                                                           {"count", 8}},
                                                          {{"specialization", "other"}, {"specialty_display", "Other"},
                                                           {"count", 2}}})},
                        {"partners", Json::array({{{"id", 1}, {"partner_type", "pharmacy"}},
                                                  {{"id", 2}, {"partner_type", "laboratory"}},
                                                  {{"id", 3}, {"partner_type", "radiology"}}})}});
}

// Three generations in one line, 1 over 2 over 4, so a case can reach the root, a child and a
// grandchild. Flattened, they fill rows 0, 1 and 2 of the agent list.
Json matrixTree() {
    return successWith({{"id", 1}, {"name", "Root Supervisor"}, {"phone", "700"}, {"cut_percentage", 40},
                        {"children", Json::array({{{"id", 2}, {"name", "Amal"}, {"phone", "711"},
                                                   {"children", Json::array({{{"id", 4}, {"name", "Basim"}, {"phone", "733"}}})}}})}});
}

class MatrixScreenTest : public DistributionTest {
protected:
    // The order matters: the base starts the service, the replies are registered on it, and the
    // router comes last because opening its first page sets off the loads that need those replies.
    void SetUp() override {
        DistributionTest::SetUp();
        service->route("GET", "partners/supervisor/matrix/", FakeResponse::json(200, matrixReply()));
        service->route("GET", "partners/franchise/endless-tree/", FakeResponse::json(200, matrixTree()));
        // The dashboard's usual clinic is replaced by one whose id contains a slash, so that
        // opening it shows whether the id is encoded in the location.
        Json dash = dashboardReply(4500);
        dash["data"]["clinics_data"] = Json::array({{{"id", "a/b"}, {"name", "Shifa Hospital"}, {"facility_type", "hospital"},
                                                     {"subdomain", "shifa"}, {"is_active", true}}});
        service->route("GET", "partners/distributor/dashboard/", FakeResponse::json(200, dash));
        RouteTable table;
        table.add(QStringLiteral("/supervisor/matrix"), RouteFrame::window,
                  [](const RouteArgs&) { return new SupervisorMatrixScreen; });
        // An empty page is enough here: the route must exist for the location to change, and the
        // case reads just the location.
        table.add(QStringLiteral("/b2b/proxy/:clinicId"), RouteFrame::window, [](const RouteArgs&) { return new QWidget; });
        router = std::make_unique<AppRouter>(std::move(table), QStringLiteral("/supervisor/matrix"));
        router->view()->resize(1280, 900);
        router->view()->show();
        screen = qobject_cast<SupervisorMatrixScreen*>(router->currentPage());
        // These are the current controllers the screen works with, not new ones from the entries,
        // so a case sees and drives the same state as the screen.
        distributor = currentDistributorController();
        franchise = currentFranchiseController();
        watch();
        // Both the data and the end of loading are awaited. Without the data a state that has not
        // begun to load could pass, and without the flags a case could start with a load still
        // running and mistake its result for its own.
        waitUntil([&] {
            return franchise->state().matrix && franchise->state().tree && !distributor->state().clinics.isEmpty() &&
                   !franchise->state().isLoading && !distributor->state().isLoading;
        });
    }
    // The router goes first and takes the page with it, while the controllers and the service
    // still exist. The base then drops the controllers and stops the service. The screen pointer
    // must not be used after this.
    void TearDown() override {
        router.reset();
        DistributionTest::TearDown();
    }

    std::unique_ptr<AppRouter> router;
    // Not owned here: it points at the router's current page and lives as long as that page does.
    SupervisorMatrixScreen* screen = nullptr;
};

TEST_F(MatrixScreenTest, OverwatchShowsTheKpisAndTheirColumnsFollowTheWidth) {
    EXPECT_FALSE(screen->showsSpinner());
    MatrixOverwatchTab* tab = screen->overwatchTab();
    EXPECT_EQ(tab->kpiTile(0)->value(), QStringLiteral("0 YER")) << "a grouped text is no number";
    EXPECT_EQ(tab->kpiTile(1)->value(), QStringLiteral("880,000 YER"));
    EXPECT_EQ(tab->kpiTile(2)->value(), QStringLiteral("14"));
    EXPECT_EQ(tab->kpiTile(3)->value(), QStringLiteral("0"));
    EXPECT_TRUE(tab->balanceText()->text().contains(QStringLiteral("4,500 YER")));
    // The limit itself belongs to the narrow layout: 901 gives four columns and 900 still gives
    // two.
    EXPECT_EQ(tab->kpiGrid()->columnsFor(901), 4);
    EXPECT_EQ(tab->kpiGrid()->columnsFor(900), 2);
}

TEST_F(MatrixScreenTest, AnalyticsCountsSectorsAndOpensDrilldownsByTheRowsOwnKeys) {
    std::vector<std::pair<QString, QString>> opened;
    // The openers are replaced by recorders, so a click opens no sheet and the case sees just the
    // arguments it would have been opened with.
    setAudienceDrilldownOpener([&](QWidget*, const AudienceDrilldownArgs& a) { opened.emplace_back(a.sectorKey, a.title); });
    setSpecialtyDrilldownOpener([&](QWidget*, const SpecialtyDrilldownArgs& a) { opened.emplace_back(a.specialtyKey, a.title); });
    setGeographyDrilldownOpener([&](QWidget*, const GeographyDrilldownArgs& a) { opened.emplace_back(a.geographyKey, a.title); });
    MatrixAnalyticsTab* tab = screen->analyticsTab();
    // The tab must be the shown one and have had time to lay itself out before the mouse clicks
    // aim at its tiles and rows.
    screen->selectTab(SupervisorMatrixScreen::analytics);
    settle(30);
    EXPECT_EQ(tab->sectorTile(1)->value(), QStringLiteral("1"));
    // The laboratory and the radiology center are counted together in this tile, which gives 2,
    // while the tile before it counts the single pharmacy.
    EXPECT_EQ(tab->sectorTile(2)->value(), QStringLiteral("2"));
    QTest::mouseClick(tab->sectorTile(2), Qt::LeftButton);
    const QList<QWidget*> specialties = tab->specialtyRows();
    ASSERT_EQ(specialties.size(), 2);
    // The bar measures against the largest count, not the sum: 2 of 8 is 0.25, where 2 of 10 would
    // be 0.2.
    EXPECT_DOUBLE_EQ(specialties[1]->property("fill").toDouble(), 0.25);
    QTest::mouseClick(specialties[1], Qt::LeftButton);
    const QList<QWidget*> zones = tab->geographyRows();
    ASSERT_EQ(zones.size(), 2);
    QTest::mouseClick(zones[1], Qt::LeftButton);
    EXPECT_EQ(opened, (std::vector<std::pair<QString, QString>>{{"wholesalers", "All Diagnostic Centers"},
                                                                {"other", "General Practice & Surgery"},
                                                                {"Unknown", "Capital HQ / Main Center"}}));
    // The recorders hold a reference to a local list, so they are taken out again before that list
    // ends with the case.
    setAudienceDrilldownOpener({});
    setSpecialtyDrilldownOpener({});
    setGeographyDrilldownOpener({});
}

TEST_F(MatrixScreenTest, SectorTilesAndAgentMenusAreNamedButtonsThatPress) {
    QStringList opened;
    setAudienceDrilldownOpener([&](QWidget*, const AudienceDrilldownArgs& a) { opened << a.sectorKey; });
    screen->selectTab(SupervisorMatrixScreen::analytics);
    settle(30);
    // The tiles are pressed through the accessibility interface, as a screen reader would do it,
    // so the role, the name and the press action must all work without a mouse.
    for (int i = 0; i < 3; ++i) {
        SectorTile* tile = screen->analyticsTab()->sectorTile(i);
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(tile);
        ASSERT_NE(access, nullptr);
        EXPECT_EQ(access->role(), QAccessible::Button) << i;
        // The figure must be part of the spoken name, or a listener would hear the sector without
        // its count.
        EXPECT_TRUE(access->text(QAccessible::Name).endsWith(tile->value())) << access->text(QAccessible::Name).toStdString();
        ASSERT_NE(access->actionInterface(), nullptr);
        access->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // A button pressed this way shows its press before it clicks.
        waitUntil([&] { return opened.size() == i + 1; });
    }
    EXPECT_EQ(opened, (QStringList{"clinics", "pharmacies", "wholesalers"}));
    setAudienceDrilldownOpener({});

    screen->selectTab(SupervisorMatrixScreen::downline);
    settle(30);
    auto* list = screen->downlineTab()->findChild<QListView*>(QStringLiteral("DownlineList"));
    ASSERT_NE(list, nullptr);
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(list);
    // Three agents with two children apiece give 6. Row r has its card at 2r and its menu button
    // at 2r + 1, so Amal in row 1 is found at 2 and 3.
    ASSERT_EQ(access->childCount(), 6) << "each shown agent's card, then its menu button";
    QAccessibleInterface* amalCard = access->child(2);
    EXPECT_EQ(amalCard->role(), QAccessible::Button);
    EXPECT_EQ(amalCard->text(QAccessible::Name), QStringLiteral("Amal"));
    QAccessibleInterface* amal = access->child(3);
    EXPECT_EQ(amal->role(), QAccessible::Button);
    EXPECT_EQ(amal->text(QAccessible::Name), QStringLiteral("Agent actions: Amal"));
    EXPECT_EQ(access->indexOfChild(amal), 3);
    // An accessible rectangle is in screen coordinates, so its center is mapped back into the
    // viewport before checking that the button lies where the list is visible.
    EXPECT_TRUE(list->viewport()->rect().contains(list->viewport()->mapFromGlobal(amal->rect().center())));
    amal->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle(30);
    // The menu is looked up as the application's active popup, which is why the case first gives
    // the press time to open it.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().size(), 3);
    menu->close();
    settle(30);
    // Under a query the buttons follow the cards that are left.
    screen->downlineTab()->searchField()->setText(QStringLiteral("basim"));
    // The interface fetched before the filter changed is used again on purpose: its children must
    // follow the rows that are left, so Basim moves from row 2 to row 0 and now has indexes 0 and
    // 1.
    ASSERT_EQ(access->childCount(), 2);
    EXPECT_EQ(access->child(0)->text(QAccessible::Name), QStringLiteral("Basim"));
    EXPECT_EQ(access->child(1)->text(QAccessible::Name), QStringLiteral("Agent actions: Basim"));
}

TEST_F(MatrixScreenTest, TheRootKeepsItsBadgeAndNoSelfActionsUnderAnyQuery) {
    MatrixDownlineTab* tab = screen->downlineTab();
    // These are references into the controller's own tree, which holds here because the case must
    // not cause a request or a reload.
    const FranchiseAgentNode& root = *franchise->state().tree;
    const FranchiseAgentNode& grandchild = root.children[0].children[0];
    // The root is the supervisor's own entry, so it keeps the contact action and loses the two
    // that would change its cut or suspend it.
    EXPECT_EQ(tab->menuKeys(root), QStringList{QStringLiteral("whatsapp")});
    EXPECT_EQ(tab->menuKeys(grandchild), (QStringList{"whatsapp", "edit_cut", "toggle"}));

    // The query loses its outer blanks but keeps its capitals, and still finds "Root Supervisor"
    // because matching ignores case.
    tab->searchField()->setText(QStringLiteral("  ROOT "));
    EXPECT_EQ(tab->filter()->query(), QStringLiteral("ROOT"));
    ASSERT_EQ(tab->filter()->rowCount(), 1);
    EXPECT_TRUE(tab->filter()->index(0, 0).data(DownlineAgentModel::IsRootRole).toBool());
    // A toggle that reached the screen for the root anyway sends nothing.
    screen->onAgentMenuAction(QStringLiteral("toggle"), root);
    // There is no event to wait for when nothing should be sent, so the loop runs for a fixed time
    // in which a wrong request would arrive.
    settle(50);
    EXPECT_TRUE(service->requestsTo("POST", "partners/franchise/endless-manage/1/").empty());

    tab->searchField()->setText(QStringLiteral("basim"));
    ASSERT_EQ(tab->filter()->rowCount(), 1);
    // Basim now stands in row 0, where the root stood before. The flag must therefore follow the
    // agent itself and not its position in the filtered list.
    EXPECT_FALSE(tab->filter()->index(0, 0).data(DownlineAgentModel::IsRootRole).toBool());
    tab->searchField()->setText(QStringLiteral("nobody"));
    EXPECT_TRUE(tab->showsEmpty());
}

TEST_F(MatrixScreenTest, ASuspendIsSentOnceUntilItsReloadAndAFacilityOpensByItsEncodedId) {
    // The reply is held back for 100 ms, so the second toggle falls while the first is still under
    // way.
    service->route("POST", "partners/franchise/endless-manage/2/",
                   FakeResponse::json(200, {{"status", "success"}, {"message", "Updated"}}).after(100));
    // A copy, not a reference, because the reload after the suspend may replace the tree it was
    // taken from.
    const FranchiseAgentNode child = franchise->state().tree->children[0];
    screen->onAgentMenuAction(QStringLiteral("toggle"), child);
    screen->onAgentMenuAction(QStringLiteral("toggle"), child);
    waitUntil([&] { return !service->requestsTo("POST", "partners/franchise/endless-manage/2/").empty(); });
    // Long enough for the delayed reply and for a wrongly sent second request to show up before
    // they are counted.
    settle(300);
    EXPECT_EQ(service->requestsTo("POST", "partners/franchise/endless-manage/2/").size(), 1u);

    screen->selectTab(SupervisorMatrixScreen::directNetwork);
    settle(30);
    const QList<QWidget*> cards = screen->networkTab()->cards();
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(cards[0]->findChild<QWidget*>(QStringLiteral("FacilityIcon"))->property("icon").toString(),
              QStringLiteral("local_hospital"));
    QTest::mouseClick(cards[0], Qt::LeftButton, {}, QPoint(40, 20));
    // The slash must arrive as %2F. Left as it is, it would split the id into two path segments,
    // and the route has a single one for it.
    EXPECT_EQ(router->location(), QStringLiteral("/b2b/proxy/a%2Fb"));
}

TEST_F(MatrixScreenTest, AReloadWithAMatrixKeepsTheTabsAndTheTextsAreClearedOnceShown) {
    SnackBarRecorder shown(screen);
    // The reply has no message of its own, so the text expected below is the controller's own
    // default.
    service->route("POST", "partners/distributor/ajax/request-payout/", FakeResponse::json(200, {{"status", "success"}}));
    async::waitFor(distributor->requestPayout(QStringLiteral("monthly"), 100));
    waitUntil([&] { return !shown.shown().empty(); });
    EXPECT_EQ(shown.shown(), (std::vector<SnackBarRecorder::Shown>{
                                 {SnackBar::Kind::success, QStringLiteral("Payout claim submitted successfully to HQ.")}}));
    EXPECT_FALSE(distributor->state().successMessage.has_value()) << "the listener clears the text it showed";
    screen->refreshAll();
    // Checked straight after the call, before the loop can deliver a reply, since this is the
    // moment when a spinner would replace the tabs.
    EXPECT_FALSE(screen->showsSpinner()) << "a reload with a matrix keeps the tabs";
    // The load is allowed to end here, so the case does not tear the screen down in the middle of
    // it.
    waitUntil([&] { return !franchise->state().isLoading; });
}

// A success text that carries a password opens the one-time dialog for the facility's administrator, once, and
// no snack bar shows it.
TEST_F(MatrixScreenTest, AnOnboardingReplyWithAPasswordOpensOneDialogAndNoSnackBar) {
    // The recorder must be listening before the request, or a snack bar shown early would escape
    // it and the empty list expected at the end would prove nothing.
    SnackBarRecorder shown(screen);
    service->route("POST", "partners/distributor/onboard-clinic/",
                   FakeResponse::json(200, {{"status", "success"},
                                            {"message", "Hospital onboarded.\nUser: 771000111\nPass: ab  cd\t<b>e</b>"}}));
    // The controller is called directly, without the onboarding form, so the dialog must come from
    // the matrix screen listening to the state.
    ASSERT_TRUE(async::waitFor(distributor->onboardClinic(Json{{"name", "Shifa"}}, std::nullopt)));
    waitUntil([&] { return !screen->window()->findChildren<CredentialsDialog*>().isEmpty(); });
    // One more round of events gives a second dialog the chance to appear before they are counted.
    QApplication::processEvents();
    const auto dialogs = screen->window()->findChildren<CredentialsDialog*>();
    ASSERT_EQ(dialogs.size(), 1);
    QStringList texts;
    for (const QLabel* label : dialogs[0]->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Name: Facility Admin"))) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Role: Facility Administrator"))) << texts.join(" | ").toStdString();
    // The password as it came, every blank and character shown as it is.
    EXPECT_EQ(shownLabelText(dialogs[0]->findChild<QLabel*>("CredentialsPassword")),
              QStringLiteral("Password: ab  cd\t<b>e</b>"));
    EXPECT_EQ(shown.texts(), QStringList());
    EXPECT_FALSE(distributor->state().successMessage.has_value());
    QTest::mouseClick(dialogs[0]->findChild<QPushButton*>("CredentialsClose"), Qt::LeftButton);
}

}  // namespace

namespace {

TEST_F(MatrixScreenTest, ACutSavedWhileTheSameAgentsSuspendRunsIsRefusedAndKeptThenGoesOnce) {
    const QString path = QStringLiteral("partners/franchise/endless-manage/2/");
    // The 150 ms delay keeps the suspend running while the dialog is opened, filled in and saved
    // for the first time.
    service->route("POST", path, FakeResponse::json(200, {{"status", "success"}, {"message", "Updated"}}).after(150));
    const FranchiseAgentNode child = franchise->state().tree->children[0];
    screen->onAgentMenuAction(QStringLiteral("toggle"), child);
    screen->onAgentMenuAction(QStringLiteral("edit_cut"), child);
    // The dialog is searched for in the whole window, because it need not be a child of the
    // screen.
    auto* dialog = router->view()->window()->findChild<AdjustCutDialog*>();
    ASSERT_NE(dialog, nullptr);
    dialog->field()->setText(QStringLiteral("12.5"));
    dialog->save();
    EXPECT_FALSE(dialog->isClosed()) << "nothing was sent, so the dialog does not close as saved";
    EXPECT_EQ(dialog->field()->text(), QStringLiteral("12.5"));
    // The refusal is shown on the dialog itself, in front of the user, not on the screen behind
    // it.
    ASSERT_NE(SnackBar::current(dialog), nullptr);
    EXPECT_EQ(SnackBar::current(dialog)->text(),
              QStringLiteral("This agent is still being updated. Try again once it ends."));

    // Once the suspend and its reloads are over, the same Save goes, once.
    waitUntil([&] { return !service->requestsTo("POST", path).empty() && !franchise->state().isLoading; });
    settle(300);
    dialog->save();
    EXPECT_TRUE(dialog->isClosed());
    waitUntil([&] { return service->requestsTo("POST", path).size() == 2u; });
    // A further wait before the final count, so that a third request would be caught too.
    settle(300);
    const auto posts = service->requestsTo("POST", path);
    ASSERT_EQ(posts.size(), 2u);
    // The first request is the suspend and the second is the cut. It must go as the number 12.5,
    // since a JSON text "12.5" would not compare equal.
    EXPECT_EQ(posts[1].json()["commission_cut"], 12.5) << posts[1].json().dump();
}

}  // namespace
