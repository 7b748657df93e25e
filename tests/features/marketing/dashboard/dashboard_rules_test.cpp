// The rules the Command Center, the audience drilldown and the performance view apply to what the server sends,
// checked on the pure functions behind them.
#include "features/marketing/ui/audience_figures.h"
#include "features/marketing/ui/dashboard_figures.h"
#include "features/marketing/ui/performance_figures.h"

#include <gtest/gtest.h>
#include <QStringList>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// Wraps figures in the data.kpis envelope that kpisOf reads.
Json reply(Json kpis) { return {{"status", "success"}, {"data", {{"kpis", std::move(kpis)}}}}; }

QStringList values(const std::vector<dashboard::FigureTile>& tiles) {
    QStringList list;
    for (const auto& tile : tiles) list << tile.value;
    return list;
}

// Underscores in the role become spaces on the chip and the letter case is kept. Dispatching is
// granted to SUPERVISOR_DISTRIBUTOR, supplier and SuperUser, but not to SYSTEM_ADMIN, so an
// administrator's role is not enough by itself. Without a user the greeting name falls back to
// "Partner".
TEST(DashboardHeader, ChipGreetingAndTheManagementRule) {
    AppUser huda;
    huda.fullName = QStringLiteral("Huda Mansour");
    struct Case {
        QString role;
        std::optional<AppUser> user;
        QString chip;
        QString name;
        bool dispatch;
    } cases[] = {
        {"SUPERVISOR_DISTRIBUTOR", huda, "SUPERVISOR DISTRIBUTOR", "Huda Mansour", true},
        {"MED_REP", huda, "MED REP", "Huda Mansour", false},
        {"supplier", huda, "supplier", "Huda Mansour", true},
        {"SuperUser", huda, "SuperUser", "Huda Mansour", true},
        {"SYSTEM_ADMIN", huda, "SYSTEM ADMIN", "Huda Mansour", false},
        {"Unknown", std::nullopt, "Unknown", "Partner", false},
    };
    for (const Case& c : cases) {
        AuthState auth;
        auth.role = c.role;
        auth.user = c.user;
        const auto head = dashboard::headerContent(auth);
        // The chip is checked in two steps, as the header content carries the role text and
        // roleChipText turns it into what is displayed.
        EXPECT_EQ(dashboard::roleChipText(head.roleText), c.chip) << c.role.toStdString();
        EXPECT_EQ(head.displayName, c.name) << c.role.toStdString();
        EXPECT_EQ(head.mayDispatch, c.dispatch) << c.role.toStdString();
    }
}

// A representative gets two "done / target" pairs and management gets four single numbers. A
// missing or unusable figure falls back to its own default: 0 for what was done, 100 for the visit
// target, 5 for the conversion target and 0 for the management figures.
TEST(DashboardFigures, ValuesAsSentAndTheirDefaults) {
    struct Case {
        const char* what;
        // This is the whole reply, not just its figures, so the cases can also leave out or spoil
        // the levels above them.
        Json dashboard;
        QStringList rep;
        QStringList manager;
    } cases[] = {
        {"nothing loaded", Json::object(), {"0 / 100", "0 / 5"}, {"0", "0", "0", "0"}},
        {"no data", {{"status", "success"}}, {"0 / 100", "0 / 5"}, {"0", "0", "0", "0"}},
        {"no kpis", {{"status", "success"}, {"data", {{"other", 1}}}}, {"0 / 100", "0 / 5"}, {"0", "0", "0", "0"}},
        {"kpis not an object", {{"data", {{"kpis", Json::array({1})}}}}, {"0 / 100", "0 / 5"}, {"0", "0", "0", "0"}},
        {"integers",
         reply({{"visits_done", 12}, {"target_visits", 40}, {"conversions", 2}, {"target_conversions", 6},
                {"total_global_leads", 320}, {"converted_global_leads", 41}, {"global_monthly_target", 400},
                {"outreaches_count", 57}}),
         {"12 / 40", "2 / 6"},
         {"320", "41", "400", "57"}},
        {"real, text and null",
         reply({{"visits_done", 12.0}, {"target_visits", "12"}, {"conversions", nullptr}, {"target_conversions", true},
                {"total_global_leads", "12"}, {"converted_global_leads", 12.5}}),
         {"12.0 / 12", "0 / 5"},
         {"12", "12.5", "0", "0"}},
    };
    // Both layouts are built from the same kpis object. In the mixed case a real number keeps its
    // decimal, so 12.0 reads "12.0", and the text "12" reads 12. Null conversions become 0, and a
    // target sent as true becomes the default 5, giving "0 / 5".
    for (const Case& c : cases) {
        const Json kpis = dashboard::kpisOf(c.dashboard);
        EXPECT_EQ(values(dashboard::figureTiles(kpis, false)), c.rep) << c.what;
        EXPECT_EQ(values(dashboard::figureTiles(kpis, true)), c.manager) << c.what;
    }
    // The labels are tied to positions, because the value lists above are compared by position and
    // would not notice two labels swapped.
    const auto labels = dashboard::figureTiles(Json::object(), true);
    EXPECT_EQ(labels[0].label, "Total Campaign Leads");
    EXPECT_EQ(labels[3].label, "Outreach Done");
    EXPECT_EQ(dashboard::figureTiles(Json::object(), false)[1].label, "Conversions");
}

// The feed walks the leads in list order and the activities inside each lead, and stops at five
// without sorting. L1 gives 11, 12, 13 and 14, L0 has none and is passed over, L2 gives 21, and 22
// is cut off.
TEST(DashboardFeed, FirstFivePairsInListOrder) {
    auto lead = [](const char* id, const char* facility, std::vector<int> records) {
        Lead l;
        l.id = QString::fromLatin1(id);
        l.facilityName = QString::fromLatin1(facility);
        l.phyName = QStringLiteral("Dr. ") + l.id;
        for (int r : records) {
            FieldVisitRecord record;
            record.id = r;
            // Odd record ids get a representative and even ones do not, so 11 shows "Amal Saleh"
            // while 12 falls back to "Rep".
            if (r % 2) record.rep = RepBrief{1, QStringLiteral("amal"), QStringLiteral("Amal Saleh")};
            l.activities.push_back(record);
        }
        return l;
    };
    const QList<Lead> leads = {lead("L1", "Al-Noor Clinic", {11, 12, 13, 14}), lead("L0", "", {}),
                               lead("L2", "", {21, 22})};
    const auto feed = dashboard::recentActivities(leads);
    // Asserted rather than expected, since the checks below index up to feed[4].
    ASSERT_EQ(feed.size(), 5u);
    std::vector<qint64> ids;
    for (const auto& e : feed) ids.push_back(e.record.id);
    EXPECT_EQ(ids, (std::vector<qint64>{11, 12, 13, 14, 21}));
    EXPECT_EQ(feed[0].leadLabel, "Al-Noor Clinic");
    EXPECT_EQ(feed[4].leadLabel, "Dr. L2") << "a lead without a facility shows its physician";
    EXPECT_EQ(feed[0].repName, "Amal Saleh");
    EXPECT_EQ(feed[1].repName, "Rep");
    // A lead without activities adds no placeholder entry, so the feed can be empty even when
    // there are leads.
    EXPECT_TRUE(dashboard::recentActivities({lead("L0", "x", {})}).empty());
}

// The limit itself still counts as narrow: 800 gives 3 sector and 2 figure columns, while 801
// doubles both to 6 and 4.
TEST(DashboardGrid, WideOnlyAboveEightHundred) {
    EXPECT_EQ(dashboard::sectorColumns(800), 3);
    EXPECT_EQ(dashboard::figureColumns(800), 2);
    EXPECT_EQ(dashboard::sectorColumns(801), 6);
    EXPECT_EQ(dashboard::figureColumns(801), 4);
}

TEST(AudienceFigures, EachSectorShowsItsOwnFigures) {
    // One row carries the figures of several sectors at once, so each list below shows what its
    // sector picks and what it leaves out. The value types are mixed on purpose of the checks: the
    // text "9" is read as 9, while 4.0 is not taken as a count.
    const FacilitySummary row = FacilitySummary::fromJson({{"name", "Al-Shifa"},
                                                            {"specialty", "cardiology"},
                                                            {"patients_count", 120},
                                                            {"doctors_count", 4.0},
                                                            {"staff_count", "9"},
                                                            {"prescriptions_count", 300},
                                                            {"catalog_count", 80},
                                                            {"live_stock_qty", 1500},
                                                            {"total_sales_yer", 1234567.6},
                                                            {"sku_count", 200},
                                                            {"b2b_sales_yer", "1,234"},
                                                            {"mfg_purchases_yer", 999.4}});
    auto shown = [&](const char* sector) {
        QStringList list;
        for (const auto& f : audienceFigures(QString::fromLatin1(sector), row)) list << f.label + "=" + f.value;
        return list;
    };
    EXPECT_EQ(shown("clinics"), QStringList({"Patients=120", "Doctors=0", "Staff=9", "Rx Output=300"}))
        << "a count sent as 4.0 reads as 0";
    EXPECT_EQ(shown("hospitals"), shown("clinics"));
    // Money is rounded to whole units and then grouped by thousands: 1234567.6 becomes
    // "1,234,568", and below 999.4 becomes "999". Counts such as 1500 stay ungrouped.
    EXPECT_EQ(shown("pharmacies"), QStringList({"Catalog Items=80", "Live Stock=1500", "Sales (YER)=1,234,568"}));
    EXPECT_EQ(shown("wholesalers"), QStringList({"SKUs=200", "B2B Sales=0", "Purchases=999"}))
        << "money sent as text with grouping commas reads as 0";
    EXPECT_EQ(shown("doctors"), QStringList({"Specialty=cardiology", "Patients=120", "Rx Written=300"}));
    // An unknown sector gives an empty list instead of borrowing another sector's figures.
    EXPECT_TRUE(shown("labs").isEmpty());
    EXPECT_TRUE(shown("Clinics").isEmpty()) << "the key is compared exactly";
    EXPECT_EQ(audienceMoneyFormat(0), "0");
    // A half rounds away from zero, so -1500.5 becomes -1,501 and not -1,500.
    EXPECT_EQ(audienceMoneyFormat(-1500.5), "-1,501");
}

// Progress is done divided by target, held between 0 and 1: 150 of 100 gives 1, and -4 visits give
// 0. A target of 0 gives 0 instead of a division by zero. Absent targets count as 100 visits and 5
// onboardings.
TEST(PerformanceFigures, ProgressBadgesAndTheStillNeededCount) {
    struct Case {
        const char* what;
        Json dashboard;
        double visitProgress;
        double onboardingProgress;
        // Target minus conversions, never below 0: 7 of 5 leaves 0, while -2 of 5 leaves 7 because
        // the negative figure is not raised to 0 first. For 2.5 of 5 the count is the whole number
        // 3, although the progress keeps the fraction as 0.5.
        qint64 needed;
        // Turns on past half the visit target, not at it: 50 of 100 is off and 51 is on.
        bool hot;
        // On at 7 of 5 onboardings and off at 2.5 of 5, so passing half is not enough here as it
        // is for visits.
        bool deal;
    } cases[] = {
        {"nothing loaded", Json::object(), 0, 0, 5, false, false},
        {"over the visit target", reply({{"visits_done", 150}, {"target_visits", 100}}), 1, 0, 5, true, false},
        {"exactly half", reply({{"visits_done", 50}, {"target_visits", 100}}), 0.5, 0, 5, false, false},
        {"just past half", reply({{"visits_done", 51}, {"target_visits", 100}}), 0.51, 0, 5, true, false},
        {"no visit target", reply({{"visits_done", 30}, {"target_visits", 0}}), 0, 0, 5, false, false},
        {"past the onboarding target", reply({{"conversions", 7}, {"target_conversions", 5}}), 0, 1, 0, false, true},
        {"negative figures", reply({{"visits_done", -4}, {"conversions", -2}}), 0, 0, 7, false, false},
        {"text and real figures", reply({{"visits_done", "60"}, {"conversions", 2.5}, {"target_conversions", "5"}}),
         0.6, 0.5, 3, true, false},
        {"unreadable figures", reply({{"visits_done", "many"}, {"target_visits", nullptr}, {"conversions", true}}), 0,
         0, 5, false, false},
    };
    for (const Case& c : cases) {
        const auto f = PerformanceFigures::from(c.dashboard);
        // Compared with a small tolerance, since quotients such as 0.51 and 0.6 have no exact
        // binary form.
        EXPECT_DOUBLE_EQ(f.visitProgress, c.visitProgress) << c.what;
        EXPECT_DOUBLE_EQ(f.onboardingProgress, c.onboardingProgress) << c.what;
        EXPECT_EQ(f.onboardingsNeeded, c.needed) << c.what;
        EXPECT_EQ(f.hotStreak, c.hot) << c.what;
        EXPECT_EQ(f.dealMaker, c.deal) << c.what;
    }
    // A whole number is shown without a decimal point, and a fraction is kept as it is.
    EXPECT_EQ(performanceNumber(12), "12");
    EXPECT_EQ(performanceNumber(12.5), "12.5");
}

}  // namespace
