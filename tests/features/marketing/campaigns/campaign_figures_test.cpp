/*
 * Checks the functions that turn lead counts, window widths and reply rows into what the campaign
 * screens display. Nothing is shown or requested here: the tests pass in plain numbers, JSON rows
 * or a hand-built workspace state and compare the returned value. The tables concentrate on the
 * edges, such as a zero or negative total, a missing or text-typed field and the widths on both
 * sides of a column break. No state passes from one test to another, so they can run in any order.
 */
#include "features/marketing/ui/campaign_figures.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace campaignfigures;
using Json = nlohmann::ordered_json;

TEST(CampaignFigures, ShareAndTruncatedPercent) {
    struct Case {
        qint64 converted, total;
        double share;
        qint64 percent;
    };
    const Case cases[] = {
        {0, 0, 0, 0},          // no leads: empty bar, 0 %
        {5, 0, 0, 0},          // converted without a total still reads 0
        {1, 3, 1.0 / 3, 33},   // truncated, not rounded
        {2, 3, 2.0 / 3, 66},   // 66.67 is cut to 66
        {57, 100, 0.57, 57},   // no real-number drift below 57
        {5, 4, 1.25, 125},     // more converted than total: over 100 %
        {3, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.converted << " of " << c.total);
        EXPECT_DOUBLE_EQ(conversionShare(c.converted, c.total), c.share);
        // The percentage can't be taken by multiplying the share: 0.57 * 100 in doubles is
        // 56.99999999999999, which truncation would turn into 56 instead of 57.
        EXPECT_EQ(conversionPercent(c.converted, c.total), c.percent);
    }
}

TEST(CampaignFigures, GridColumnsByWindowWidth) {
    // The widths come in pairs around each break: 600 still gives one column and 601 two, 950
    // still two and 951 three.
    const std::pair<int, int> cases[] = {{400, 1}, {600, 1}, {601, 2}, {950, 2}, {951, 3}, {1920, 3}};
    for (auto [width, columns] : cases) EXPECT_EQ(gridColumns(width), columns) << width;
    EXPECT_DOUBLE_EQ(cardAspect(3), 1.45);
    EXPECT_DOUBLE_EQ(cardAspect(2), 1.35);
    EXPECT_DOUBLE_EQ(cardAspect(1), 1.25);
    EXPECT_DOUBLE_EQ(placeholderAspect(1), 1.3);
}

TEST(CampaignFigures, AnalyticsAreLoadedOnlyForTheirOwnIdAndWhileNothingLoads) {
    MarketingWorkspaceState held;
    held.campaignAnalytics = {{"id", 7}, {"name", "Spring"}};
    MarketingWorkspaceState loading = held;
    loading.isLoading = true;
    MarketingWorkspaceState textId = held;
    textId.campaignAnalytics["id"] = "7";
    struct Case {
        const char* what;
        // The table refers to the states instead of copying them, so each state has to be declared
        // before the table and outlive the loop.
        const MarketingWorkspaceState& state;
        qint64 id;
        bool loaded;
    };
    const MarketingWorkspaceState none;
    const Case cases[] = {{"held for 7", held, 7, true},
                          {"held for 7, screen of 8", held, 8, false},
                          {"loading", loading, 7, false},
                          {"nothing held", none, 7, false},
                          {"id as text", textId, 7, true}};
    for (const Case& c : cases) EXPECT_EQ(analyticsLoaded(c.state, c.id), c.loaded) << c.what;
}

TEST(CampaignFigures, FunnelAndAgentSharesWithMissingOrOddFigures) {
    EXPECT_DOUBLE_EQ(funnelShare({{"count", 3}}, 12), 0.25);
    EXPECT_DOUBLE_EQ(funnelShare({{"count", 3}}, 0), 0) << "total 0 leaves every bar empty";
    EXPECT_DOUBLE_EQ(funnelShare({{"pipeline_stage", "won"}}, 10), 0) << "a missing count reads 0";
    // A count sent as text is read as a number: "4" of 8 gives 0.5.
    EXPECT_DOUBLE_EQ(funnelShare({{"count", "4"}}, 8), 0.5);
    EXPECT_DOUBLE_EQ(agentShare({{"total", 4}, {"converted", 1}}), 0.25);
    EXPECT_DOUBLE_EQ(agentShare({{"converted", 1}}), 0);
    // A row that isn't an object has to give 0 as well, not throw from the JSON lookup.
    EXPECT_DOUBLE_EQ(agentShare(Json("not a row")), 0);
}

TEST(CampaignFigures, NameFallbacks) {
    const std::pair<Json, QString> agents[] = {
        {{{"assigned_rep__first_name", "Huda"}, {"assigned_rep__username", "huda7"}}, "Huda"},
        {{{"assigned_rep__first_name", ""}, {"assigned_rep__username", "huda7"}}, "huda7"},
        {{{"assigned_rep__first_name", nullptr}, {"assigned_rep__username", "huda7"}}, "huda7"},
        {Json::object(), "Unknown"},
    };
    // An empty first name and a null one both count as missing, so the username is tried next, and
    // "Unknown" comes last.
    for (const auto& [row, name] : agents) EXPECT_EQ(agentName(row), name) << row.dump();
    const std::pair<Json, QString> places[] = {
        {{{"governorate__name_en", "Aden"}, {"governorate__name_ar", "عدن"}}, "Aden"},
        {{{"governorate__name_en", ""}, {"governorate__name_ar", "عدن"}}, "عدن"},
        {{{"count", 3}}, "Unknown"},
    };
    for (const auto& [row, name] : places) EXPECT_EQ(governorateName(row), name) << row.dump();
}

TEST(CampaignFigures, DatesHaveTwoDigitMonthAndDay) {
    EXPECT_EQ(formatDate(QDate(2026, 3, 7)), QStringLiteral("2026-03-07"));
    EXPECT_EQ(formatDate(QDate(2026, 11, 23)), QStringLiteral("2026-11-23"));
}
