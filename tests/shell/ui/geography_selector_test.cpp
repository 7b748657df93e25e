/*
 * Drives the three linked area boxes, governorate, region and sub-region, through a real ApiClient
 * aimed at a fake REST service. The fixture serves three governorates and waits until the shared
 * controller holds them. A test then adds the routes for the child lists and builds a selector on
 * that controller. Picks go in through onGovernorateChosen or the initial ids, and the results are
 * read from the boxes, the owner's callbacks and the service's record of requests. That record is
 * what tells a cached list from one fetched again.
 */
#include "shell/ui/geography/geography_selector.h"

#include "core/network/api_client.h"
#include "core/storage/session_store.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/fake_rest_service.h"
#include "tests/support/ui/ui_test_env.h"

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QTest>

#include <gtest/gtest.h>

using nlohmann::ordered_json;

namespace {

// The same text goes in as English and Arabic name, so what a test sees does not depend on the
// language. Starting from array() makes an empty list serialize as [] and not as null.
ordered_json areas(std::initializer_list<std::pair<int, const char*>> rows) {
    ordered_json list = ordered_json::array();
    for (const auto& [id, name] : rows) list.push_back({{"id", id}, {"name_en", name}, {"name_ar", name}});
    return list;
}

// Keeps the list's order, so comparing the ids checks the order as well.
std::vector<int> idsOf(const std::vector<GeoArea>& list) {
    std::vector<int> ids;
    for (const GeoArea& a : list) ids.push_back(a.id);
    return ids;
}

class GeographyTest : public ::testing::Test {
protected:
    void SetUp() override {
        useAppLookForTests();
        // The client reads the (empty) session for every request.
        SecureStorage::install(std::make_shared<InMemorySecureStorage>());
        // The session store is one instance for the whole process, so whatever an earlier test
        // left in its memory goes first.
        SessionStore::instance().resetMemoryForTesting();
        // The route must stand before the controller is created, since nothing else in the set-up
        // asks for governorates.
        service.route("GET", QStringLiteral("marketing/geography/"),
                      FakeResponse::json(200, areas({{1, "Sanaa"}, {2, "Aden"}, {3, "Taiz"}})));
        ApiClientOptions options;
        options.serverOrigin = service.origin();
        options.signingSecret = QStringLiteral("test-secret");
        client = std::make_shared<ApiClient>(options);
        controller = GeographyController::create(client);
        waitUntil([&] { return !controller->state().governorates.empty(); });
    }

    // Runs the event loop between checks, which lets replies arrive. Reaching the limit is not a
    // failure here: the function just returns, and the expectations after it must notice.
    static void waitUntil(const std::function<bool()>& done, int limitMs = 3000) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < limitMs) QTest::qWait(5);
    }

    // Declared first and so destroyed last: the service outlives the client and the controller
    // that talk to it.
    FakeRestService service;
    std::shared_ptr<ApiClient> client;
    std::shared_ptr<GeographyController> controller;
};

// An id given as text is read as a number, while an unreadable or absent one becomes 0. A missing
// Arabic name takes the other name, and a numeric pcode becomes text, 501 giving "501".
TEST(GeoArea, ReadsIdsAndNamesWithTheirFallbacks) {
    struct Case {
        ordered_json json;
        GeoArea expected;
    } cases[] = {
        {{{"id", "12"}, {"name", "Sanaa"}}, {12, "Sanaa", "Sanaa", std::nullopt}},
        {{{"id", 7}}, {7, "Unknown", "غير معروف", std::nullopt}},
        {{{"id", "x7"}, {"name_en", "Aden"}, {"pcode", 501}}, {0, "Aden", "Aden", QStringLiteral("501")}},
        {{{"id", 4}, {"name_en", "Ibb"}, {"name_ar", "إب"}, {"pcode", "YE11"}}, {4, "Ibb", "إب", QStringLiteral("YE11")}},
        {{{"name", "Marib"}, {"name_ar", nullptr}}, {0, "Marib", "Marib", std::nullopt}},
    };
    for (const Case& c : cases) EXPECT_EQ(GeoArea::fromJson(c.json), c.expected) << c.json.dump();
    EXPECT_THROW(GeoArea::fromJson(ordered_json::array()), std::invalid_argument);
}

TEST_F(GeographyTest, PicksReportIdsAtOnceAndCacheChildLists) {
    // The ids are built from the requested parent, so governorate 2 yields 21 and 22 and a list
    // shows whose it is.
    service.route("GET", QStringLiteral("marketing/regions/"), [](const RecordedRequest& r) {
        const int gov = r.query.queryItemValue(QStringLiteral("governorate_id")).toInt();
        return FakeResponse::json(200, areas({{gov * 10 + 1, "R1"}, {gov * 10 + 2, "R2"}}));
    });
    // One list collects from the three callbacks, so it records their order too.
    std::vector<std::optional<int>> told;
    GeographySelector selector({.onGovernorateChanged = [&](auto id) { told.push_back(id); },
                                .onRegionChanged = [&](auto id) { told.push_back(id); },
                                .onSubRegionChanged = [&](auto id) { told.push_back(id); }},
                               controller);
    EXPECT_EQ(selector.governorateBox()->combo()->count(), 3);
    EXPECT_FALSE(selector.regionBox()->combo()->isEnabled());

    QCoro::waitFor(selector.onGovernorateChosen(2));
    // A new governorate clears both levels below it, and the owner hears of each: 2, then no
    // region, then no sub-region.
    EXPECT_EQ(told, (std::vector<std::optional<int>>{2, std::nullopt, std::nullopt}));
    EXPECT_EQ(idsOf(selector.regions()), (std::vector<int>{21, 22}));
    EXPECT_TRUE(selector.regionBox()->combo()->isEnabled());

    // A second selector reuses the cached list without asking the server again.
    GeographySelector other({}, controller);
    QCoro::waitFor(other.onGovernorateChosen(2));
    EXPECT_EQ(idsOf(other.regions()), (std::vector<int>{21, 22}));
    EXPECT_EQ(service.requestsTo("GET", QStringLiteral("marketing/regions/")).size(), 1u);
}

TEST_F(GeographyTest, DropsARegionListThatArrivesForAGovernorateNoLongerSelected) {
    service.route("GET", QStringLiteral("marketing/regions/"), [](const RecordedRequest& r) {
        const int gov = r.query.queryItemValue(QStringLiteral("governorate_id")).toInt();
        // The first governorate's list comes late, after the user has moved on.
        return FakeResponse::json(200, areas({{gov * 10 + 1, "R"}})).after(gov == 1 ? 300 : 0);
    });
    GeographySelector selector({}, controller);
    // A QCoro task starts running when called, up to its first wait, so governorate 1 is chosen
    // before the next line chooses 2.
    auto slow = selector.onGovernorateChosen(1);
    QCoro::waitFor(selector.onGovernorateChosen(2));
    EXPECT_EQ(idsOf(selector.regions()), (std::vector<int>{21}));
    // Lets the late reply be handled before the second look; without this wait the test would end
    // with the stale list still on its way.
    QCoro::waitFor(slow);
    EXPECT_EQ(idsOf(selector.regions()), (std::vector<int>{21})) << "the stale list of governorate 1 is not shown";
    EXPECT_EQ(selector.selectedGovernorateId(), 2);
    // The controller still caches what it fetched.
    EXPECT_EQ(controller->state().regionsByGovernorate.count(1), 1u);
}

TEST_F(GeographyTest, FailedChildListLeavesTheBoxEmptyAndIsAskedAgain) {
    service.route("GET", QStringLiteral("marketing/regions/"), FakeResponse::json(500, {{"detail", "down"}}));
    GeographySelector selector({}, controller);
    QCoro::waitFor(selector.onGovernorateChosen(3));
    EXPECT_TRUE(selector.regions().empty());
    EXPECT_TRUE(selector.regionBox()->combo()->isEnabled());
    EXPECT_EQ(selector.regionBox()->combo()->placeholderText(), QStringLiteral("Select parent first"));
    QCoro::waitFor(selector.onGovernorateChosen(3));
    // Two requests show that the failure was not cached as an empty list, which would have
    // answered the second pick.
    EXPECT_EQ(service.requestsTo("GET", QStringLiteral("marketing/regions/")).size(), 2u);
}

TEST_F(GeographyTest, InitialIdsLoadTheirListsAndKeepAnUnknownChildUnselected) {
    service.route("GET", QStringLiteral("marketing/regions/"), FakeResponse::json(200, areas({{31, "Al Qahira"}})));
    service.route("GET", QStringLiteral("marketing/sub-regions/"), FakeResponse::json(200, areas({{311, "S"}})));
    std::vector<std::optional<int>> told;
    // Sub-region 310 is not in the served list, which holds just 311, so its box must show no
    // selection.
    GeographySelector selector({.initialGovernorateId = 3,
                                .initialRegionId = 31,
                                .initialSubRegionId = 310,
                                .onSubRegionChanged = [&](auto id) { told.push_back(id); }},
                               controller);
    // Can be checked without waiting, because the fixture already loaded the governorates.
    EXPECT_EQ(selector.governorateBox()->shownId(), 3);
    waitUntil([&] { return !selector.subRegions().empty() && !selector.regions().empty(); });
    EXPECT_EQ(selector.regionBox()->shownId(), 31);
    EXPECT_EQ(selector.subRegionBox()->shownId(), std::nullopt);
    EXPECT_TRUE(told.empty()) << "opening reports nothing to the owner";
    EXPECT_EQ(service.requestsTo("GET", QStringLiteral("marketing/regions/")).front().query.toString(),
              QStringLiteral("governorate_id=3"));
}

TEST_F(GeographyTest, StacksTheBoxesAtSixHundredPixelsOrLess) {
    GeographySelector selector({}, controller);
    // 601 and 600 lie on either side of the limit, so the test pins 600 itself as stacked.
    selector.resize(601, 200);
    selector.show();
    QApplication::processEvents();
    EXPECT_FALSE(selector.isStacked());
    selector.resize(600, 300);
    QApplication::processEvents();
    EXPECT_TRUE(selector.isStacked());
}

}  // namespace
