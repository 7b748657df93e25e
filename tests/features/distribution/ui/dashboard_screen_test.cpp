/*
 * Checks the distribution feature's widgets from the outside: what they show, what they announce
 * to a screen reader and which requests they send. The tree view and the form helpers are tested
 * alone on literal input, while the dashboard and supervisor screens run against the fixture's
 * service, whose canned replies feed shared entry objects that the screens read. A reply has to be
 * registered before its screen is opened, because opening starts the load. Replies arrive through
 * the event loop, so a test waits on an entry's state or on a widget before it asserts. The
 * language is process-wide, so a test that switches it puts English back at its end.
 */
#include "features/distribution/ui/adjust_cut_dialog.h"
#include "features/distribution/ui/clinics_tab.h"
#include "features/distribution/ui/credentials_dialog.h"
#include "features/distribution/ui/distributor_dashboard_screen.h"
#include "features/distribution/ui/earnings_tab.h"
#include "features/distribution/ui/franchise_tree_view.h"
#include "features/distribution/ui/partner_category_sheet.h"
#include "features/distribution/ui/recruit_agent_sheet.h"
#include "features/distribution/ui/supervisor_matrix_screen.h"
#include "features/distribution/ui/suppliers_tab.h"
#include "features/distribution/ui/withdrawal_dialog.h"
#include "shell/auth/auth_controller.h"
#include "shell/home/home_shell.h"
#include "shell/router/app_router.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/refresh_action.h"
#include "shell/ui/responsive_grid.h"
#include "shell/ui/snack_bar.h"
#include "tests/features/distribution/distribution_fixture.h"
#include "tests/support/ui/data_text_probe.h"
#include "tests/support/ui/screenshot.h"
#include "tests/support/ui/ui_test_env.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTreeView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <limits>

namespace {

// Four agents on three levels: 2 and 3 sit under root 1, and 4 under 2, so 4 has a card only when
// 2 is open or a query reaches it. The territory "aden" is in lower case so that the query ADEN
// proves matching ignores case.
std::shared_ptr<const FranchiseAgentNode> sampleTree() {
    const Json tree = Json::parse(R"({"id": 1, "name": "Root HQ", "territory": "Sanaa", "children": [
        {"id": 2, "name": "Branch", "territory": "aden", "children": [{"id": 4, "name": "Grand Target", "phone": "777555"}]},
        {"id": 3, "name": "Sibling", "territory": "Taiz"}]})");
    return std::make_shared<const FranchiseAgentNode>(FranchiseAgentNode::fromJson(tree));
}

// Three things decide what is shown open: the query, the set of expanded ids, and a flag from
// expandAllNodes that still counts for the root after its id has left the set. The steps build on
// one another, so the order of the toggles matters.
TEST(FranchiseTreeView, OpenRulesFollowTheQueryTheSetAndExpandAllAtTheRootOnly) {
    useAppLookForTests();
    FranchiseTreeView view;
    view.resize(900, 700);
    view.show();
    view.setRoot(sampleTree());
    EXPECT_EQ(view.shownIds(), (QList<qint64>{1, 2, 3}));
    // The counter gives the size of the whole tree: it ends in 4 while three cards are shown, and
    // still does when a query matches nobody.
    EXPECT_TRUE(view.counterText().endsWith("4"));

    struct Case {
        const char* query;
        QList<qint64> shown;
    };
    // A match keeps its ancestors: TARGET is in the name of 4, so 1 and 2 stay as the path to it
    // and 3 drops out. ADEN matches the territory of 2, whose child 4 does not match and stays
    // hidden. 555 is found inside the phone 777555. Three spaces count as no query, and a query
    // without a match hides the root as well.
    for (const Case& c : std::vector<Case>{{"TARGET", {1, 2, 4}}, {"ADEN", {1, 2}}, {"555", {1, 2, 4}},
                                           {"   ", {1, 2, 3}}, {"nobody", {}}}) {
        view.setQueryText(QString::fromUtf8(c.query));
        EXPECT_EQ(view.shownIds(), c.shown) << c.query;
        EXPECT_TRUE(view.counterText().endsWith("4")) << c.query;
    }
    view.setQueryText(QString());

    // Ids come in the order of the cards from top to bottom, a child right after its parent, hence
    // 4 before 3.
    view.expandAllNodes();
    EXPECT_EQ(view.shownIds(), (QList<qint64>{1, 2, 4, 3}));
    // After expandAllNodes the root is held open twice, by its id in the set and by the flag; this
    // toggle takes out the id alone.
    view.toggleExpanded(1);
    EXPECT_FALSE(view.expandedIds().contains(1));
    EXPECT_TRUE(view.isShownOpen(1));  // the flag still holds the root open
    // Collapsing drops the flag but leaves the root open with its direct children, so the single
    // toggle that follows is enough to shut it.
    view.collapseAllNodes();
    EXPECT_EQ(view.shownIds(), (QList<qint64>{1, 2, 3}));
    view.toggleExpanded(1);
    EXPECT_EQ(view.shownIds(), (QList<qint64>{1}));

    // The root's menu has no toggle_status entry, and running that key on it directly must do
    // nothing either: of the two calls below, the callback hears of agent 4 alone.
    EXPECT_EQ(view.menuKeysFor(1), (QStringList{"view_portfolio", "copy_phone", "whatsapp"}));
    EXPECT_EQ(view.menuKeysFor(4).size(), 5);
    std::vector<std::pair<qint64, bool>> toggled;
    view.onToggleStatus = [&](qint64 id, bool active) { toggled.emplace_back(id, active); };
    view.runMenuAction(1, "toggle_status");
    view.runMenuAction(4, "toggle_status");
    EXPECT_EQ(toggled, (std::vector<std::pair<qint64, bool>>{{4, true}}));

    // A reload keeps what was open.
    view.toggleExpanded(2);
    // sampleTree() builds new node objects, so what is open has to be remembered by agent id and
    // not by node.
    view.setRoot(sampleTree());
    EXPECT_TRUE(view.isShownOpen(2));
}

TEST(FranchiseTreeView, EveryShownCardHasANamedMenuButtonThatOpensItsMenu) {
    useAppLookForTests();
    FranchiseTreeView view;
    view.resize(900, 700);
    view.show();
    view.setRoot(sampleTree());
    QApplication::processEvents();
    auto* tree = view.findChild<QTreeView*>(QStringLiteral("FranchiseTree"));
    ASSERT_NE(tree, nullptr);
    // The tree offers its cards' menu buttons as accessible children in card order. There are
    // three at first, because agent 4 is still inside its closed branch.
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(tree);
    ASSERT_EQ(access->childCount(), 3);
    QStringList names;
    for (int i = 0; i < access->childCount(); ++i) {
        EXPECT_EQ(access->child(i)->role(), QAccessible::Button);
        names << access->child(i)->text(QAccessible::Name);
    }
    EXPECT_EQ(names, (QStringList{"Agent actions: Root HQ", "Agent actions: Branch", "Agent actions: Sibling"}));
    struct Case {
        int child;
        int entries;
    };
    // Child 0 is the root with three entries and child 2 is Sibling with five, the same counts
    // that menuKeysFor gives for the root and for an ordinary agent.
    for (const Case& c : {Case{0, 3}, Case{2, 5}}) {
        access->child(c.child)->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        QApplication::processEvents();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << c.child;
        EXPECT_EQ(menu->actions().size(), c.entries) << c.child;
        // The entry's "&" is a character of its text, not the mark of a shortcut letter.
        const QAction* portfolio = menu->findChild<QAction*>(QStringLiteral("view_portfolio"));
        ASSERT_NE(portfolio, nullptr) << c.child;
        // QAction derives iconText from its text: a doubled "&&" becomes one "&", while a single
        // one is dropped. The "&" therefore survives here only if the entry's text has it doubled.
        EXPECT_EQ(portfolio->iconText(), QStringLiteral("View Doctors & Leads")) << c.child;
        // A popup left open would be found by the next pass and by the busy check after the loop.
        menu->close();
        QApplication::processEvents();
    }
    // A busy agent's menu stays shut, as it does for the mouse.
    view.setBusyAgents({3});
    // Child 2 is agent 3, the busy one. The passes above opened the menu with the show-menu
    // action; this one tries the press action.
    access->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    view.expandAllNodes();
    EXPECT_EQ(access->childCount(), 4) << "an opened branch adds its cards";

    // Long names keep their last letter, in both languages.
    const Json longNames = Json::parse(R"({"id": 1, "name": "Mohammed Al-Hamdani", "territory": "Sanaa", "phone": "777123",
        "children": [{"id": 2, "name": "Abdulrahman Al-Qadhi", "territory": "Aden"}]})");
    // The loop below asserts nothing; it saves one picture per language, Arabic being laid out
    // from right to left.
    view.setRoot(std::make_shared<const FranchiseAgentNode>(FranchiseAgentNode::fromJson(longNames)));
    for (const char* language : {"en", "ar"}) {
        switchLanguageForTests(QString::fromLatin1(language));
        saveScreenshot(&view, QStringLiteral("franchise_tree_names_%1").arg(QLatin1String(language)));
    }
    switchLanguageForTests(QStringLiteral("en"));
}

TEST(DistributionForms, AmountsCutsAndCredentialTexts) {
    // The second argument, 500, is the most that can be claimed: 500 itself passes and 500.01 does
    // not. Blanks around a number are ignored, and zero is refused like a negative. "nan" needs a
    // rule of its own, since it can parse as a double and then fails neither a "not above zero"
    // nor an "above 500" comparison written the plain way.
    for (const auto& [text, sent] : std::vector<std::pair<const char*, bool>>{
             {"500", true}, {"0.01", true}, {" 12.5 ", true}, {"500.01", false}, {"0", false}, {"-5", false},
             {"abc", false}, {"", false}, {"nan", false}, {"1e3", false}}) {
        EXPECT_EQ(WithdrawalDialog::claimableAmount(QString::fromUtf8(text), 500).has_value(), sent) << text;
    }
    // A cut is a percentage with both ends allowed, so 0 and 100 pass while 100.5 and -1 do not.
    // The recruiter's own ceiling is not part of this check; the recruit sheet applies it
    // separately.
    for (const auto& [text, accepted] : std::vector<std::pair<const char*, bool>>{
             {"55", true}, {"0", true}, {"100", true}, {"100.5", false}, {"-1", false}, {"x", false}}) {
        EXPECT_EQ(AdjustCutDialog::acceptedCut(QString::fromUtf8(text)).has_value(), accepted) << text;
    }
    // The field's first value stays within the ceiling it is given and carries one decimal: a
    // ceiling of 40 starts at 35.0, a ceiling of 5 at 5.0.
    EXPECT_EQ(RecruitAgentSheet::initialCutText(40), "35.0");
    EXPECT_EQ(RecruitAgentSheet::initialCutText(5), "5.0");

    // The second value, "r", appears nowhere in the message; the user name and the password do,
    // each on a line of its own.
    EXPECT_EQ(CredentialsDialog::shareMessage({"", "r", "u1", "p1"}),
              QStringLiteral("مرحباً ، تم إعداد حسابك في منصة فانتورا بنجاح.\n\nالمستخدم: u1\nالمرور: p1\n\n"
                             "يرجى تسجيل الدخول والبدء بالعمليات."));
    // The milestone is the whole number without grouping, as a user reads a percentage.
    EXPECT_EQ(ClinicsTab::progressText(45.6), "46%");
    EXPECT_EQ(ClinicsTab::progressText(1250.4), "1250%");
    // Not-a-number has no whole part to print, so it reads as zero.
    EXPECT_EQ(ClinicsTab::progressText(std::numeric_limits<double>::quiet_NaN()), "0%");
    // 1e21 is beyond a 64-bit integer, whose limit is about 9.2e18, so the text has to be
    // formatted from the double itself.
    EXPECT_EQ(ClinicsTab::progressText(1e21), "1000000000000000000000%") << "whole, never a wrapped integer";
    // The fill is a fraction of the bar's length and stops at full: 130 percent would be 1.3 and
    // becomes 1.0, although progressText goes on past 100.
    EXPECT_DOUBLE_EQ(ClinicsTab::progressFill(130), 1.0);
}

// Puts a dashboard into a plain window without a router. SetUp registers the matrix and tree
// replies; a test adds the dashboard reply it needs and only then calls open(). Tests that need
// navigation build their own AppRouter and leave window null.
class DashboardScreenTest : public DistributionTest {
protected:
    void SetUp() override {
        DistributionTest::SetUp();
        useAppLookForTests();
        service->route("GET", "partners/supervisor/matrix/",
                       FakeResponse::json(200, successWith({{"kpis", {{"saas_commission_percent", 40}}}})));
        service->route("GET", "partners/franchise/endless-tree/", FakeResponse::json(200, treeReply(1, {2, 3})));
    }
    // Deleting the window takes the screen with it, as its child, and does nothing if the test
    // opened none. Widgets released with deleteLater would otherwise wait for an event loop, so
    // they are flushed here, before the base fixture is taken down beneath them.
    void TearDown() override {
        delete window;
        window = nullptr;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DistributionTest::TearDown();
    }
    // The window has no layout, so the screen is given the window's rectangle by hand. The width
    // is what a test varies to get the wide or the narrow arrangement; the height stays 800.
    DistributorDashboardScreen* open(int width = 1280) {
        window = new QWidget;
        window->resize(width, 800);
        screen = new DistributorDashboardScreen(window);
        screen->setGeometry(window->rect());
        window->show();
        QApplication::processEvents();
        return screen;
    }
    QWidget* window = nullptr;
    DistributorDashboardScreen* screen = nullptr;
};

TEST_F(DashboardScreenTest, SpinnerOnlyOnTheFirstLoadThenFiguresAndTheGridFollowsItsWidth) {
    Json reply = dashboardReply(500, 30);
    reply["data"]["my_partners"] = Json::array();
    // my_partners is emptied and one pharmacy added, so that the pharmacy's place in the combined
    // list can be checked below.
    reply["data"]["my_pharmacies"] = Json::array({{{"id", 9}, {"name", "Pharma"}, {"partner_type", "Pharmacy"}}});
    // The reply takes 150 ms, which leaves the spinner on screen when it is looked for after 30
    // ms.
    service->route("GET", "partners/distributor/dashboard/", FakeResponse::json(200, reply).after(150));
    open();
    settle(30);
    EXPECT_TRUE(screen->showsSpinner());
    waitUntil([this] { return !screen->showsSpinner(); });
    settle(100);
    // Both figures come from dashboardReply(500, 30): the balance is shown in card 3 and the rate,
    // with one decimal, in card 0.
    EXPECT_EQ(screen->earningsTab()->cardAmountText(3), "500 YER");
    EXPECT_EQ(screen->earningsTab()->cardRateText(0), "30.0% Rate");
    // Two partners are found although my_partners is empty, so partnersOf gathers from more than
    // one list of the reply and puts the pharmacy last. Its subtitle shows the partner type in
    // capitals.
    const auto partners = SuppliersTab::partnersOf(distributorEntry()->state());
    ASSERT_EQ(partners.size(), 2);
    EXPECT_EQ(partners[1].name, "Pharma");
    EXPECT_TRUE(SuppliersTab::subtitle(partners[1]).startsWith("PHARMACY • Contact: "));

    ResponsiveGrid* grid = screen->earningsTab()->grid();
    // The step lies just above 800 pixels: 800 still gives two columns and 801 gives four.
    EXPECT_EQ(grid->columnsFor(800), 2);
    EXPECT_EQ(grid->columnsFor(801), 4);
    saveScreenshot(window, "distributor_dashboard_en_1280");

    // A second load finds figures already on screen, so they stay and no spinner covers them. The
    // check comes straight after load(), while the request is still under way.
    distributorEntry()->load();
    EXPECT_FALSE(screen->showsSpinner());
    // Lets the load end before TearDown, so that its reply does not arrive at a fixture being
    // dismantled.
    waitUntil([] { return !distributorEntry()->state().isLoading; });
}

// The bar's refresh reloads the dashboard whatever the tab, and turns until the load has ended; the tree tab's
// own refresh reloads the tree alone.
TEST_F(DashboardScreenTest, TheBarRefreshLoadsTheDashboardOnEveryTabAndTheTreeTabReloadsTheTree) {
    // The delay keeps the load running long enough for the button to be seen turning right after
    // the click.
    service->route("GET", "partners/distributor/dashboard/", FakeResponse::json(200, dashboardReply()).after(100));
    open();
    // Both first loads must be over before requests are counted, or a late one would be added to
    // the first click's figures.
    waitUntil([] { return !distributorEntry()->state().isLoading && !franchiseEntry()->state().isLoading; });
    settle(50);
    // The service's log keeps growing through the test, so each step compares with the count taken
    // just before its click.
    const auto dashboards = [this] { return service->requestsTo("GET", "partners/distributor/dashboard/").size(); };
    const auto trees = [this] { return service->requestsTo("GET", "partners/franchise/endless-tree/").size(); };
    for (const auto tab : {DistributorDashboardScreen::earnings, DistributorDashboardScreen::downline}) {
        SCOPED_TRACE(tab);
        screen->selectTab(tab);
        settle(10);
        const size_t dashboardsBefore = dashboards();
        const size_t treesBefore = trees();
        QTest::mouseClick(screen->refreshButton(), Qt::LeftButton);
        // Checked without running the event loop in between: the button has to turn from the click
        // itself and not from the reply.
        EXPECT_TRUE(isRefreshRunning(screen->refreshButton()));
        waitUntil([this] { return !isRefreshRunning(screen->refreshButton()); });
        EXPECT_EQ(dashboards(), dashboardsBefore + 1);
        EXPECT_EQ(trees(), treesBefore + 1) << "the dashboard's load fetches its own tree once";
    }
    // Fresh counts are taken after the loop, because both tabs' refreshes have raised them.
    const size_t dashboardsBefore = dashboards();
    const size_t treesBefore = trees();
    QTest::mouseClick(screen->treeRefreshButton(), Qt::LeftButton);
    waitUntil([this] { return !isRefreshRunning(screen->treeRefreshButton()); });
    EXPECT_EQ(trees(), treesBefore + 1);
    EXPECT_EQ(dashboards(), dashboardsBefore);
}

TEST_F(DashboardScreenTest, EachNewErrorShowsOnceAndTheSameTextShowsAgainOnceCleared) {
    service->route("GET", "partners/distributor/dashboard/", FakeResponse::json(200, dashboardReply()));
    // Three replies are handed out in turn, one per toggle. The last two are equal on purpose, to
    // tell "a new error" from "a different text".
    service->routeSequence("POST", "partners/distributor/ajax/toggle-supplier/3/",
                           {FakeResponse::json(200, {{"status", "error"}, {"message", "First"}}),
                            FakeResponse::json(200, {{"status", "error"}, {"message", "Second"}}),
                            FakeResponse::json(200, {{"status", "error"}, {"message", "Second"}})});
    open();
    waitUntil([] { return distributorEntry()->state().agreement.has_value(); });
    settle(100);
    for (const char* text : {"First", "Second", "Second"}) {
        // The old bar is removed first; otherwise the third pass could find the second pass's bar
        // with the same text and succeed without a new one.
        if (SnackBar* bar = SnackBar::current(window)) bar->dismiss();
        run(distributorEntry()->toggleSupplier(3));
        SnackBar* bar = SnackBar::current(window);
        ASSERT_TRUE(bar) << text;
        EXPECT_EQ(bar->text(), QStringLiteral("Unexpected Runtime Error: Exception: ") + text);
        // Once shown, the error is taken out of the state. That is what lets an equal text count
        // as new next time.
        EXPECT_FALSE(distributorEntry()->state().error);
    }
}

// What a screen reader announces for a control: the text a user reads on it, its mnemonic marks resolved.
QString announced(QWidget* control) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    // A control without an accessible interface gives an empty name, so the comparison in the test
    // fails instead of reading through a null pointer.
    return face ? face->text(QAccessible::Name) : QString();
}

// A first load that fails leaves the tabs empty with zero figures and says why.
TEST_F(DashboardScreenTest, AFailedFirstLoadShowsZeroFiguresAndItsError) {
    service->route("GET", "partners/distributor/dashboard/", FakeResponse::json(500, {{"message", "Ledger offline"}}));
    open();
    // The wait is on isLoading and not on the agreement, which a failed load does not bring.
    waitUntil([] { return !distributorEntry()->state().isLoading; });
    settle(50);
    EXPECT_FALSE(screen->showsSpinner());
    EXPECT_EQ(screen->earningsTab()->cardAmountText(3), "0 YER");
    EXPECT_EQ(screen->earningsTab()->cardRateText(0), "0.0% Rate");
    SnackBar* bar = SnackBar::current(window);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->kind(), SnackBar::Kind::error);
    // The text joins the HTTP status and the reply's own message, so the user sees the server's
    // reason.
    EXPECT_EQ(bar->text(), QStringLiteral("[HTTP 500] Ledger offline"));
}

// The recruit sheet checks the cut against the recruiter's ceiling before anything goes out, then sends the hire
// with the contact trimmed and the territory as chosen (none here).
TEST_F(DashboardScreenTest, TheRecruitSheetRefusesABadOrTooHighCutAndSendsTheHireWhole) {
    service->route("GET", "partners/distributor/dashboard/", FakeResponse::json(200, dashboardReply()));
    service->route("POST", "partners/franchise/endless-hire/",
                   FakeResponse::json(200, successWith({{"name", "Amal"}, {"username", "711"}, {"password", "pw"}})));
    open();
    waitUntil([] { return distributorEntry()->state().agreement.has_value(); });
    settle(50);
    // The refused cuts come first: each checks that no hire has been posted yet, which could no
    // longer hold after the accepted one. A cut equal to the ceiling is refused too, so 40 against
    // 40 gives aboveCap, and 12.5 is sent.
    const struct {
        const char* cut;
        RecruitAgentSheet::Outcome outcome;
        const char* bar;
    } cases[] = {
        {"abc", RecruitAgentSheet::Outcome::invalidCut, "Invalid cut percentage."},
        {"-1", RecruitAgentSheet::Outcome::invalidCut, "Invalid cut percentage."},
        {"40", RecruitAgentSheet::Outcome::aboveCap, "Cut exceeds your ceiling of 40.0%"},
        {"12.5", RecruitAgentSheet::Outcome::sent, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cut);
        while (SnackBar* shown = SnackBar::current(window)) shown->dismiss();
        RecruitAgentSheet* sheet = RecruitAgentSheet::open(screen, false, 40, franchiseEntry());
        ASSERT_TRUE(sheet);
        QPushButton* recruit = nullptr;
        // The button is found by one word of its text, because the raw text may carry a doubled
        // "&" for its mnemonic; the announced name is then compared in full.
        for (QPushButton* button : sheet->findChildren<QPushButton*>())
            if (button->text().contains(QStringLiteral("RECRUIT"))) recruit = button;
        ASSERT_TRUE(recruit);
        EXPECT_EQ(announced(recruit), QStringLiteral("AUTHORIZE & RECRUIT"));
        sheet->nameField()->setText(QStringLiteral(" Amal "));
        sheet->phoneField()->setText(QStringLiteral(" 711 "));
        sheet->cutField()->setText(QString::fromLatin1(c.cut));
        EXPECT_EQ(sheet->submit(), c.outcome);
        if (c.bar) {
            ASSERT_TRUE(SnackBar::current(window));
            EXPECT_EQ(SnackBar::current(window)->text(), QString::fromLatin1(c.bar));
            EXPECT_TRUE(service->requestsTo("POST", "partners/franchise/endless-hire/").empty());
            // A refused sheet stays open for correction, so it is closed by hand before the next
            // pass opens its own.
            if (BottomSheet* frame = BottomSheet::of(sheet)) frame->close();
            settle(20);
        }
    }
    waitUntil([this] { return !service->requestsTo("POST", "partners/franchise/endless-hire/").empty(); });
    // The whole body is compared, so an added or missing key fails as well. The name and phone
    // lose their outer blanks, the cut goes out as a number, and the four places not chosen are
    // sent as null instead of being left out.
    EXPECT_EQ(service->requestsTo("POST", "partners/franchise/endless-hire/").back().json(),
              (Json{{"name", "Amal"},
                    {"phone", "711"},
                    {"phone_code", "+967"},
                    {"commission_cut", 12.5},
                    {"country_id", nullptr},
                    {"governorate_id", nullptr},
                    {"region_id", nullptr},
                    {"sub_region_id", nullptr}}));
    // The request having gone out does not mean the hire is finished; its reply must be handled
    // before the window is deleted.
    waitUntil([] { return !franchiseEntry()->state().isSubmitting; });
    settle(50);
}

TEST_F(DashboardScreenTest, AClaimSendsOnceAndAHireOpensItsCredentialsOnce) {
    service->route("GET", "partners/distributor/dashboard/", FakeResponse::json(200, dashboardReply(500)));
    // The reply is held back 100 ms so that the second click on the submit button falls while the
    // first claim is still under way.
    service->route("POST", "partners/distributor/ajax/request-payout/",
                   FakeResponse::json(200, {{"status", "success"}}).after(100));
    service->route("POST", "partners/franchise/endless-hire/",
                   FakeResponse::json(200, successWith({{"name", "Salem"}, {"username", "777"}, {"password", "pw1"}})));
    open(700);
    waitUntil([] { return distributorEntry()->state().agreement.has_value(); });
    settle(100);

    screen->openWithdrawal();
    auto* dialog = window->findChild<WithdrawalDialog*>();
    ASSERT_TRUE(dialog);
    // 600 is above the balance of 500 from the dashboard reply, so the dialog reports it and stays
    // open for a second try.
    dialog->amountField()->setText("600");
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(SnackBar::current(window));
    EXPECT_EQ(SnackBar::current(window)->text(), "Invalid amount.");
    dialog->amountField()->setText("500");
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    waitUntil([dialog] { return dialog->isClosed(); });
    EXPECT_EQ(service->requestsTo("POST", "partners/distributor/ajax/request-payout/").size(), 1u);

    // The hire goes straight to the entry without the sheet: the screen opens the dialog because
    // new credentials appear in the state, whoever asked for the hire.
    run(franchiseEntry()->hireAgent(Json{{"name", "Salem"}}));
    settle(50);
    auto dialogs = window->findChildren<CredentialsDialog*>();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs[0]->findChild<QLabel*>("CredentialsPassword")->text().contains("pw1"));
    EXPECT_EQ(announced(dialogs[0]->findChild<QPushButton*>("CredentialsShare")), QStringLiteral("Copy & WhatsApp"));
    saveScreenshot(window, "distributor_credentials_en_700");
    QTest::mouseClick(dialogs[0]->findChild<QPushButton*>("CredentialsClose"), Qt::LeftButton);
    // The closed dialog has to be really gone, or the search after the reload would still find it.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closing the dialog clears the credentials. Were they kept, the state change from the reload
    // below could open the dialog a second time.
    EXPECT_FALSE(franchiseEntry()->state().newCredentials);
    run(franchiseEntry()->loadTree());
    settle(50);
    EXPECT_TRUE(window->findChildren<CredentialsDialog*>().isEmpty());

    switchLanguageForTests("ar");
    screen->selectTab(DistributorDashboardScreen::downline);
    settle(100);
    saveScreenshot(window, "distributor_downline_ar_700");
    screen->selectTab(DistributorDashboardScreen::earnings);
    settle(50);
    saveScreenshot(window, "distributor_dashboard_ar_700");
    switchLanguageForTests("en");
}

}  // namespace

namespace {

TEST_F(DashboardScreenTest, ThePartnerSheetIsAsTallAsItsTilesWhichSitCentredAndAreNamedButtons) {
    struct Case {
        const char* language;
        int width;
        int perRow;
    };
    // Seven tiles fit in a row at 1280 and three at 420. Arabic repeats the wide case with the row
    // running from the right.
    for (const Case& c : {Case{"en", 1280, 7}, Case{"ar", 1280, 7}, Case{"en", 420, 3}}) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.width));
        switchLanguageForTests(QString::fromLatin1(c.language));
        RouteTable table;
        table.add(QStringLiteral("/home"), RouteFrame::window, [](const RouteArgs&) { return new DistributorDashboardScreen; });
        // An empty page is enough as the target, since the test looks only at the router's
        // location.
        table.add(QStringLiteral("/distributor/onboard/partner"), RouteFrame::window, [](const RouteArgs&) { return new QWidget; });
        auto router = std::make_unique<AppRouter>(std::move(table), QStringLiteral("/home"));
        router->view()->resize(c.width, 800);
        router->view()->show();
        auto* home = qobject_cast<DistributorDashboardScreen*>(router->currentPage());
        ASSERT_NE(home, nullptr);
        home->openPartnerCategories();
        settle(400);
        auto* sheet = router->view()->findChild<PartnerCategorySheet*>();
        ASSERT_NE(sheet, nullptr);
        auto* tiles = sheet->findChild<QWidget*>(QStringLiteral("PartnerCategoryTiles"));
        ASSERT_NE(tiles, nullptr);
        QList<QRect> row;
        // Tiles are collected in category order, and y() == 0 picks the first row. So row.first()
        // is the first category and belongs at the start edge: the left in English, the right in
        // Arabic.
        for (const auto& category : PartnerCategorySheet::categories()) {
            auto* tile = tiles->findChild<QWidget*>(QStringLiteral("PartnerCategory_") + category.key);
            ASSERT_NE(tile, nullptr);
            if (tile->y() == 0) row << tile->geometry();
        }
        ASSERT_EQ(row.size(), c.perRow);
        // QRect::right() is the last pixel inside, hence the extra -1. Tiles over pixels 100 to
        // 899 in a width of 1000 leave 100 on the left and 1000 - 1 - 899 = 100 on the right. One
        // pixel of difference is allowed below for an odd remainder.
        const int startGap = c.language[0] == 'a' ? tiles->width() - 1 - row.first().right() : row.first().left();
        const int endGap = c.language[0] == 'a' ? row.last().left() : tiles->width() - 1 - row.last().right();
        EXPECT_LE(std::abs(startGap - endGap), 1) << "the row is centred, the first category at the start edge";
        auto* title = sheet->findChild<QLabel*>(QStringLiteral("PartnerCategoryTitle"));
        // A title of one line passes, while one given the height of two lines and more than the
        // four pixels of slack does not.
        EXPECT_LT(title->height(), 2 * QFontMetrics(title->font()).height() + 4) << "no blank room in the title";
        EXPECT_LT(sheet->height() - (tiles->geometry().bottom() + 1), 40) << "no blank room below the tiles";
        saveScreenshot(router->view(), QStringLiteral("partner_category_sheet_%1_%2").arg(QLatin1String(c.language)).arg(c.width));

        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(
            tiles->findChild<QWidget*>(QStringLiteral("PartnerCategory_laboratory")));
        EXPECT_EQ(access->role(), QAccessible::Button);
        EXPECT_EQ(access->text(QAccessible::Name), c.language[0] == 'a' ? QStringLiteral("مختبر طبي") : QStringLiteral("Laboratory"));
        access->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // A button pressed this way shows its press before it clicks.
        waitUntil([&] { return router->location() == QLatin1String("/distributor/onboard/partner?type=laboratory"); });
        EXPECT_EQ(router->location(), QStringLiteral("/distributor/onboard/partner?type=laboratory"));
        // The router and its pages go before the next pass builds its own in another language or
        // width.
        router.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    switchLanguageForTests(QStringLiteral("en"));
}

TEST_F(DashboardScreenTest, AnOnboardingReplyWithAPasswordOpensTheDialogWholeAndNeverASnackBar) {
    service->route("GET", "partners/distributor/dashboard/", FakeResponse::json(200, dashboardReply(500)));
    open(900);
    waitUntil(
        [] { return distributorEntry()->state().agreement.has_value() && !distributorEntry()->state().isLoading; });
    settle(50);
    // The password is cut out of a free message, under either "Pass:" or "Password:". It runs to
    // the end of the line, so inner blanks, commas, tabs and markup belong to it.
    const struct {
        const char* message;
        const char* password;
    } cases[] = {
        {"Hospital onboarded.\nUser: 771000111\nPass: my pass", "my pass"},
        {"Clinic ready. Username: 772\nPassword: Zx 9,1", "Zx 9,1"},
        {"Lab ready.\nUser: 773\nPass: ab  cd\t<b>e</b>", "ab  cd\t<b>e</b>"},  // every character as it is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The route is set anew in each pass, so that the next onboarding gets this case's
        // message.
        service->route("POST", "partners/distributor/onboard-clinic/",
                       FakeResponse::json(200, {{"status", "success"}, {"message", c.message}}));
        ASSERT_TRUE(run(distributorEntry()->onboardClinic(Json{{"name", "Shifa"}}, std::nullopt)));
        settle(50);
        const auto dialogs = window->findChildren<CredentialsDialog*>();
        ASSERT_EQ(dialogs.size(), 1);
        EXPECT_EQ(shownLabelText(dialogs[0]->findChild<QLabel*>("CredentialsPassword")),
                  QStringLiteral("Password: ") + QString::fromUtf8(c.password));
        // Having no bar at all is fine; if one is up, it must not repeat the password, which
        // belongs in the dialog.
        SnackBar* bar = SnackBar::current(window);
        EXPECT_TRUE(!bar || !bar->text().contains(QString::fromUtf8(c.password))) << "no password in a snack bar";
        QTest::mouseClick(dialogs[0]->findChild<QPushButton*>("CredentialsClose"), Qt::LeftButton);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A hire from either board runs with the only copy of the new agent's password on its way: Sign Out and any
// navigation wait, saying why, until its dialog has been shown and closed; then Sign Out reaches the login page.
TEST_F(DashboardScreenTest, SignOutDuringAHeldHireWaitsUntilItsPasswordHasBeenShown) {
    service->route("GET", "partners/distributor/dashboard/", FakeResponse::json(200, dashboardReply(500)));
    // The table is kept and copied into a router for each board, not moved, because the loop needs
    // it twice.
    RouteTable table;
    table.add(QStringLiteral("/login"), RouteFrame::window, [](const RouteArgs&) { return new QLabel("login"); });
    table.add(QStringLiteral("/notifications"), RouteFrame::window, [](const RouteArgs&) { return new QLabel("bell"); });
    table.add(QStringLiteral("/distributor/dashboard"), RouteFrame::window,
              [](const RouteArgs&) { return new DistributorDashboardScreen; });
    table.add(QStringLiteral("/supervisor/matrix"), RouteFrame::window,
              [](const RouteArgs&) { return new SupervisorMatrixScreen; });
    const QString held = QStringLiteral(
        "An account is being created; its password is shown once. Sign out when it has been shown.");
    for (const char* board : {"/distributor/dashboard", "/supervisor/matrix"}) {
        SCOPED_TRACE(board);
        // Requests of the previous board are forgotten; otherwise the wait for this board's hire
        // would end at once and the final count would be two.
        service->clearRequests();
        // The gate holds the reply until it is opened, so the hire stays under way for as long as
        // the steps below need, whatever the machine's speed.
        auto gate = std::make_shared<ReplyGate>();
        service->route("POST", "partners/franchise/endless-hire/",
                       FakeResponse::json(200, successWith({{"name", "Salem"}, {"username", "777"}, {"password", "pw1"}}))
                           .heldBy(gate));
        AppRouter router(table, QString::fromLatin1(board));
        router.view()->resize(1280, 800);
        router.view()->show();
        settle(100);
        // The hire is started but not awaited: its task is kept and finished with run() after the
        // gate has opened.
        auto hire = franchiseEntry()->hireAgent(Json{{"name", "Salem"}});
        waitUntil([this] { return !service->requestsTo("POST", "partners/franchise/endless-hire/").empty(); });

        EXPECT_FALSE(HomeShell::signOut(&router));
        ASSERT_TRUE(SnackBar::current(router.view()));
        EXPECT_EQ(SnackBar::current(router.view())->text(), held);
        // push lays a page over the board and goes through, while go, which would replace the
        // board, is refused. The board therefore stays underneath, ready to show the password.
        router.push(QStringLiteral("/notifications"));
        router.go(QStringLiteral("/login"));
        settle(20);
        EXPECT_EQ(router.locations(), QStringList({QString::fromLatin1(board), "/notifications"}));
        router.pop();

        gate->open();
        EXPECT_TRUE(run(std::move(hire)));
        settle(50);
        const auto dialogs = router.view()->window()->findChildren<CredentialsDialog*>();
        ASSERT_EQ(dialogs.size(), 1);
        EXPECT_TRUE(dialogs[0]->findChild<QLabel*>("CredentialsPassword")->text().contains("pw1"));
        // The reply has arrived, but the password counts as shown only when its dialog is closed,
        // so signing out is still refused.
        EXPECT_FALSE(HomeShell::signOut(&router)) << "the dialog is still open";
        QTest::mouseClick(dialogs[0]->findChild<QPushButton*>("CredentialsClose"), Qt::LeftButton);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_TRUE(HomeShell::signOut(&router));
        settle(20);
        // Signing out leaves the login page alone on the stack, with no board to go back to.
        EXPECT_EQ(router.locations(), QStringList({"/login"}));
        EXPECT_EQ(service->requestsTo("POST", "partners/franchise/endless-hire/").size(), 1u);
        settle(50);
    }
}

}  // namespace
