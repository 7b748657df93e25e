/*
 * Checks the win rate and heat colour worked out for a territory row, and the controller that
 * loads the territory snapshot from the fake REST service. Most controller cases build their own
 * controller, route a reply, call load() and read the state; the last one goes through the shared
 * entry, which starts a load by itself and ties the holder's life to its screens. Two rules run
 * through them: a failed load leaves the last good snapshot in place beside the error text, and
 * only the newest load may publish.
 */
#include "features/supervision/state/territory_intelligence_controller.h"
#include "features/supervision/state/territory_intelligence_entry.h"
#include "features/supervision/ui/territory_heatmap.h"
#include "tests/features/supervision/territory/supervision_fixture.h"

#include "core/l10n/locale_controller.h"

#include <QColor>

namespace {

// The good reply that later failures must not wipe out. The deployments total is text on purpose:
// it has to come out as the number 5, next to the plain 7 for hot leads.
const Json territorySnapshot =
    territoryReply({{"territories", Json::array({territoryRow("Sanaa Central", "الوسط", 10, 7, 4)})},
                    {"active_reps_today", Json::array({{{"rep__username", "rep.ali"},
                                                        {"rep__first_name", "Ali"},
                                                        {"rep__last_name", "Saleh"},
                                                        {"visits_today", 3}}})},
                    {"total_hot_leads", 7},
                    {"total_field_deployments_today", "5"}});

}  // namespace

TEST(TerritoryHeat, WinRateHeatAndRowColourFollowTheShares) {
    const QColor red(0xD6, 0x3B, 0x3B), orange(0xFF, 0x98, 0x00), blue(0x00, 0x88, 0xFE);
    struct Case {
        // Heat depends on the share of hot leads and the win rate on the share of conversions,
        // both out of the total, so one row can be hot and still have won nothing.
        qint64 total, hot, conversions;
        double winRate;
        QColor colour;
        const char* rateText;
    };
    // With 10 leads, 3 hot ones are blue, 4 orange and 7 red. A total of 0 gives a rate of 0 and
    // blue even with 5 hot leads, so nothing is divided by zero. Shares are not capped: 12 of 10
    // reads 120.0%. One of 3 is rounded to 33.3% in the text only.
    const Case cases[] = {
        {0, 0, 0, 0.0, blue, "0.0%"},   {10, 3, 0, 0.0, blue, "0.0%"},      {10, 4, 0, 0.0, orange, "0.0%"},
        {10, 7, 5, 50.0, red, "50.0%"}, {10, 12, 12, 120.0, red, "120.0%"}, {3, 0, 1, 100.0 / 3.0, blue, "33.3%"},
        {0, 5, 5, 0.0, blue, "0.0%"},
    };
    // The rate text is translated and this test has no fixture to set a language, so English is
    // chosen before the texts are compared.
    QCoro::waitFor(LocaleController::instance().setLanguage(QStringLiteral("en")));
    for (const Case& c : cases) {
        TerritoryMetrics row;
        row.totalLeads = c.total;
        row.hotLeads = c.hot;
        row.conversions = c.conversions;
        SCOPED_TRACE(testing::Message() << c.hot << " hot / " << c.conversions << " won of " << c.total);
        EXPECT_DOUBLE_EQ(row.winRate(), c.winRate);
        EXPECT_EQ(TerritoryHeatmap::heatColor(row.heat()), c.colour);
        // U+2066 and U+2069 are invisible marks that isolate left-to-right text. They are removed
        // so that only the visible characters are compared.
        EXPECT_EQ(TerritoryHeatmap::winRateText(row.winRate()).remove(QChar(0x2066)).remove(QChar(0x2069)),
                  QString::fromLatin1(c.rateText) + QStringLiteral(" Win Rate"));
    }
}

class TerritoryControllerTest : public SupervisionTest {
  protected:
    // Goes around the shared entry, so each call gives a controller with its own fresh state and
    // no other holder is affected.
    std::shared_ptr<TerritoryIntelligenceController> makeController() {
        auto repository = std::make_shared<MarketingRepository>(client);
        return std::make_shared<TerritoryIntelligenceController>(repository);
    }
};

TEST_F(TerritoryControllerTest, AFailedLoadKeepsTheSnapshotAndDropsEveryExceptionPrefix) {
    struct Case {
        const char* name;
        FakeResponse reply;
        // A null error means that the exact wording is left open; the text must still exist and be
        // free of the "Exception: " prefix.
        const char* error;
    };
    // A refusal's message loses its own prefix and gains the general one: "Exception: Grid down"
    // becomes "Unexpected Runtime Error: Grid down". A refusal without a message and an empty body
    // share the same fallback text.
    const Case cases[] = {
        {"refusal without message", FakeResponse::json(200, {{"status", "error"}}),
         "Unexpected Runtime Error: Failed to retrieve territory metrics"},
        {"refusal with message", FakeResponse::json(200, {{"status", "error"}, {"message", "Exception: Grid down"}}),
         "Unexpected Runtime Error: Grid down"},
        {"territories as an object", FakeResponse::json(200, territoryReply({{"territories", Json::object()}})),
         nullptr},
        {"a row that is no object", FakeResponse::json(200, territoryReply({{"active_reps_today", Json{1, 2}}})),
         nullptr},
        {"an empty body", FakeResponse::empty(200), "Unexpected Runtime Error: Failed to retrieve territory metrics"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto controller = makeController();
        // The first load puts a snapshot in place, so the second one has something to preserve.
        service->route("GET", "marketing/supervisor/intelligence/", FakeResponse::json(200, territorySnapshot));
        async::waitFor(controller->load());
        ASSERT_TRUE(controller->state().intelligence);
        service->route("GET", "marketing/supervisor/intelligence/", c.reply);
        async::waitFor(controller->load());
        const TerritoryIntelligenceState& state = controller->state();
        EXPECT_FALSE(state.isLoading);
        ASSERT_TRUE(state.intelligence) << "the last good snapshot stays";
        EXPECT_EQ(state.intelligence->totalHotLeads, 7);
        EXPECT_EQ(state.intelligence->totalFieldDeploymentsToday, 5);
        ASSERT_TRUE(state.errorMessage);
        EXPECT_FALSE(state.errorMessage->contains(QStringLiteral("Exception: ")));
        if (c.error) {
            EXPECT_EQ(*state.errorMessage, QString::fromUtf8(c.error));
        }
    }
}

TEST_F(TerritoryControllerTest, ANewLoadClearsTheErrorAndOnlyTheLatestLoadPublishes) {
    auto controller = makeController();
    service->route("GET", "marketing/supervisor/intelligence/", FakeResponse::json(200, {{"status", "error"}}));
    async::waitFor(controller->load());
    ASSERT_TRUE(controller->state().errorMessage);

    service->route("GET", "marketing/supervisor/intelligence/", [](const RecordedRequest& request) {
        // The total tells the two loads apart: 1 comes from the filtered load and 2 from the
        // unfiltered one, so the final value shows whose reply was published.
        Json data = {{"total_hot_leads", request.query.hasQueryItem(QStringLiteral("governorate")) ? 1 : 2}};
        FakeResponse reply = FakeResponse::json(200, territoryReply(data));
        // The unfiltered load answers last.
        return request.query.hasQueryItem(QStringLiteral("governorate")) ? reply : reply.after(250);
    });
    // Not waited for yet. The loading flag and the cleared error are checked right after the call,
    // so load() has to set them before it first gives up control.
    auto older = controller->load();
    EXPECT_TRUE(controller->state().isLoading);
    EXPECT_FALSE(controller->state().errorMessage) << "a load starts without the old text";
    async::waitFor(controller->load({{"governorate", 1}}));
    // The older load is waited for last, since a wrongly published 2 could only show up once its
    // delayed reply is in.
    async::waitFor(std::move(older));
    ASSERT_TRUE(controller->state().intelligence);
    EXPECT_EQ(controller->state().intelligence->totalHotLeads, 1) << "the superseded reply was dropped";
    EXPECT_FALSE(controller->state().isLoading);
}

TEST_F(TerritoryControllerTest, TheEntryStartsOneUnfilteredLoadAndStartsAfreshAfterItsLastScreen) {
    service->route("GET", "marketing/supervisor/intelligence/", FakeResponse::json(200, territorySnapshot));
    // Fetching the entry is enough to start the load; no load() call follows. The second fetch on
    // the next line must not start another, which the count of one request confirms.
    auto first = territoryIntelligenceEntry();
    EXPECT_EQ(territoryIntelligenceEntry(), first) << "screens open together share one holder";
    ASSERT_TRUE(settle([&] { return first->state().intelligence.has_value(); }));
    ASSERT_EQ(requestsTo("marketing/supervisor/intelligence/"), 1u);
    EXPECT_TRUE(service->lastRequest().query.isEmpty());

    // Held the way a running load holds it: that does not keep the screens' holder.
    auto running = first->shared_from_this();
    // The object lives on through the other pointer, yet it no longer counts as the current
    // controller and is marked retired. Without that split, a slow load could carry an old
    // snapshot into the next opening.
    first.reset();
    EXPECT_FALSE(currentTerritoryIntelligenceController());
    EXPECT_TRUE(running->isRetired());
    auto second = territoryIntelligenceEntry();
    // The old controller is still held here, so its address cannot be reused and the comparison
    // really tells two objects apart.
    EXPECT_NE(second, running);
    EXPECT_FALSE(second->state().intelligence) << "a new opening starts from the initial state";
}
