// Pictures of the field-work screens in both languages, wide and narrow, for a person to look at.
#include "features/marketing/ui/inventory_cards.h"
#include "features/marketing/ui/inventory_screen.h"
#include "features/marketing/ui/sample_request_dialog.h"
#include "features/marketing/ui/smart_route_screen.h"
#include "features/marketing/ui/visit_report_screen.h"
#include "shell/ui/signature_pad.h"
#include "tests/features/marketing/fieldops/fieldops_fixture.h"
#include "tests/support/ui/screenshot.h"

#include <QPlainTextEdit>
#include <QTabBar>

namespace {

// Builds one route stop whose gaps depend on its number, so a single list shows complete and
// sparse cards side by side. Multiples of 4 lose the facility name and multiples of 3 the address:
// stop 12 lacks both, stop 7 has both and classification A. The coordinates append the number to a
// prefix, so stop 12 lies at "15.312,44.212"; without `positioned` the field is an empty string,
// not absent.
Json fieldShotsStop(int i, bool positioned) {
    return {{"id", std::to_string(i)},
            {"facility_name", i % 4 == 0 ? "" : "Al-Shifa Clinic " + std::to_string(i)},
            {"phy_name", "Dr. Amal Saleh"},
            {"address", i % 3 == 0 ? "" : "Hadda Street, Sana'a"},
            {"gps_coordinates", positioned ? "15.3" + std::to_string(i) + ",44.2" + std::to_string(i) : ""},
            {"classification", i % 2 ? "A" : "B"},
            {"lead_score", 50 + i}};
}

class FieldScreensShots : public FieldOpsTest {
  protected:
    // Takes four pictures of the live screen in its present state, both widths in English and then
    // both in Arabic, named like visit_report_empty_1280_en. The same widget is relabelled and
    // resized rather than rebuilt, so typed text and drawn strokes must survive the language
    // switch to appear in each picture.
    void shoot(QWidget* screen, const QString& name) {
        for (const char* language : {"en", "ar"}) {
            switchLanguageForTests(QString::fromLatin1(language));
            for (int width : {1280, 420}) {
                screen->resize(width, 860);
                // The event loop has to run after the resize, or the picture could catch the
                // former layout.
                settle();
                saveScreenshot(screen, name + QStringLiteral("_%1_%2").arg(width).arg(QString::fromLatin1(language)));
            }
        }
        // Back to English, so whatever the case does next starts from the same language.
        switchLanguageForTests(QStringLiteral("en"));
    }
};

TEST_F(FieldScreensShots, EveryScreenAndState) {
    connectivity->setOnline(false);
    {
        VisitReportScreen empty(QStringLiteral("42"), QStringLiteral("Al-Noor Specialist Clinic & Diagnostics Center"), controller);
        empty.show();
        shoot(&empty, QStringLiteral("visit_report_empty"));
        // The fake picker answers with what `next` holds when it is asked, so the path is set
        // before takePhoto().
        picker->next = photoFile(QStringLiteral("front.jpg"), QSize(1600, 1200));
        run(empty.takePhoto());
        empty.notesEdit()->setPlainText(QStringLiteral("Discussed the new line; left samples."));
        QTest::mousePress(empty.signaturePad(), Qt::LeftButton, {}, QPoint(30, 60));
        // Twelve moves draw a sawtooth: x = 40, 60, 80, 100 give y = 100, 60, 80, 100, and the
        // pattern repeats every 60 pixels.
        for (int x = 40; x <= 260; x += 20) QTest::mouseMove(empty.signaturePad(), QPoint(x, 60 + (x % 60)));
        QTest::mouseRelease(empty.signaturePad(), Qt::LeftButton, {}, QPoint(270, 100));
        shoot(&empty, QStringLiteral("visit_report_filled"));
    }

    Json stops = Json::array();
    // Stop 5 is the one without a position, so the list also shows how such a stop looks among
    // located ones.
    for (int i = 1; i <= 12; ++i) stops.push_back(fieldShotsStop(i, i != 5));
    service->route("GET", "marketing/routing/optimize/",
                   FakeResponse::json(200, {{"status", "success"}, {"data", {{"optimized_waypoints", stops}}}}));
    {
        SmartRouteScreen route(controller);
        route.show();
        // The stops arrive asynchronously; a picture taken earlier would show another view under
        // the name of this one.
        ASSERT_TRUE(waitFor([&] { return route.view() == SmartRouteScreen::View::stops; }));
        shoot(&route, QStringLiteral("smart_route_stops"));
        // A success without `data` replaces the route, and the controller is asked directly. The
        // open screen has to follow the changed state by itself.
        service->route("GET", "marketing/routing/optimize/", FakeResponse::json(200, {{"status", "success"}}));
        run(controller->optimizeRoute(Json::object()));
        shoot(&route, QStringLiteral("smart_route_empty"));
    }

    // One line in stock and one at zero, so both looks of a stock card are in the picture.
    Json stock = Json::array(
        {{{"id", 1}, {"collateral", 11}, {"collateral_details", {{"id", 11}, {"name", "Amoxicillin 500 mg"}, {"item_type", "sample"}}},
          {"quantity_on_hand", 24}, {"last_restocked", "2026-11-02T08:00:00Z"}},
         {{"id", 2}, {"collateral", 12}, {"collateral_details", {{"id", 12}, {"name", "Clinic brochure"}, {"item_type", "brochure"}}},
          {"quantity_on_hand", 0}, {"last_restocked", "2026-10-15T08:00:00Z"}}});
    // The pending request has an empty creation date, which leaves its date blank on the card.
    Json requests = Json::array(
        {{{"id", 9}, {"collateral", 11}, {"collateral_details", {{"name", "Amoxicillin 500 mg"}}}, {"requested_qty", 10},
          {"status", "approved"}, {"created_at", "2026-11-20T10:00:00Z"}},
         {{"id", 10}, {"collateral", 12}, {"collateral_details", {{"name", "Clinic brochure"}}}, {"requested_qty", 50},
          {"status", "pending"}, {"created_at", ""}}});
    service->route("GET", "marketing/inventory/", FakeResponse::json(200, {{"status", "success"}, {"data", stock}}));
    service->route("GET", "marketing/sample-requests/", FakeResponse::json(200, {{"status", "success"}, {"data", requests}}));
    {
        InventoryScreen inventory(controller);
        inventory.show();
        // Two rows alone do not prove that the load has ended, so the loading flag is checked too.
        ASSERT_TRUE(waitFor([&] { return inventory.stockModel()->rowCount() == 2 && !controller->state().isLoading; }));
        shoot(&inventory, QStringLiteral("inventory_stock"));
        inventory.tabs()->setCurrentIndex(1);
        shoot(&inventory, QStringLiteral("inventory_requests"));
        // Returns to the stock tab first, so the dialog is pictured over the stock list and not
        // over the requests.
        inventory.tabs()->setCurrentIndex(0);
        inventory.openRequestDialog();
        shoot(&inventory, QStringLiteral("inventory_request_dialog"));
    }
}

}  // namespace
