/*
 * Drives the lead detail page the way a user would and reads back what it shows, opens and sends.
 * A test first puts leads into the shared controller and canned replies into the fake service,
 * then opens the page, which looks its lead up by id, and clicks, scrolls or reloads. Page and
 * test hold the same controller, so a load the test starts reaches a page that is already open.
 * Replies have to be set before the action that asks for them. Tests about closing the page run it
 * on a router's stack, the others show it as a window of its own. Those that switch the language
 * go back to English at their end.
 */
#include "features/marketing/ui/lead_detail_screen.h"

#include "features/marketing/ui/confirm_delete_dialog.h"
#include "features/marketing/ui/delete_visit_record_dialog.h"
#include "features/marketing/ui/lead_detail_header.h"
#include "features/marketing/ui/lead_timeline_entry.h"
#include "features/marketing/ui/month_goals_grid.h"
#include "shell/ui/value_ring.h"
#include "features/marketing/ui/stage_update_sheet.h"
#include "core/settings/app_settings.h"
#include "shell/router/app_router.h"
#include "shell/router/route_table.h"
#include "shell/home/shell_drawer.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/elided_label.h"
#include "shell/ui/staggered_list.h"
#include "shell/ui/snack_bar.h"
#include "tests/features/marketing/leads/leads_fixture.h"
#include "tests/support/ui/screenshot.h"

#include <QClipboard>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Offers the page in two settings: alone, for what it shows, and on a router with a page below it,
// for what happens to the stack when the lead is deleted.
class LeadDetailTest : public LeadsTest {
  protected:
    // The page gets only an id, so the lead must already be in the controller's state, unless the
    // test wants the error page. The caller owns the page, and its end closes the window.
    std::unique_ptr<LeadDetailScreen> openDetail(const QString& id, int width = 1280) {
        auto screen = std::make_unique<LeadDetailScreen>(id, controller);
        screen->resize(width, 900);
        screen->show();
        settle();
        return screen;
    }

    // A router over a start page, the lead's page and a page to push above it.
    std::unique_ptr<AppRouter> leadRouter() {
        // The lead's factory captures the fixture for its controller, so the router must not be
        // used after the test that made it.
        RouteTable table;
        table.add(QStringLiteral("/start"), RouteFrame::window, [](const RouteArgs&) { return new QLabel("start"); });
        // The ":id" segment reaches the factory as the "id" parameter: pushing "/lead/42" builds
        // the page for "42".
        table.add(QStringLiteral("/lead/:id"), RouteFrame::window,
                  [this](const RouteArgs& args) { return new LeadDetailScreen(args.params.value("id"), controller); });
        table.add(QStringLiteral("/above"), RouteFrame::window, [](const RouteArgs&) { return new QLabel("above"); });
        auto router = std::make_unique<AppRouter>(table, QStringLiteral("/start"));
        router->view()->resize(1280, 900);
        router->view()->show();
        return router;
    }

    // Lead 42 ("demo") opened in the router above its start page.
    LeadDetailScreen* openLead42(AppRouter& router) {
        // The lead is held before the push because the page looks it up when it opens. The cast
        // gives null if another page is on top, so callers check it, and the pointer is good only
        // until the router closes that page.
        holdLeads({richLead("42", "demo")});
        router.push(QStringLiteral("/lead/42"));
        settle();
        return qobject_cast<LeadDetailScreen*>(router.currentPage());
    }
};

// Builds one activity as the service sends it. The date is plain text so that a test can pass one
// that can't be parsed, and the notes are empty so that the placeholder for missing notes shows.
Json visit(qint64 id, const char* status, const char* date) {
    return {{"id", id}, {"visit_type", "physical"}, {"status", status}, {"scheduled_date", date},
            {"notes", ""},  {"rep_details", {{"id", 1}, {"full_name", "Ali Saleh"}}}};
}

}  // namespace

// Takes one open page through three states of the list: holding its lead, lacking it, and holding
// a newer version. Whether the error page shows depends on the page ever having found its lead,
// not on what the list holds now.
TEST_F(LeadDetailTest, KeepsTheLastVersionOfItsLeadThroughReloadsAndErrsOnlyForALeadNeverFound) {
    holdLeads({richLead("42", "demo", {{"lead_score", 40}}), richLead("43", "new")});
    auto screen = openDetail(QStringLiteral("42"));
    ASSERT_FALSE(screen->showsErrorPage()) << "ids are compared as text";
    EXPECT_EQ(screen->stageText()->text(), QStringLiteral("DEMO"));

    // The reload empties the list and then lacks the lead: the last version stays.
    service->route("GET", "marketing/leads/", FakeResponse::json(200, pageOf({richLead("43", "new")})).after(150));
    // The load is started but not yet awaited. Its reply comes 150 ms late, so after settling the
    // list is already emptied and not yet refilled, and the page can be checked in between.
    // Running the same task later brings the reply in.
    auto reload = controller->loadLeads();
    settle();
    ASSERT_TRUE(state().leads.isEmpty());
    EXPECT_FALSE(screen->showsErrorPage());
    run(std::move(reload));
    EXPECT_FALSE(screen->showsErrorPage());
    EXPECT_EQ(screen->shownLead()->id, QStringLiteral("42"));

    // A newer version replaces it once a page holds it again.
    holdLeads({richLead("42", "negotiating", {{"lead_score", 75}})});
    EXPECT_EQ(screen->stageText()->text(), QStringLiteral("NEGOTIATING"));
    // The ring takes a share of one and the text the plain score: 75 gives 0.75 on the ring and
    // "75" beside it.
    EXPECT_DOUBLE_EQ(screen->scoreRing()->value(), 0.75);
    EXPECT_EQ(screen->scoreText()->text(), QStringLiteral("75"));

    // A route stop is found when the list lacks the lead; an id never found shows the error page.
    useController(MarketingWorkspaceState{.routeStops = {Lead::fromJson(richLead("a/b?c", "new"))}});
    // The id holds "/" and "?", which would break it apart if it were read as a path, so finding
    // it shows that the whole text is compared.
    EXPECT_FALSE(openDetail(QStringLiteral("a/b?c"))->showsErrorPage());
    auto missing = openDetail(QStringLiteral("999"));
    EXPECT_TRUE(missing->showsErrorPage());
    EXPECT_EQ(missing->errorText()->text(), QStringLiteral("No leads match your criteria."));
}

// A lead missing because the list failed to load is no lead that matches nothing: the page shows the failure,
// on a page open when the load fails and on one opened after.
TEST_F(LeadDetailTest, ALeadMissingFromAFailedLoadShowsTheFailureNotTheEmptyText) {
    // Both pages must show something other than this text once the load has failed.
    const QString empty = QStringLiteral("No leads match your criteria.");
    // This page opens before any load has failed, so it starts on the error page for a lead not
    // found and has to change its text when the failure arrives.
    auto open = openDetail(QStringLiteral("42"));
    ASSERT_TRUE(open->showsErrorPage());
    service->route("GET", "marketing/leads/", FakeResponse::json(500, {{"detail", "Leads offline"}}));
    run(controller->loadLeads());
    ASSERT_TRUE(state().leadsFailed);
    EXPECT_TRUE(open->showsErrorPage());
    EXPECT_NE(open->errorText()->text(), empty);
    // Only the server's own words are looked for, which leaves the page free to put others around
    // them.
    EXPECT_TRUE(open->errorText()->text().contains(QStringLiteral("Leads offline")))
        << open->errorText()->text().toStdString();
    // The failure's text stays once it has been told.
    controller->clearMessages();
    // Clearing removes the message from the shared state. The open page must have kept its own
    // copy, or its text would fall back here.
    settle();
    EXPECT_TRUE(open->errorText()->text().contains(QStringLiteral("Leads offline")));

    // This page opens after the message was cleared, so it is asked only for some text other than
    // the empty-result one, not for the server's words.
    auto later = openDetail(QStringLiteral("42"));
    EXPECT_TRUE(later->showsErrorPage());
    EXPECT_NE(later->errorText()->text(), empty);
    EXPECT_FALSE(later->errorText()->text().isEmpty());

    // The page has the refresh its failure text offers: F5 loads the list again and the lead shows.
    open.reset();
    // The good reply replaces the failing route before F5 is pressed, otherwise the refresh would
    // fail again.
    servePage({richLead("42", "demo")});
    // Qt hands shortcuts only to the active window, so the page is activated and focused before
    // the key is sent.
    later->activateWindow();
    later->setFocus();
    QTest::keyClick(later.get(), Qt::Key_F5);
    ASSERT_TRUE(waitFor([&] { return !later->showsErrorPage(); }));
    EXPECT_EQ(later->stageText()->text(), QStringLiteral("DEMO"));
    EXPECT_EQ(later->errorRefreshButton()->accessibleName(), QStringLiteral("Refresh"));
}

// Three rules meet in this table. The header is green for a converted lead or the exact stage
// "won"; delete is hidden once the lead is converted; deploy shows in the DISTRIBUTOR and SUPPLIER
// rows only. The stage text's colour follows a rule of its own that ignores case: "WON" gets green
// text under a header that stays blue.
TEST_F(LeadDetailTest, HeaderColourDeleteAndDeployFollowTheStageTheFlagAndTheRole) {
    struct Case {
        const char* stage;
        bool converted;
        const char* role;
        bool green, deleteShown, deployShown;
        QColor stageColor;
    };
    // Colours of the stage text, not of the header. A stage the page does not know, such as
    // "paused", falls back to grey.
    const QColor blue(0x21, 0x96, 0xF3), orange(0xFF, 0x98, 0x00), green(0x4C, 0xAF, 0x50), grey(0x9E, 0x9E, 0x9E);
    const std::vector<Case> cases = {
        {"new", false, "DISTRIBUTOR", false, true, true, blue},
        {"won", false, "SUPPLIER", true, true, true, green},
        {"won", false, "MED_REP", true, true, false, green},
        {"new", true, "SUPERUSER", true, false, false, blue},
        {"NEGOTIATING", false, "MED_REP", false, true, false, orange},
        {"WON", false, "MED_REP", false, true, false, green},
        {"paused", false, "MED_REP", false, true, false, grey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stage) + (c.converted ? " converted " : " ") + c.role);
        // Role and lead are set before the page is built, and each row gets a new page, so nothing
        // carries over from the row before.
        signInAs(QString::fromLatin1(c.role));
        holdLeads({richLead("7", c.stage, {{"is_converted", c.converted}})});
        auto screen = openDetail(QStringLiteral("7"));
        EXPECT_EQ(screen->header()->color(), c.green ? QColor(0x16, 0xC6, 0x0C) : QColor(0x00, 0x88, 0xFE));
        // isVisibleTo asks whether the button is hidden anywhere between itself and the page.
        // Being scrolled out of view does not count as hidden.
        EXPECT_EQ(screen->deleteButton()->isVisibleTo(screen.get()), c.deleteShown);
        EXPECT_EQ(screen->deployButton()->isVisibleTo(screen.get()), c.deployShown);
        // QColor::name() gives lower-case "#rrggbb", so the style sheet must write the colour that
        // way, for example "#2196f3" for the blue.
        EXPECT_TRUE(screen->stageText()->styleSheet().contains(c.stageColor.name())) << "stage colour";
    }
}

// Covers both outcomes of a choice: the stage the lead already has must cause no request, a
// different one must post exactly the new stage.
TEST_F(LeadDetailTest, TheCurrentStageSendsNothingAnotherOneMovesTheLead) {
    holdLeads({richLead("5", "contacted")});
    service->route("POST", "marketing/leads/5/update-stage/", FakeResponse::json(200, {{"success", true}}));
    auto screen = openDetail(QStringLiteral("5"));
    QTest::mouseClick(screen->stageCard(), Qt::LeftButton);
    settle();
    auto* sheet = screen->findChild<StageUpdateSheet*>();
    // The sheet may hang under the page itself or be the content of a bottom sheet that belongs to
    // the window, so both places are searched.
    if (!sheet) {
        for (BottomSheet* open : screen->window()->findChildren<BottomSheet*>())
            sheet = qobject_cast<StageUpdateSheet*>(open->content());
    }
    ASSERT_NE(sheet, nullptr);
    saveScreenshot(sheet, QStringLiteral("stage_update_sheet_en"));
    // Picks the row of the stage the lead is already in. The recorded requests must still be empty
    // afterwards.
    QTest::mouseClick(sheet->row(QStringLiteral("contacted")), Qt::LeftButton);
    settle();
    EXPECT_TRUE(service->requestsTo("POST", "marketing/leads/5/update-stage/").empty());

    // Goes past the sheet and calls the step that follows a choice directly.
    screen->updateStage(*screen->shownLead(), QStringLiteral("won"));
    // The text reads "CONTACTED" before anything is sent, so the recorded request is the half of
    // the condition that makes this wait.
    ASSERT_TRUE(waitFor([&] { return screen->stageText()->text() == QStringLiteral("CONTACTED") &&
                                     !service->requestsTo("POST", "marketing/leads/5/update-stage/").empty(); }));
    EXPECT_EQ(service->requestsTo("POST", "marketing/leads/5/update-stage/")[0].json(), (Json{{"new_stage", "won"}}));
}

// Each row gives one lead, one button and the outcome. The launcher records links instead of
// opening them, so the exact text handed to the system can be compared.
TEST_F(LeadDetailTest, ContactActionsDialTheCleanedPhoneAndMapTheCoordinatesFirst) {
    // A fixed maps host makes the expected map links independent of the settings in force; the
    // reset at the end undoes it.
    AppSettings::instance().setForTesting(AppSettings::Key::mapsHost, QStringLiteral("maps.example.org"));
    struct Case {
        const char* name;
        Json lead;
        const char* button;
        const char* opened;  // empty: nothing opens
        const char* message;  // the red snack bar, if any
    };
    // Cleaning a phone keeps the leading plus and the digits: "+967 (77) 123-45 67" becomes
    // "+967771234567". For the map, coordinates come before a stored link, and their comma is
    // encoded as "%2C". A stored link with a javascript or file scheme opens nothing.
    const std::vector<Case> cases = {
        {"phone cleaned", {{"phone_number", "+967 (77) 123-45 67"}}, "call", "tel:+967771234567", ""},
        {"no phone", {{"phone_number", ""}}, "call", "", "No phone number available for this lead."},
        {"no phone for chat", {{"phone_number", ""}}, "whatsapp", "", "No phone number available for WhatsApp."},
        {"coordinates win",
         {{"gps_coordinates", "15.3694,44.191"}, {"google_maps_url", "https://maps.example.org/?q=x"}},
         "map", "https://maps.example.org/maps/search/?api=1&query=15.3694%2C44.191", ""},
        {"stored link", {{"google_maps_url", "https://maps.example.org/?q=Aden"}}, "map",
         "https://maps.example.org/?q=Aden", ""},
        {"script link refused", {{"google_maps_url", "javascript:alert(1)"}}, "map", "", ""},
        {"file link refused", {{"google_maps_url", "file:///etc/passwd"}}, "map", "", ""},
        {"nothing to map", Json::object(), "map", "", "No GPS or Maps URL mapped for this lead."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The launcher is shared by all rows, so a link left from the row before would be counted
        // again.
        launcher->opened.clear();
        holdLeads({richLead("9", "new", c.lead)});
        auto screen = openDetail(QStringLiteral("9"));
        QTest::mouseClick(screen->contactButton(QString::fromLatin1(c.button)), Qt::LeftButton);
        settle(20);
        QStringList expected;
        // An empty text in the row leaves the expected list empty, and the comparison then proves
        // that nothing was opened.
        if (*c.opened) expected << QString::fromUtf8(c.opened);
        EXPECT_EQ(launcher->opened, expected);
        SnackBar* bar = SnackBar::current(screen.get());
        if (*c.message) {
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->text(), QString::fromUtf8(c.message));
            EXPECT_EQ(bar->kind(), SnackBar::Kind::error);
        } else if (bar) {
            // A row without a message still allows a bar of another kind; only an error bar would
            // contradict it.
            EXPECT_NE(bar->kind(), SnackBar::Kind::error) << bar->text().toStdString();
        }
    }
    AppSettings::instance().resetForTesting();
}

// The sections enter one after another (faded out and 50 px low at the first show, in place once the entrance
// has ended), and the bar opens the app's drawer beside its back button.
TEST_F(LeadDetailTest, SectionsEnterOneAfterAnotherAndTheBarOpensTheDrawer) {
    holdLeads({richLead("4", "new", {})});
    // Built by hand because openDetail settles after showing, and the entrance could be under way
    // before its first state is looked at.
    auto screen = std::make_unique<LeadDetailScreen>(QStringLiteral("4"), controller);
    screen->resize(1280, 900);
    StaggeredList* sections = screen->sections();
    ASSERT_NE(sections, nullptr);
    EXPECT_EQ(sections->entrance().durationMs, 400);
    EXPECT_EQ(sections->entrance().slidePx, 50);
    ASSERT_GE(sections->itemCount(), 5);
    screen->show();
    // At the first show the last section waits its turn: still invisible and 50 px below its place.
    QWidget* last = sections->item(sections->itemCount() - 1);
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(last->graphicsEffect());
    ASSERT_NE(fade, nullptr);
    EXPECT_DOUBLE_EQ(fade->opacity(), 0.0);
    // The position is relative to the section's own parent, where its final place is 0, so 50 is
    // the whole slide still to come.
    EXPECT_EQ(last->y(), 50);
    EXPECT_LT(StaggeredList::entranceDelayMs(0), StaggeredList::entranceDelayMs(sections->itemCount() - 1));
    // The ten seconds are only an upper limit; the wait ends as soon as the last section is in
    // place.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sections->isAnimating(); }, 10000));
    for (int i = 0; i < sections->itemCount(); ++i) {
        // The fade effect must be gone, not just fully opaque, because Qt draws a widget with an
        // effect through an extra off-screen step.
        EXPECT_EQ(sections->item(i)->graphicsEffect(), nullptr) << i;
        EXPECT_EQ(sections->item(i)->y(), 0) << i;
    }

    ASSERT_NE(screen->drawerButton(), nullptr);
    EXPECT_EQ(screen->drawerButton()->accessibleName(), QStringLiteral("Menu"));
    QTest::mouseClick(screen->drawerButton(), Qt::LeftButton);
    settle();
    // The drawer is searched from the window, since it covers more than the page that opened it.
    auto* drawer = screen->window()->findChild<ShellDrawer*>();
    ASSERT_NE(drawer, nullptr);
    EXPECT_TRUE(drawer->isVisible());
}

// The header collapses as the page scrolls: its lower edge goes with the page, its avatar and texts rise at half
// the page's speed and fade, and once it has gone under the bar the bar carries the title.
TEST_F(LeadDetailTest, TheHeaderCollapsesUnderTheBarAsThePageScrolls) {
    Json lead = richLead("4", "new", {{"facility_name", "Al-Noor Clinic"}});
    Json visits = Json::array();
    // Six visits in a window 520 px high make the page long enough to scroll by the full height of
    // the header.
    for (int i = 0; i < 6; ++i) visits.push_back(visit(80 + i, "planned", "2026-03-07T14:05:00"));
    lead["activities"] = visits;
    holdLeads({lead});
    auto screen = std::make_unique<LeadDetailScreen>(QStringLiteral("4"), controller);
    screen->resize(1280, 520);
    screen->show();
    settle();
    LeadDetailHeader* header = screen->header();
    QWidget* viewport = screen->scrollArea()->viewport();
    QScrollBar* scroll = screen->scrollArea()->verticalScrollBar();
    const int height = header->height();
    ASSERT_GT(height, 150);
    // A scroll bar clamps values above its maximum. Without this room the later scroll by the
    // header's height would stop short and the collapse would never be complete.
    ASSERT_GT(scroll->maximum(), height);
    // Gives a widget's top edge as seen in the view, so the scroll offset is already included.
    const auto inView = [&](const QWidget* w) { return w->mapTo(viewport, QPoint(0, 0)).y(); };
    const int titleTop = inView(header->titleLabel());
    // A missing or disabled effect counts as fully opaque, so the header is free to drop its
    // effect while at rest.
    const auto opacity = [&] {
        auto* fade = qobject_cast<QGraphicsOpacityEffect*>(header->body()->graphicsEffect());
        return fade && fade->isEnabled() ? fade->opacity() : 1.0;
    };
    EXPECT_DOUBLE_EQ(opacity(), 1.0);
    EXPECT_FALSE(screen->barTitle()->isVisible());

    // After 60 px the header's lower edge has gone up 60, but the title only 30, so inside the
    // header it has moved 30 down. The opacity falls by the share scrolled: a header 200 px high
    // would be at 1 - 60/200 = 0.7.
    scroll->setValue(60);
    QCoreApplication::processEvents();
    EXPECT_EQ(inView(header) + height, height - 60) << "the lower edge goes with the page";
    EXPECT_EQ(inView(header->titleLabel()), titleTop - 30) << "the title rises at half the speed";
    EXPECT_NEAR(opacity(), 1.0 - 60.0 / height, 0.01);
    EXPECT_FALSE(screen->barTitle()->isVisible());
    saveScreenshot(screen.get(), "lead_header_scrolled_60");

    // Scrolling by exactly the header's height brings the opacity to 0 and is the point from which
    // the bar shows the title.
    scroll->setValue(height);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(opacity(), 0.0);
    EXPECT_TRUE(screen->barTitle()->isVisible());
    saveScreenshot(screen.get(), "lead_header_collapsed");
    EXPECT_EQ(screen->barTitle()->text(), QStringLiteral("Al-Noor Clinic"));

    // Back at the top the title must return to its first position exactly, which fails if shifts
    // add up from one scroll to the next.
    scroll->setValue(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(inView(header->titleLabel()), titleTop);
    EXPECT_DOUBLE_EQ(opacity(), 1.0);
    EXPECT_FALSE(screen->barTitle()->isVisible());
}

// In Arabic the page still shows the stage key and the specialty as stored, and its English-only texts in English.
TEST_F(LeadDetailTest, InArabicTheKeysShowAsStoredAndTheEnglishOnlyTextsStayEnglish) {
    Json lead = richLead("9", "negotiating", {{"specialty_category", "general_surgery"}, {"phy_name", "Dr. Huda"}});
    // Each gap in this visit brings out one fixed text: no representative gives "Unknown Agent",
    // the empty notes give the placeholder, and the flag gives "GPS Verified".
    Json bare = visit(75, "completed", "2026-03-07T14:05:00");
    bare.erase("rep_details");
    bare["is_gps_verified"] = true;
    lead["activities"] = Json::array({bare});
    holdLeads({lead});
    switchLanguageForTests(QStringLiteral("ar"));
    auto screen = openDetail(QStringLiteral("9"));
    // These texts are looked for among all labels that show on the page, because where each one
    // sits does not matter here.
    QStringList shown;
    for (const QLabel* label : screen->findChildren<QLabel*>())
        if (label->isVisibleTo(screen.get())) shown << label->text();
    EXPECT_EQ(screen->stageText()->text(), QStringLiteral("NEGOTIATING"));
    EXPECT_EQ(screen->findChild<LeadDetailHeader*>()->subtitleLabel()->text(), QStringLiteral("Dr. Huda • general_surgery"));
    EXPECT_EQ(screen->deleteButton()->toolTip(), QStringLiteral("Delete Lead"));
    for (const char* english : {"Tap to update stage", "No clinical objections or notes recorded.", "Unknown Agent",
                                "GPS Verified"})
        EXPECT_TRUE(shown.contains(QString::fromLatin1(english))) << english;
    // The language holds for the whole application, so it goes back to English for the tests that
    // follow.
    switchLanguageForTests(QStringLiteral("en"));
}

TEST_F(LeadDetailTest, CopyPutsThreeLinesEvenWithAnEmptyFacility) {
    holdLeads({richLead("3", "new", {{"facility_name", ""}, {"phy_name", "Dr. Huda"}, {"phone_number", "+967 1"}})});
    auto screen = openDetail(QStringLiteral("3"));
    QTest::mouseClick(screen->contactButton(QStringLiteral("copy")), Qt::LeftButton);
    // The order is facility, doctor, phone. An empty facility leaves an empty first line, so the
    // doctor stays on the second and the phone on the third.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("\nDr. Huda\n+967 1"));
    ASSERT_NE(SnackBar::current(screen.get()), nullptr);
    EXPECT_EQ(SnackBar::current(screen.get())->text(), QStringLiteral("Copied!"));
}

TEST_F(LeadDetailTest, GoalsAndTimelineShowTheirMonthsDatesAndDeletions) {
    Json lead = richLead("8", "new", {{"target_mar", 4}, {"target_total", 4}});
    lead["activities"] = Json::array({visit(71, "completed", "2026-03-07T14:05:00"), visit(72, "planned", "soon")});
    holdLeads({lead});
    auto screen = openDetail(QStringLiteral("8"), 600);
    // Checks both sides of the limit: 600 px still gives four columns, 601 px gives six.
    EXPECT_EQ(screen->goalsGrid()->columns(), 4) << "exactly 600 px is narrow";
    screen->resize(601, 900);
    settle();
    EXPECT_EQ(screen->goalsGrid()->columns(), 6);
    // Tiles count from zero for January, so tile 2 is March, the month given a target of 4 above,
    // and tile 3 is April.
    EXPECT_TRUE(screen->goalsGrid()->tile(2)->property("highlighted").toBool());
    EXPECT_FALSE(screen->goalsGrid()->tile(3)->property("highlighted").toBool());
    EXPECT_EQ(screen->goalsTotal()->text(), QStringLiteral("Total Today: 4"));

    const auto entries = screen->timeline()->findChildren<LeadTimelineEntry*>();
    ASSERT_EQ(entries.size(), 2);
    // The stored 14:05 is shown on the twelve-hour clock as 02:05 PM.
    EXPECT_EQ(entries[0]->dateLabel()->text(), QStringLiteral("Mar 07, 02:05 PM"));
    EXPECT_TRUE(entries[1]->dateLabel()->text().isEmpty()) << "an unreadable date shows nothing";
    EXPECT_EQ(entries[1]->notesLabel()->text(), QStringLiteral("No clinical objections or notes recorded."));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->sections()->isAnimating(); }));  // the sections have entered
    saveScreenshot(screen.get(), QStringLiteral("lead_detail_narrow_en"));
    screen->resize(1280, 1400);
    switchLanguageForTests(QStringLiteral("ar"));
    saveScreenshot(screen.get(), QStringLiteral("lead_detail_1280_ar"));
    switchLanguageForTests(QStringLiteral("en"));

    // A held press asks; DELETE sends and the reload drops the entry.
    service->route("DELETE", "marketing/activities/72/", FakeResponse::empty(204));
    // The reply for the reload is the same lead without visit 72, so the entry can leave the
    // timeline only through fresh data from the service.
    Json after = lead;
    after["activities"] = Json::array({visit(71, "completed", "2026-03-07T14:05:00")});
    servePage({after});
    // The press is held until it has asked: a fixed wait can end, on a busy machine, before the press timer's
    // turn has come, and the release then cancels it.
    QTest::mousePress(entries[1], Qt::LeftButton, {}, QPoint(80, 20));
    // Checked right after the press, before the hold time can have passed, so a dialog here would
    // mean that a plain click is enough.
    EXPECT_EQ(screen->findChild<DeleteVisitRecordDialog*>(), nullptr) << "only a held press asks";
    ASSERT_TRUE(waitFor([&] { return screen->findChild<DeleteVisitRecordDialog*>() != nullptr; }));
    QTest::mouseRelease(entries[1], Qt::LeftButton, {}, QPoint(80, 20));
    auto* dialog = screen->findChild<DeleteVisitRecordDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("Delete Visit Record?"));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    // The entries are looked up afresh, since a reload may replace the widgets found earlier.
    ASSERT_TRUE(waitFor([&] { return screen->timeline()->findChildren<LeadTimelineEntry*>().size() == 1; }));
    EXPECT_EQ(service->requestsTo("DELETE", "marketing/activities/72/").size(), 1u);
}

// A page opened above the lead while its delete runs stays open; the deleted lead's page is what goes.
TEST_F(LeadDetailTest, ADeletedLeadClosesItsOwnPageAndLeavesThePageOpenedAboveIt) {
    const std::unique_ptr<AppRouter> held = leadRouter();
    AppRouter& router = *held;
    LeadDetailScreen* detail = openLead42(router);
    ASSERT_TRUE(detail);

    // The gate keeps the DELETE unanswered until it is opened, which gives the test time to push
    // another page while the deletion is still running.
    auto gate = std::make_shared<ReplyGate>();
    service->route("DELETE", "marketing/leads/42/", FakeResponse::empty(204).heldBy(gate));
    servePage({});
    detail->confirmDelete();
    // The push has to wait until the request is out; pushed earlier, the page above would not have
    // been opened during the deletion.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service->requestsTo("DELETE", "marketing/leads/42/").empty(); }, 5000));
    router.push(QStringLiteral("/above"));
    settle();
    gate->open();
    // The stack holds "/start", "/lead/42" and "/above" until the reply arrives, so a size of two
    // means one page has been closed. From here on the lead page's pointer must not be used.
    ASSERT_TRUE(QTest::qWaitFor([&] { return router.locations().size() == 2; }, 5000));
    EXPECT_EQ(router.locations(), (QStringList{"/start", "/above"}));
    EXPECT_EQ(router.location(), QStringLiteral("/above"));
    ASSERT_TRUE(router.currentPage());
    EXPECT_EQ(qobject_cast<QLabel*>(router.currentPage())->text(), QStringLiteral("above"));

    // Closing a page that is on top is a pop; one that is not on the stack changes nothing.
    QLabel stray;
    // The result tells whether a page was closed: false for one that is not on the stack, true for
    // the top page, and false again when only one is left.
    EXPECT_FALSE(router.closePage(&stray));
    EXPECT_TRUE(router.closePage(router.currentPage()));
    EXPECT_EQ(router.locations(), QStringList{"/start"});
    EXPECT_FALSE(router.closePage(router.currentPage())) << "the only page stays";
}

// A refused deletion leaves the page where it was, with its lead and its delete button, and says why.
TEST_F(LeadDetailTest, ARefusedDeletionKeepsThePageAndSaysWhy) {
    const std::unique_ptr<AppRouter> held = leadRouter();
    AppRouter& router = *held;
    LeadDetailScreen* detail = openLead42(router);
    ASSERT_TRUE(detail);
    service->route("DELETE", "marketing/leads/42/", FakeResponse::json(400, {{"message", "Lead has open visits."}}));
    detail->confirmDelete();
    // The bar is the visible sign that the refusal has been dealt with, so the stack and the page
    // are checked only after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return SnackBar::current(detail) != nullptr; }, 5000));
    EXPECT_EQ(SnackBar::current(detail)->kind(), SnackBar::Kind::error);
    EXPECT_TRUE(SnackBar::current(detail)->text().contains(QStringLiteral("Lead has open visits.")))
        << SnackBar::current(detail)->text().toStdString();
    EXPECT_EQ(router.locations(), (QStringList{"/start", "/lead/42"}));
    EXPECT_FALSE(detail->showsErrorPage());
    EXPECT_EQ(detail->shownLead()->id, QStringLiteral("42"));
    EXPECT_TRUE(detail->deleteButton()->isEnabled()) << "another try is possible";
}

// WhatsApp opens the lead's chat with the greeting of the language in force.
TEST_F(LeadDetailTest, WhatsAppGreetsTheDoctorInEachLanguage) {
    // The name is stored without a title, so the "Dr." in the expected greeting comes from the
    // greeting itself.
    holdLeads({richLead("5", "new", {{"phy_name", "Huda"}, {"phone_number", "777123456"}})});
    auto screen = openDetail(QStringLiteral("5"));
    const struct {
        const char* language;
        QString greeting;
    } cases[] = {
        {"en", QStringLiteral("Hello Dr. Huda, reaching out from Vantora...")},
        {"ar", QStringLiteral("مرحباً د. Huda، أتواصل معك من منظومة فانتورا...")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // The language changes while the page is open, so the greeting has to be chosen at the
        // click, not when the page is built.
        switchLanguageForTests(QString::fromLatin1(c.language));
        // Emptied each round, or the wait below would end at once on the link of the language
        // before.
        launcher->opened.clear();
        QTest::mouseClick(screen->contactButton(QStringLiteral("whatsapp")), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !launcher->opened.isEmpty(); }, 5000));
        const QUrl link(launcher->opened.back());
        EXPECT_EQ(link.host(), QStringLiteral("wa.me"));
        // Full decoding turns the percent-encoded text back into plain characters, so the Arabic
        // greeting can be compared as it is written.
        EXPECT_EQ(QUrlQuery(link).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), c.greeting);
    }
    switchLanguageForTests(QStringLiteral("en"));
}

// The month grid runs from the start edge of the language in force, also after a switch on the open page.
TEST(MonthGoalsGridTest, TheMonthsRunFromTheStartEdgeAfterEveryLanguageSwitch) {
    // The grid has no direction of its own and takes it from the page, as Qt widgets do, so
    // turning the page is enough to turn the grid.
    QWidget page;
    page.setLayoutDirection(Qt::LeftToRight);
    auto* grid = new MonthGoalsGrid(&page);
    page.resize(600, 300);
    grid->resize(600, 300);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // Tiles 0 and 1 are January and February; which of them lies further left tells the direction
    // of the row.
    const auto januaryAtLeft = [&] { return grid->tile(0)->geometry().left() < grid->tile(1)->geometry().left(); };
    EXPECT_TRUE(januaryAtLeft());
    // No events are processed between the switch and the check, so the tiles must move as part of
    // the direction change itself.
    page.setLayoutDirection(Qt::RightToLeft);
    EXPECT_FALSE(januaryAtLeft()) << "January not at the right in Arabic";
    page.setLayoutDirection(Qt::LeftToRight);
    EXPECT_TRUE(januaryAtLeft()) << "the grid stays right to left after the switch back";
}

namespace {

// The two buttons under the stage card show whole, at the host's window and a narrower one, in both languages,
// once the sections have entered.
TEST_F(LeadDetailTest, TheLogFieldVisitButtonShowsWhole) {
    holdLeads({richLead("4", "new", {})});
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        switchLanguageForTests(QString::fromLatin1(language));
        auto screen = openDetail(QStringLiteral("4"));
        screen->resize(1280, 512);
        // During the entrance the sections still slide, and the button would be measured away from
        // its final place.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->sections()->isAnimating(); }, 10000));
        settle();
        auto* button = screen->findChild<QPushButton*>(QStringLiteral("LogFieldVisit"));
        ASSERT_NE(button, nullptr);
        // Scrolled into the middle of the view: what of it shows is all of it.
        auto* scroll = screen->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        // The margin of 100 px above and below keeps the button off the edges of the view, so
        // anything cut off is cut by its own section.
        scroll->ensureWidgetVisible(button, 0, 100);
        settle();
        // The visible region leaves out what parents clip, so its size equals the button's only if
        // no part is cut.
        EXPECT_EQ(button->visibleRegion().boundingRect().size(), button->size());
        EXPECT_GE(button->height(), 50);
    }
    switchLanguageForTests(QStringLiteral("en"));
}

}  // namespace
