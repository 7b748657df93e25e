/*
 * Opens the specialty, geography and agent drilldown sheets on a real router window and checks
 * what they show, where their buttons lead and how they behave when a load is empty or fails. Each
 * test sets the reply first, opens a sheet on the current page and calls loaded, which waits for
 * the request and for the end of loading. The sheets share one endpoint, so a single route serves
 * them all. Results are read from the sheet, the router's location and the launcher, which records
 * the links that were opened. Cards are painted by delegates, so their buttons are reached through
 * computed rectangles or the keyboard.
 */
#include "features/supervision/ui/agent_portfolio_sheet.h"
#include "features/supervision/ui/doctor_portfolio_list.h"
#include "features/supervision/ui/facility_list.h"
#include "features/supervision/ui/geography_drilldown_sheet.h"
#include "features/supervision/ui/specialty_drilldown_sheet.h"

#include "shell/router/app_router.h"
#include "shell/ui/card_buttons.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/snack_bar.h"
#include "tests/features/supervision/territory/supervision_fixture.h"
#include "tests/support/ui/ui_test_env.h"

#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QUrlQuery>
#include <QtTest/QTest>

namespace {

// The body may be an array, an object or null; null stands for a success that carries no data.
Json sheetBody(Json data) { return {{"status", "success"}, {"data", std::move(data)}}; }

// An empty leadId makes a doctor without a lead, and an empty nameAr one without an Arabic name.
// Phone and patient count are the same for each doctor.
Json sheetDoctor(const char* leadId, const char* name, const char* nameAr, const char* classification) {
    return {{"lead_id", leadId},
            {"doctor_name", name},
            {"doctor_name_ar", nameAr},
            {"phone", "+967 777 123"},
            {"classification", classification},
            {"total_patients", 40}};
}

// The text a WhatsApp link carries.
QString sheetLinkText(const QUrl& link) { return QUrlQuery(link).queryItemValue("text", QUrl::FullyDecoded); }

}  // namespace

// Sets up a small router with an empty home page and a lead page, so that opening a lead shows as
// a change of location.
class DrilldownSheetsTest : public SupervisionTest {
  protected:
    void SetUp() override {
        SupervisionTest::SetUp();
        // Look and language are set before the router builds its first page, so the widgets start
        // out with them.
        useAppLookForTests();
        switchLanguageForTests(QStringLiteral("en"));
        RouteTable table;
        table.add(QStringLiteral("/home"), RouteFrame::window, [](const RouteArgs&) { return new QWidget; });
        table.add(QStringLiteral("/marketing/lead/:id"), RouteFrame::window,
                  [](const RouteArgs&) { return new QLabel(QStringLiteral("lead")); });
        router = std::make_unique<AppRouter>(std::move(table), QStringLiteral("/home"));
        router->view()->resize(1000, 900);
        router->view()->show();
        // The tests pass page() to the functions that open sheets, so a current page has to exist
        // before a test body runs.
        settle([&] { return router->currentPage() != nullptr; });
    }
    void TearDown() override {
        // The router goes first, so its pages are gone before the base fixture is torn down.
        router.reset();
        // Some tests switch to Arabic; without this the language would carry over into whatever
        // runs next.
        switchLanguageForTests(QStringLiteral("en"));
        SupervisionTest::TearDown();
    }

    QWidget* page() const { return router->currentPage(); }
    void answer(Json body) { service->route("GET", path, FakeResponse::json(200, std::move(body))); }
    // Waits for the sheet's one load to begin and end.
    void loaded(DrilldownSheetFrame* sheet) {
        // Waits for a request beyond those already counted. Checking isLoading alone could find it
        // false before the load has begun.
        ASSERT_TRUE(settle([&] { return service->requestsTo("GET", path).size() > seen; }));
        // Moves the mark on to the present total, so loaded has to be called once for each load;
        // skipping one would let the next call return on the old request.
        seen = service->requestsTo("GET", path).size();
        ASSERT_TRUE(settle([&] { return !sheet->controller()->state().isLoading; }));
    }
    // Gives null when the sheet holds another type of widget.
    template <class Sheet>
    Sheet* contentOf(BottomSheet* sheet) {
        return qobject_cast<Sheet*>(sheet->content());
    }

    const QString path = QStringLiteral("marketing/supervisor/drilldown/");
    // Number of drilldown requests that earlier calls of loaded have already waited for.
    size_t seen = 0;
    std::unique_ptr<AppRouter> router;
};

TEST_F(DrilldownSheetsTest, DoctorCardsShowTheirNamesAndDossierOpensTheLeadOrSaysItRegisteredDirectly) {
    // The first id holds "/" and "?" to test escaping. The second doctor has neither a lead nor an
    // Arabic name.
    answer(sheetBody(
        Json::array({sheetDoctor("L/7?x", "Dr. Huda", "د. هدى", "A"), sheetDoctor("", "Dr. Salem", "", "a")})));
    BottomSheet* holder =
        showSpecialtyDrilldownSheet(page(), QStringLiteral("cardiology"), QStringLiteral("Cardiology"));
    auto* sheet = contentOf<SpecialtyDrilldownSheet>(holder);
    ASSERT_TRUE(sheet);
    // No event has run since the sheet was opened, so the reply cannot have been handled yet.
    EXPECT_EQ(sheet->shownBody(), "skeleton");
    EXPECT_EQ(sheet->subtitle(), "Specialist Network & Clinical Output Telemetry");
    // The sheet takes 88% of its holder, so 900 would give 792; the tolerance of 2 allows for
    // rounding.
    EXPECT_NEAR(sheet->height(), 0.88 * holder->height(), 2);
    loaded(sheet);
    EXPECT_EQ(service->lastRequest().query.queryItemValue("dimension"), "specialty");
    ASSERT_EQ(sheet->shownBody(), "content");
    ASSERT_EQ(sheet->model()->rowCount(), 2);
    // With true the Arabic name is preferred, and the other name is used when the Arabic one is
    // empty.
    EXPECT_EQ(DoctorPortfolioDelegate::shownName(*sheet->model()->rowAt(0), true), "د. هدى");
    EXPECT_EQ(DoctorPortfolioDelegate::shownName(*sheet->model()->rowAt(1), true), "Dr. Salem");

    // The WhatsApp button of the first card, pressed where the card paints it.
    const QRect item = sheet->list()->visualRect(sheet->model()->index(0));
    // The button is not a widget, so the click goes to the list's viewport at the rectangle the
    // delegate reports. The layout direction is passed because the button's place depends on it.
    QTest::mouseClick(sheet->list()->viewport(), Qt::LeftButton, {},
                      DoctorPortfolioDelegate::whatsAppRect(item, sheet->list()->layoutDirection()).center());
    ASSERT_TRUE(settle([&] { return !launcher->opened.isEmpty(); }));
    // The greeting is Arabic even in the English interface, and it uses doctor_name rather than
    // the Arabic name.
    EXPECT_EQ(sheetLinkText(launcher->opened.last()), "مرحباً د. Dr. Huda، يسعدنا التواصل معك من إدارة منظومة فانتورا.");

    // Closing may delete the sheet, and the QPointer then becomes null. The check below accepts
    // either a deleted or a finished sheet.
    QPointer<BottomSheet> open = holder;
    QTest::mouseClick(sheet->list()->viewport(), Qt::LeftButton, {},
                      DoctorPortfolioDelegate::dossierRect(item, sheet->list()->layoutDirection()).center());
    EXPECT_TRUE(!open || open->isFinished()) << "the sheet closes first";
    ASSERT_TRUE(settle([&] { return router->location() != "/home"; }));
    // "/" becomes %2F and "?" becomes %3F. Unescaped, the slash would add a path segment and the
    // question mark would start a query, so ":id" could not take the whole id.
    EXPECT_EQ(router->location(), "/marketing/lead/L%2F7%3Fx") << "the id stays one path segment";

    router->pop();
    // The first sheet was closed by the navigation, so a new one is needed for the second doctor.
    holder = showSpecialtyDrilldownSheet(page(), QStringLiteral("cardiology"), QStringLiteral("Cardiology"));
    sheet = contentOf<SpecialtyDrilldownSheet>(holder);
    loaded(sheet);
    // Row 1 has an empty lead_id, so there is no page to open: a notice appears and the location
    // stays at home.
    sheet->openDossier(1);
    SnackBar* note = SnackBar::current(page());
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text(), "Doctor registered directly on the cloud tenant.");
    EXPECT_EQ(note->background(), QColor(0x00, 0x88, 0xFE));
    EXPECT_EQ(router->location(), "/home");
}

TEST_F(DrilldownSheetsTest, FacilityTilesCarryEnglishLinesAndOpenTheirLead) {
    // The interface is Arabic here, yet the two lines checked below stay English.
    switchLanguageForTests(QStringLiteral("ar"));
    answer(sheetBody(Json::array({{{"lead_id", "1002"},
                                   {"facility_name", "Al-Amal Pharmacy"},
                                   {"lead_type_display", "Pharmacy"},
                                   {"contact_person", ""},
                                   {"phone", "777"},
                                   {"region_name", "Aden North"},
                                   {"visits_logged", 4}}})));
    BottomSheet* holder = showGeographyDrilldownSheet(page(), QStringLiteral("عدن"), QStringLiteral("Aden"));
    auto* sheet = contentOf<GeographyDrilldownSheet>(holder);
    loaded(sheet);
    ASSERT_EQ(sheet->shownBody(), "content");
    const TenantFacilityRow& row = *sheet->model()->rowAt(0);
    // An empty contact person leaves a gap between the label and the dot, while the next line puts
    // "Unassigned" for a representative the reply does not mention.
    EXPECT_EQ(TenantFacilityDelegate::contactLine(row), "Pharmacy • Contact:  • 777");
    EXPECT_EQ(TenantFacilityDelegate::coverageLine(row), "Aden North • Rep: Unassigned • Visits: 4");
    sheet->whatsAppFacility(0);
    ASSERT_TRUE(settle([&] { return !launcher->opened.isEmpty(); }));
    EXPECT_TRUE(sheetLinkText(launcher->opened.last()).isEmpty()) << "no message for a facility";
    sheet->openFacility(0);
    ASSERT_TRUE(settle([&] { return router->location() != "/home"; }));
    EXPECT_EQ(router->location(), "/marketing/lead/1002");
}

// The buttons painted on the cards are reached with Tab, card after card, and pressed with Space or Enter; the
// ringed one names itself for screen readers. Arabic, so the walk also runs from the right-hand edge.
TEST_F(DrilldownSheetsTest, TabReachesEveryCardButtonAndSpaceOrEnterPressesIt) {
    switchLanguageForTests(QStringLiteral("ar"));
    // A widget has keyboard focus only while its window is active, so activation is waited for
    // before any key is sent.
    router->view()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(router->view()));
    answer(sheetBody(
        Json::array({sheetDoctor("L1", "Dr. Huda", "د. هدى", "A"), sheetDoctor("L2", "Dr. Salem", "", "B")})));
    BottomSheet* holder = showSpecialtyDrilldownSheet(page(), QStringLiteral("cardiology"), QStringLiteral("Cardiology"));
    auto* doctors = contentOf<SpecialtyDrilldownSheet>(holder);
    loaded(doctors);
    QListView* list = doctors->list();
    CardButtons* keys = doctors->cardButtons();
    // Arriving by Tab puts the ring on the first button, which is why the walk checks its first
    // entry without pressing a key.
    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(list->hasFocus());
    // Expected stops as row and button name: both buttons of card 0, then both of card 1.
    const std::pair<int, QString> walk[] = {{0, "واتساب الطبيب"}, {0, "فتح الملف"}, {1, "واتساب الطبيب"}, {1, "فتح الملف"}};
    for (size_t i = 0; i < std::size(walk); ++i) {
        SCOPED_TRACE(i);
        if (i > 0) QTest::keyClick(list, Qt::Key_Tab);
        EXPECT_EQ(keys->currentRow(), walk[i].first);
        EXPECT_EQ(keys->currentName(), walk[i].second);
        EXPECT_TRUE(list->accessibleDescription().startsWith(walk[i].second)) << list->accessibleDescription().toStdString();
    }
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_FALSE(list->hasFocus()) << "past the last button Tab goes on to the next control";

    // Focus that does not come from Tab keeps the ring where the walk left it, on card 1. Right
    // then moves within that card, so Space greets Dr. Salem and not Dr. Huda.
    list->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(list, Qt::Key_Right);  // towards the start edge in Arabic: the WhatsApp button
    EXPECT_EQ(keys->currentButton(), 0);
    QTest::keyClick(list, Qt::Key_Space);
    ASSERT_TRUE(settle([&] { return !launcher->opened.isEmpty(); }));
    EXPECT_EQ(sheetLinkText(launcher->opened.last()), "مرحباً د. Dr. Salem، يسعدنا التواصل معك من إدارة منظومة فانتورا.");
    // Left returns to the dossier button of the same card, and Return opens lead L2.
    QTest::keyClick(list, Qt::Key_Left);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(settle([&] { return router->location() != "/home"; }));
    EXPECT_EQ(router->location(), "/marketing/lead/L2");
    // Back to home, so that page() is the home page again and the later wait for another location
    // means something.
    router->pop();

    // A facility tile is pressed as a whole, its WhatsApp button on its own.
    answer(sheetBody(Json::array({{{"lead_id", "1002"}, {"facility_name", "Al-Amal Pharmacy"}, {"phone", "777"}}})));
    holder = showGeographyDrilldownSheet(page(), QStringLiteral("عدن"), QStringLiteral("Aden"));
    auto* facilities = contentOf<GeographyDrilldownSheet>(holder);
    loaded(facilities);
    facilities->list()->setFocus(Qt::TabFocusReason);
    // The first stop is the tile itself, named after its facility; its WhatsApp button is the
    // second.
    EXPECT_EQ(facilities->cardButtons()->currentName(), "Al-Amal Pharmacy");
    QTest::keyClick(facilities->list(), Qt::Key_Tab);
    EXPECT_EQ(facilities->cardButtons()->currentName(), "واتساب");
    // The launcher already holds the doctor's link, so the wait below looks for growth instead of
    // a non-empty list.
    const qsizetype launched = launcher->opened.size();
    // Key_Enter is the keypad key, which Qt reports separately from the Key_Return used above;
    // both have to press the button.
    QTest::keyClick(facilities->list(), Qt::Key_Enter);
    ASSERT_TRUE(settle([&] { return launcher->opened.size() > launched; }));
    // Shift+Tab steps back from the button to the tile, so Space opens the lead instead of sending
    // another message.
    QTest::keyClick(facilities->list(), Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(facilities->list(), Qt::Key_Space);
    ASSERT_TRUE(settle([&] { return router->location() != "/home"; }));
    EXPECT_EQ(router->location(), "/marketing/lead/1002");
}

TEST_F(DrilldownSheetsTest, FailedOrEmptyLoadsNeverLeaveASheetShimmering) {
    struct Case {
        const char* name;
        FakeResponse reply;
        std::function<BottomSheet*(QWidget*)> open;
        // Null means that there is no fixed wording and the sheet must show the controller's
        // error.
        const char* text;
        bool retry;
    };
    // The same refusal, status "error" under HTTP 200, counts as an empty list for geography but
    // as a failure with a retry button for an agent. The failed geography case is also HTTP 200:
    // its flag is text, so the row cannot be read.
    const Case cases[] = {
        {"empty specialty", FakeResponse::json(200, sheetBody(Json::array())),
         [](QWidget* a) { return showSpecialtyDrilldownSheet(a, "x", "X"); }, "No doctors mapped to this specialty.",
         false},
        {"empty geography", FakeResponse::json(200, {{"status", "error"}}),
         [](QWidget* a) { return showGeographyDrilldownSheet(a, "X", "x"); }, "No facilities mapped.", false},
        {"refused agent", FakeResponse::json(200, {{"status", "error"}}),
         [](QWidget* a) { return showAgentPortfolioSheet(a, 104, "Layla"); }, "Agent portfolio unavailable.", true},
        {"failed specialty", FakeResponse::json(500, {{"detail", "down"}}),
         [](QWidget* a) { return showSpecialtyDrilldownSheet(a, "x", "X"); }, nullptr, true},
        {"failed geography", FakeResponse::json(200, sheetBody(Json::array({{{"isActiveTenant", "yes"}}}))),
         [](QWidget* a) { return showGeographyDrilldownSheet(a, "X", "x"); }, nullptr, true},
        {"failed agent", FakeResponse::json(503, {{"detail", "busy"}}),
         [](QWidget* a) { return showAgentPortfolioSheet(a, 101, "Ali"); }, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the sheet opens, because opening it starts the load.
        service->route("GET", path, c.reply);
        BottomSheet* holder = c.open(page());
        // All three sheets share this base class, which lets one loop check them without knowing
        // which one it holds.
        auto* sheet = qobject_cast<DrilldownSheetFrame*>(holder->content());
        loaded(sheet);
        EXPECT_EQ(sheet->closeButton()->accessibleName(), QStringLiteral("Close"));
        EXPECT_EQ(sheet->shownBody(), "message");
        if (c.text) {
            EXPECT_EQ(sheet->messageText(), QString::fromUtf8(c.text));
        } else {
            // Reading the optional relies on the failed load having stored an error.
            EXPECT_EQ(sheet->messageText(), *sheet->controller()->state().errorMessage);
        }
        // isVisibleTo asks whether the button is hidden within the sheet, whatever the state of
        // the windows around it.
        EXPECT_EQ(sheet->retryButton()->isVisibleTo(sheet), c.retry);
        if (c.retry) {
            // The retry succeeds but brings null data. What is shown then is left open; the check
            // is only that the skeleton has gone.
            service->route("GET", path, FakeResponse::json(200, sheetBody(nullptr)));
            sheet->retryButton()->click();
            loaded(sheet);
            EXPECT_NE(sheet->shownBody(), "skeleton");
        }
        // Closed so that the next case does not open on top of this sheet.
        holder->close();
    }
}

TEST_F(DrilldownSheetsTest, TheAgentSheetShowsItsOwnAgentOnlyWithFiguresAndVisits) {
    // won_conversions is text and still counts as 3. The reply says nothing about doctors or
    // pharmacies, so those figures show 0.
    answer(sheetBody({{"agent_name", "Sara"},
                      {"agent_phone", "+967 711"},
                      {"total_assigned_leads", 12},
                      {"won_conversions", "3"},
                      {"recent_activities",
                       Json::array({{{"lead_name", "Al-Noor Clinic"}, {"is_gps_verified", true}, {"notes", "Met"}},
                                    {{"lead_name", "Ibn Sina"}}})}}));
    BottomSheet* first = showAgentPortfolioSheet(page(), 102, QStringLiteral("Sara"));
    auto* sara = contentOf<AgentPortfolioSheet>(first);
    loaded(sara);
    ASSERT_EQ(sara->shownBody(), "content");
    EXPECT_EQ(sara->figureTexts(), QStringList({"12\nTotal Leads", "3\nConverted", "0\nDoctors", "0\nPharmacies"}));
    EXPECT_EQ(sara->visitCardCount(), 2);
    // Two visits but one badge: the second has no is_gps_verified and is not treated as verified.
    EXPECT_EQ(sara->findChildren<QLabel*>("AgentVisitGps").size(), 1);
    sara->whatsAppButton()->click();
    ASSERT_TRUE(settle([&] { return !launcher->opened.isEmpty(); }));
    EXPECT_EQ(sheetLinkText(launcher->opened.last()), "مرحباً Sara، نود متابعة أداء المحفظة التسويقية لليوم.");
    first->close();

    // Another agent's sheet never shows Sara while its own load runs.
    service->route("GET", path, FakeResponse::json(200, sheetBody({{"agent_name", "Omar"}})).after(200));
    BottomSheet* second = showAgentPortfolioSheet(page(), 103, QStringLiteral("Omar"));
    auto* omar = contentOf<AgentPortfolioSheet>(second);
    // Runs the events that are already waiting. The reply is held back by 200, so the sheet has to
    // show its skeleton and not the data loaded for Sara.
    QCoreApplication::processEvents();
    EXPECT_EQ(omar->shownBody(), "skeleton");
    loaded(omar);
    ASSERT_EQ(omar->shownBody(), "content");
    // Omar's reply lists no activities, so any card here would be one of Sara's two visits.
    EXPECT_EQ(omar->visitCardCount(), 0);
    EXPECT_EQ(omar->visitsEmptyText(), "No recent field activities logged.");
}
