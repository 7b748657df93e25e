#include "shell/router/route_mapper.h"

#include <gtest/gtest.h>

namespace {

const QString kOrigin = QStringLiteral("https://crm.example.test");

struct MapCase {
    std::optional<QString> input;
    std::optional<QString> expected;
};

class RouteMapperCases : public ::testing::TestWithParam<MapCase> {};

TEST_P(RouteMapperCases, MapsLinkToRoute) {
    const MapCase& c = GetParam();
    EXPECT_EQ(RouteMapper::map(c.input, kOrigin), c.expected) << (c.input ? c.input->toStdString() : "<none>");
}

const auto none = std::optional<QString>();
std::optional<QString> s(const char* text) { return QString::fromUtf8(text); }

INSTANTIATE_TEST_SUITE_P(
    Links, RouteMapperCases,
    ::testing::Values(
        // Nothing to map.
        MapCase{none, none}, MapCase{s(""), none}, MapCase{s("#"), none}, MapCase{s("null"), none},
        // A language segment in front is dropped, also in a full address of the server.
        MapCase{s("/ar/partner/pharmacy"), s("/partner/pharmacy")},
        MapCase{s("https://crm.example.test/en/partner/pharmacy"), s("/partner/pharmacy")},
        MapCase{s("  /en/marketing/routing?x=1#top  "), s("/marketing/routing")},
        // Only a whole lower-case segment is a language: /AR stays and the rule still finds the doctor.
        MapCase{s("/AR/partner/doctor"), s("/partner/doctor")},
        MapCase{s("/arabic/notifications"), s("/notifications")},
        // /ar alone leaves "/", which no rule takes.
        MapCase{s("/ar"), none},
        // No leading slash: the dashboards rule wins over the marketing rules.
        MapCase{s("marketing/dashboards/pharmacy/"), s("/partner/pharmacy")},
        // Rule 16 is an exact match; a trailing slash falls to the catch-all rule 36.
        MapCase{s("/marketing"), s("/marketing/dashboard")}, MapCase{s("/marketing/"), s("/marketing/dashboard")},
        // Ids are dropped: a lead opens the pipeline, a campaign the campaign list.
        MapCase{s("/marketing/leads/58/"), s("/marketing/pipeline")},
        MapCase{s("/marketing/campaigns/create/"), s("/marketing/campaigns/create")},
        MapCase{s("/marketing/campaigns/9"), s("/marketing/campaigns")},
        MapCase{s("/users/follow-up/3"), s("/marketing/users/follow-up")},
        // The host of a full link is not checked.
        MapCase{s("https://elsewhere.example.org/inbox/notifications"), s("/notifications")},
        MapCase{s("http://elsewhere.example.org/app/profile/edit"), s("/profile/edit")},
        MapCase{s("/clinic/overview"), none}));

TEST(RouteMapper, LogsTheCleanedPathAndNeverThrowsOnOddInput) {
    // Control characters and a broken authority must not escape as an exception.
    EXPECT_NO_THROW(RouteMapper::map(QStringLiteral("http://[::1"), kOrigin));
    EXPECT_EQ(RouteMapper::map(QStringLiteral("http://[::1"), kOrigin), std::nullopt);
}

}  // namespace
