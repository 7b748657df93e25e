/*
 * Checks how a planned route becomes a list on screen and a link for the maps site. The plain
 * tests feed numbered stops to the helpers and compare whole strings, so a change in parameter
 * order or escaping shows up. The screen tests script the reply of the optimize endpoint before
 * they build the screen, because opening it already sends the first request; then they wait for
 * the view to change and act through the widgets. The outcome is read from the requests and opened
 * links that the shared fixture records.
 */
#include "core/settings/app_settings.h"
#include "features/marketing/ui/field_position.h"
#include "features/marketing/ui/route_filters.h"
#include "features/marketing/ui/route_maps_link.h"
#include "features/marketing/ui/route_stop_delegate.h"
#include "features/marketing/ui/route_stop_model.h"
#include "features/marketing/ui/smart_route_screen.h"
#include "platform/services/qt_geolocation.h"
#include "shell/ui/snack_bar.h"
#include "tests/features/marketing/fieldops/fieldops_fixture.h"
#include "tests/support/ui/recorded_geolocation.h"

#include <QComboBox>
#include <QFile>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// "1.1,2.1", "1.2,2.2" ... for stops 1 to n.
QStringList routeTestPositions(int count) {
    QStringList positions;
    // QString::arg fills both %1 markers in one call, so i = 10 gives "1.10,2.10". Positions are
    // compared as text, which keeps "1.1" and "1.10" two different stops.
    for (int i = 1; i <= count; ++i) positions << QStringLiteral("1.%1,2.%1").arg(i);
    return positions;
}

QString routeTestHost() { return QStringLiteral("https://") + AppSettings::instance().mapsHost(); }

TEST(RouteMapsLink, HoldsTheKeptStopsInOrder) {
    const QString dir = routeTestHost() + QStringLiteral("/maps/dir/?api=1&origin=");
    struct Case {
        const char* name;
        int stops;
        std::optional<QString> device;
        QString expected;
    };
    // A directions link holds at most eleven points: origin, nine waypoints and destination. With
    // the device as origin ten stops fit, so of twelve stops the tenth becomes the destination and
    // the last two drop out. A single stop gives a search link even when the device position is
    // known, and there the comma is escaped as %2C while directions links keep it plain.
    const Case cases[] = {
        {"one stop", 1, std::nullopt, routeTestHost() + QStringLiteral("/maps/search/?api=1&query=1.1%2C2.1")},
        {"two stops", 2, std::nullopt, dir + QStringLiteral("1.1,2.1&destination=1.2,2.2&travelmode=driving")},
        {"five stops", 5, std::nullopt,
         dir + QStringLiteral("1.1,2.1&destination=1.5,2.5&travelmode=driving&waypoints=1.2,2.2%7C1.3,2.3%7C1.4,2.4")},
        {"device and three", 3, QStringLiteral("15.0,44.0"),
         dir + QStringLiteral("15.0,44.0&destination=1.3,2.3&travelmode=driving&waypoints=1.1,2.1%7C1.2,2.2")},
        {"device and twelve", 12, QStringLiteral("15.0,44.0"),
         dir + QStringLiteral("15.0,44.0&destination=1.10,2.10&travelmode=driving&waypoints=") +
             routeTestPositions(9).join(QStringLiteral("%7C"))},
        {"device and one", 1, QStringLiteral("15.0,44.0"),
         routeTestHost() + QStringLiteral("/maps/search/?api=1&query=1.1%2C2.1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(routeMapsLink(routeTestPositions(c.stops), c.device), c.expected);
    }
    EXPECT_EQ(routeMapsLink({}, std::nullopt), std::nullopt);
}

TEST(RouteMapsLink, FifteenStopsWithTwoUnpositionedKeepElevenOfTheRest) {
    QList<Lead> stops;
    for (int i = 1; i <= 15; ++i) {
        Lead stop;
        stop.id = QString::number(i);
        stop.gpsCoordinates = (i == 3 || i == 8) ? QString() : QStringLiteral("1.%1,2.%1").arg(i);
        stops << stop;
    }
    const QStringList positions = routePositions(stops);
    ASSERT_EQ(positions.size(), 13);
    const QString link = *routeMapsLink(positions, std::nullopt);
    // The eleventh positioned stop is stop 13.
    EXPECT_TRUE(link.contains(QStringLiteral("&destination=1.13,2.13&")));
    // Stops 3 and 8 are skipped before the limit is applied, so the kept ones are 1, 2, 4 to 7 and
    // 9 to 13. Nine of these eleven are waypoints, joined by eight separators.
    EXPECT_EQ(link.count(QStringLiteral("%7C")), 8);
    EXPECT_FALSE(link.contains(QStringLiteral("1.14,2.14")));
}

TEST(RouteMapsLink, OnlyTwoNumbersInRangeArePositions) {
    struct Case {
        const char* text;
        std::optional<QString> position;
    };
    // Latitude comes first with a limit of 90, then longitude with a limit of 180, so 91 fails in
    // the first place and 181 in the second. Spaces around the numbers are trimmed. The text ends
    // up in a URL, where a tail such as "&x=1" would add a parameter of its own.
    const Case cases[] = {
        {"15.3,44.2", QStringLiteral("15.3,44.2")},
        {" -15.3 , 44.2 ", QStringLiteral("-15.3,44.2")},
        {"15.3,44.2&x=1", std::nullopt},
        {"15.3,44.2,9", std::nullopt},
        {"91,10", std::nullopt},
        {"10,181", std::nullopt},
        {"abc,def", std::nullopt},
        {"", std::nullopt},
        {"15.3;44.2", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(routeStopPosition(QString::fromUtf8(c.text)), c.position);
    }
}

TEST(RouteFilterMap, SendsChosenIdsThenNonEmptyTexts) {
    EXPECT_EQ(routeFilterMap({}), Json::object());
    RouteSelection all{.campaign = 7, .governorate = 1, .region = 2, .subRegion = 3, .priorityClass = "A",
                       .audienceType = "CLINIC", .specialty = "cardiology"};
    // Comparing the dumped text also pins the order of the keys, which a comparison of two objects
    // might not.
    EXPECT_EQ(routeFilterMap(all).dump(),
              R"({"campaign":7,"governorate":1,"region":2,"sub_region":3,"classification":"A","lead_type":"CLINIC","specialty_category":"cardiology"})");
    // priorityClass is set but empty here, and it is left out just like the fields that were not
    // set.
    RouteSelection some{.governorate = 4, .priorityClass = ""};
    EXPECT_EQ(routeFilterMap(some).dump(), R"({"governorate":4})");
}

TEST(RouteStopDelegateRules, MarkersAndExcessStops) {
    // The arguments are the row and the number of stops. In a route of one stop the row is both
    // first and last, and the colour of the first wins.
    EXPECT_EQ(RouteStopDelegate::markerColor(0, 1), QColor(0x16, 0xC6, 0x0C));
    EXPECT_EQ(RouteStopDelegate::markerColor(0, 3), QColor(0x16, 0xC6, 0x0C));
    EXPECT_EQ(RouteStopDelegate::markerColor(2, 3), QColor(0xD6, 0x3B, 0x3B));
    EXPECT_EQ(RouteStopDelegate::markerColor(1, 3), QColor(0x00, 0x88, 0xFE));
    // Rows count from zero, so row 9 is the tenth stop, the last that still fits into a link with
    // the device as origin. Row 10 is the first in excess.
    EXPECT_FALSE(RouteStopDelegate::isExcessStop(9));
    EXPECT_TRUE(RouteStopDelegate::isExcessStop(10));
    EXPECT_TRUE(RouteStopDelegate::isExcessStop(11));
}

// Builds one stop of the reply. The gps text goes in unchecked, so a test can send blank or
// malformed positions.
Json routeStopJson(int i, const std::string& gps) {
    return {{"id", std::to_string(i)}, {"facility_name", "Stop " + std::to_string(i)}, {"gps_coordinates", gps},
            {"address", ""}, {"classification", "B"}, {"lead_score", 40 + i}};
}

Json routeReply(int count) {
    Json stops = Json::array();
    for (int i = 1; i <= count; ++i) stops.push_back(routeStopJson(i, "1." + std::to_string(i) + ",2." + std::to_string(i)));
    return {{"status", "success"}, {"data", {{"optimized_waypoints", stops}}}};
}

class SmartRouteTest : public FieldOpsTest {
  protected:
    // The fixed size and show() give the list a layout, which the clicks at computed row positions
    // depend on.
    std::unique_ptr<SmartRouteScreen> openScreen() {
        auto screen = std::make_unique<SmartRouteScreen>(controller);
        screen->resize(1000, 900);
        screen->show();
        return screen;
    }
};

TEST_F(SmartRouteTest, OpensWithAnUnfilteredRouteAndFiltersOnlyOnSequence) {
    service->route("GET", "marketing/routing/optimize/", FakeResponse::json(200, routeReply(3)));
    auto screen = openScreen();
    ASSERT_TRUE(waitFor([&] { return !service->requestsTo("GET", "marketing/routing/optimize/").empty(); }));
    ASSERT_TRUE(waitFor([&] { return screen->view() == SmartRouteScreen::View::stops; }));
    EXPECT_FALSE(service->requestsTo("GET", "marketing/campaigns/").empty());
    EXPECT_TRUE(service->requestsTo("GET", "marketing/routing/optimize/").front().query.isEmpty());
    EXPECT_EQ(screen->stopModel()->rowCount(), 3);
    EXPECT_TRUE(screen->stopCount()->text().contains(QStringLiteral("3")));

    // Choosing changes only the selection; the class set back to its first option leaves it out.
    screen->priorityBox()->setCurrentIndex(1);
    // QComboBox emits activated() for a user's choice but not for setCurrentIndex(), so the test
    // emits it by hand after moving the index.
    emit screen->priorityBox()->activated(1);
    screen->audienceBox()->setCurrentIndex(2);
    emit screen->audienceBox()->activated(2);
    screen->priorityBox()->setCurrentIndex(0);
    emit screen->priorityBox()->activated(0);
    // Gives a request sent by mistake time to arrive before the count is checked.
    settle();
    EXPECT_EQ(service->requestsTo("GET", "marketing/routing/optimize/").size(), 1u);
    QTest::mouseClick(screen->sequenceButton(), Qt::LeftButton);
    EXPECT_FALSE(screen->sequenceButton()->isEnabled());
    EXPECT_EQ(screen->view(), SmartRouteScreen::View::loading);
    ASSERT_TRUE(waitFor([&] { return service->requestsTo("GET", "marketing/routing/optimize/").size() == 2; }));
    // The audience at index 2 is the whole query. The class went to index 1 and back to 0, so no
    // "classification" key is left, not even an empty one.
    EXPECT_EQ(service->requestsTo("GET", "marketing/routing/optimize/").back().query.toString(),
              QStringLiteral("lead_type=PHARMACY"));
    ASSERT_TRUE(waitFor([&] { return screen->sequenceButton()->isEnabled(); }));
}

TEST_F(SmartRouteTest, TheArabicScreenKeepsOnlyItsEnglishOnlyTextsInEnglish) {
    // Without "data" the screen ends in its empty view, which keeps the English stop names of
    // routeStopJson out of the search for leftover English.
    service->route("GET", "marketing/routing/optimize/", FakeResponse::json(200, {{"status", "success"}}));
    switchLanguageForTests(QStringLiteral("ar"));
    auto screen = openScreen();
    ASSERT_TRUE(waitFor([&] { return screen->view() == SmartRouteScreen::View::empty && screen->campaignBox()->count() == 2; }));
    // "Spring" is a campaign's own name; GPS and 2-Opt are the Arabic texts' own words. The sequence button, the
    // specialty caption and the specialty entries are English in both languages.
    const int obgyn = screen->specialtyBox()->findData(QStringLiteral("obgyn"));
    ASSERT_GE(obgyn, 0);
    QStringList ownEnglish = {QStringLiteral("Spring"), QStringLiteral("GPS"),      QStringLiteral("Opt"),
                              QStringLiteral("SEQUENCE"), QStringLiteral("PATH"),  QStringLiteral("Medical"),
                              QStringLiteral("Specialty")};
    // Splits each entry at everything but Latin letters, so "OB/GYN" allows the words "OB" and
    // "GYN".
    for (int i = 0; i < screen->specialtyBox()->count(); ++i)
        ownEnglish << screen->specialtyBox()->itemText(i).split(QRegularExpression(QStringLiteral("[^A-Za-z]+")),
                                                                Qt::SkipEmptyParts);
    EXPECT_EQ(englishLeftIn(screen.get(), ownEnglish), QStringList());
    for (const char* language : {"ar", "en"}) {
        SCOPED_TRACE(language);
        switchLanguageForTests(QString::fromLatin1(language));
        EXPECT_EQ(screen->sequenceButton()->text(), QStringLiteral("SEQUENCE PATH"));
        EXPECT_EQ(screen->specialtyBox()->itemText(obgyn), QStringLiteral("OB/GYN"));
        EXPECT_EQ(screen->specialtyBox()->itemText(0), QStringLiteral("🧠 All Specialties"));
    }
    // The count includes "All Specialties" at index 0, so there are fourteen specialties and the
    // last sits at index 14.
    EXPECT_EQ(screen->specialtyBox()->count(), 15) << "every specialty of the route, \"other\" last";
    EXPECT_EQ(screen->specialtyBox()->itemData(14).toString(), QStringLiteral("other"));
}

TEST_F(SmartRouteTest, ACampaignThatAReloadDropsIsNotAskedFor) {
    service->route("GET", "marketing/routing/optimize/", FakeResponse::json(200, routeReply(2)));
    auto screen = openScreen();
    // The loads started by opening should be over before a campaign is chosen, or a late reply
    // could refill the box during the test.
    ASSERT_TRUE(waitFor([&] { return screen->view() == SmartRouteScreen::View::stops && !state().isLoading; }));
    ASSERT_TRUE(waitFor([&] { return screen->campaignBox()->count() == 2; }));
    const int spring = screen->campaignBox()->findData(QVariant::fromValue<qint64>(7));
    screen->campaignBox()->setCurrentIndex(spring);
    emit screen->campaignBox()->activated(spring);
    ASSERT_EQ(screen->selection().campaign, 7);

    service->route("GET", "marketing/campaigns/", FakeResponse::json(200, Json{{{"id", 8}, {"name", "Autumn"}}}));
    run(controller->loadCampaigns());
    settle();
    // The shown entry and the stored selection both have to fall back. If just the box did, the
    // next request would still ask for campaign 7.
    EXPECT_EQ(screen->campaignBox()->currentText(), QStringLiteral("All Campaigns"));
    EXPECT_FALSE(screen->selection().campaign.has_value());
    QTest::mouseClick(screen->sequenceButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return service->requestsTo("GET", "marketing/routing/optimize/").size() == 2; }));
    EXPECT_TRUE(service->requestsTo("GET", "marketing/routing/optimize/").back().query.isEmpty())
        << service->requestsTo("GET", "marketing/routing/optimize/").back().query.toString().toStdString();
    ASSERT_TRUE(waitFor([&] { return screen->sequenceButton()->isEnabled(); }));
}

TEST_F(SmartRouteTest, ReplyShapesDecideTheView) {
    service->route("GET", "marketing/routing/optimize/", FakeResponse::json(200, routeReply(2)));
    auto screen = openScreen();
    ASSERT_TRUE(waitFor([&] { return screen->view() == SmartRouteScreen::View::stops; }));

    // "optimized_waypoints" that is no list fails the request: the old stops stay.
    service->route("GET", "marketing/routing/optimize/",
                   FakeResponse::json(200, {{"status", "success"}, {"data", {{"optimized_waypoints", "none"}}}}));
    // Calls the controller directly instead of pressing the button, so the screen has to follow
    // the controller's state by itself.
    run(controller->optimizeRoute(Json::object()));
    EXPECT_EQ(screen->stopModel()->rowCount(), 2);
    EXPECT_EQ(screen->view(), SmartRouteScreen::View::stops);

    // A reply without "data" is an empty route.
    service->route("GET", "marketing/routing/optimize/", FakeResponse::json(200, {{"status", "success"}}));
    run(controller->optimizeRoute(Json::object()));
    // Unlike the malformed list before it, this reply counts as a success, so the two old stops
    // give way.
    EXPECT_EQ(screen->view(), SmartRouteScreen::View::empty);
}

TEST_F(SmartRouteTest, LaunchMapsUsesTheDeviceOrFallsBackToTheFirstStop) {
    // Stops 1, 4 and 5 have usable positions. Stop 2 is blank and stop 3 has a tail that
    // routeStopPosition rejects, so both are missing from the links below but keep their rows in
    // the list.
    Json stops = Json::array({routeStopJson(1, "1.1,2.1"), routeStopJson(2, ""), routeStopJson(3, "15.3,44.2&x=1"),
                              routeStopJson(4, "1.4,2.4"), routeStopJson(5, "1.5,2.5")});
    service->route("GET", "marketing/routing/optimize/",
                   FakeResponse::json(200, {{"status", "success"}, {"data", {{"optimized_waypoints", stops}}}}));
    auto screen = openScreen();
    ASSERT_TRUE(waitFor([&] { return screen->view() == SmartRouteScreen::View::stops; }));

    run(screen->launchMaps());
    ASSERT_EQ(launcher->opened.size(), 1);
    EXPECT_TRUE(launcher->opened.back().endsWith(
        QStringLiteral("origin=15.3522,44.2095&destination=1.5,2.5&travelmode=driving&waypoints=1.1,2.1%7C1.4,2.4")));

    // Without a location service the launch still goes on: stop 1 moves up to be the origin, and
    // stop 4 is the one waypoint left.
    geolocation->serviceOn = false;
    run(screen->launchMaps());
    EXPECT_TRUE(launcher->opened.back().endsWith(
        QStringLiteral("origin=1.1,2.1&destination=1.5,2.5&travelmode=driving&waypoints=1.4,2.4")));

    // A stop without a position has nothing to open.
    const QRect row = screen->stopList()->visualRect(screen->stopModel()->index(1));
    const QRect button = RouteStopDelegate::navigationRect(row, screen->stopList()->layoutDirection());
    QTest::mouseClick(screen->stopList()->viewport(), Qt::LeftButton, {}, button.center());
    EXPECT_EQ(SnackBar::current(screen.get())->text(), QStringLiteral("No precise GPS available for this target."));
    const QRect first = screen->stopList()->visualRect(screen->stopModel()->index(0));
    QTest::mouseClick(screen->stopList()->viewport(), Qt::LeftButton, {},
                      RouteStopDelegate::navigationRect(first, screen->stopList()->layoutDirection()).center());
    // Two launches and this click make three, so the click on the blank row added none.
    ASSERT_TRUE(waitFor([&] { return launcher->opened.size() == 3; }));
    EXPECT_TRUE(launcher->opened.back().endsWith(QStringLiteral("/maps/search/?api=1&query=1.1%2C2.1")));
}

TEST_F(SmartRouteTest, NoPositionedStopOpensNothing) {
    service->route("GET", "marketing/routing/optimize/",
                   FakeResponse::json(200, {{"status", "success"},
                                            {"data", {{"optimized_waypoints", Json::array({routeStopJson(1, "")})}}}}));
    auto screen = openScreen();
    ASSERT_TRUE(waitFor([&] { return screen->view() == SmartRouteScreen::View::stops; }));
    // The scripted device position is available here, yet it makes no route by itself:
    // launchMaps() needs at least one stop with a position.
    run(screen->launchMaps());
    EXPECT_TRUE(launcher->opened.isEmpty());
    SnackBar* bar = SnackBar::current(screen.get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->kind(), SnackBar::Kind::error);
    EXPECT_EQ(bar->text(), QStringLiteral("No verified GPS coordinates found in this cluster."));
}

TEST(FieldPositionNmea, RecordedFixGivesTheCheckInText) {
    ASSERT_FALSE(recordedSanaaFix().isEmpty());
    Geolocation::install(recordedSanaaFixGeolocation());
    const GeoPosition position = async::waitFor(requireFieldPosition());
    // NMEA writes degrees and minutes, 15.3522 as 15 degrees and 21.132 minutes, so the conversion
    // may be off in the last digits and gets a small tolerance.
    EXPECT_NEAR(position.latitude, 15.3522, 1e-9);
    EXPECT_NEAR(position.longitude, 44.2095, 1e-9);
    // The check-in text reads back to exactly the fix.
    const QStringList parts = positionText(position).split(QLatin1Char(','));
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].toDouble(), position.latitude);
    EXPECT_EQ(parts[1].toDouble(), position.longitude);
    // The location source is shared state, so the recorded one is taken out again at the end.
    Geolocation::install(nullptr);
}

}  // namespace
