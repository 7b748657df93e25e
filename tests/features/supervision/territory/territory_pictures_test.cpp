/*
 * Renders the territory screen and the three drilldown sheets from canned replies and saves a
 * screenshot of each state, in English and Arabic and at two widths. Each round routes a reply,
 * opens the widget, waits until it reports the expected view and then saves, so a reply that never
 * turns into that view ends the test before a misleading picture is written. Replies are routed
 * before the widget opens because opening it starts the load. The name of a picture holds its
 * subject, language and width, which keeps the rounds from overwriting each other.
 */
#include "features/supervision/ui/agent_portfolio_sheet.h"
#include "features/supervision/ui/geography_drilldown_sheet.h"
#include "features/supervision/ui/specialty_drilldown_sheet.h"
#include "features/supervision/ui/territory_intelligence_screen.h"

#include "shell/ui/bottom_sheet.h"
#include "shell/ui/debouncer.h"
#include "tests/features/supervision/territory/supervision_fixture.h"
#include "tests/support/ui/screenshot.h"
#include "tests/support/ui/ui_test_env.h"

#include <QLabel>
#include <QtTest/QTest>

// Pictures of the territory screen and the drilldown sheets in both languages, wide and narrow, for a person
// to look at; the checks only make sure each picture was taken in the state it is named after.
class TerritoryPictures : public SupervisionTest {
  protected:
    void SetUp() override {
        SupervisionTest::SetUp();
        useAppLookForTests();
        // The pictures need no filter to be picked, so empty lists are enough for the geography
        // levels.
        for (const char* p : {"marketing/geography/", "marketing/regions/", "marketing/sub-regions/"})
            service->route("GET", QString::fromLatin1(p), FakeResponse::json(200, Json::array()));
    }
    // The language is set for the whole app and the last round leaves it Arabic. Restoring it here
    // and not at the end of the test also covers a run that a failed ASSERT cuts short.
    void TearDown() override {
        switchLanguageForTests(QStringLiteral("en"));
        SupervisionTest::TearDown();
    }
    void intelligence(FakeResponse reply) { service->route("GET", "marketing/supervisor/intelligence/", reply); }
    // The three sheets share this path, so the data routed last must have the shape of the sheet
    // opened next: a list of rows for specialty and geography, one object for the agent.
    void drilldown(Json data) {
        service->route("GET", "marketing/supervisor/drilldown/",
                       FakeResponse::json(200, {{"status", "success"}, {"data", std::move(data)}}));
    }
};

TEST_F(TerritoryPictures, ScreenAndSheetsInBothLanguagesWideAndNarrow) {
    // The hot shares differ widely: 30 of 42 is about 71%, 9 of 25 is 36% and 3 of 18 is about
    // 17%. The last region has no leads at all, which shows the row whose rate has nothing to
    // divide by. The hot leads add up to the 42 sent as the total below.
    Json territories = Json::array(
        {territoryRow("Sanaa Central", "أمانة العاصمة - الوسط", 42, 30, 14),
         territoryRow("Aden North", "عدن - الشمال", 25, 9, 5),
         territoryRow("Taiz South with a rather long region name that must elide", "تعز - الجنوب", 18, 3, 1),
         territoryRow("Ibb Central", "إب - الوسط", 0, 0, 0)});
    // The visits are 4, 2 and 7, which add up to the 13 deployments sent with them.
    Json reps = Json::array({{{"rep__first_name", "Ali"}, {"rep__last_name", "Saleh"}, {"visits_today", 4}},
                             {{"rep__first_name", "Sara"}, {"rep__last_name", "Al-Hakimi"}, {"visits_today", 2}},
                             {{"rep__first_name", "Omar"}, {"rep__last_name", "Bin Taleb"}, {"visits_today", 7}}});
    // The first doctor has every field the sheet is given here and the second only a few, so one
    // picture shows a full row next to one that falls back on defaults.
    Json doctors = Json::array(
        {{{"lead_id", "1004"},
          {"doctor_name", "Dr. Huda Qasem"},
          {"doctor_name_ar", "د. هدى قاسم"},
          {"facility_name", "Al-Shifa Clinic"},
          {"governorate", "Sanaa"},
          {"region", "Central"},
          {"is_onboarded", true},
          {"assigned_rep_name", "Ali Saleh"},
          {"total_patients", 120},
          {"total_prescriptions", 64},
          {"total_labs", 12},
          {"classification", "A"}},
         {{"doctor_name", "Dr. Salem Noman"}, {"facility_name", "Ibn Sina Hospital"}, {"classification", "B"}}});
    // Again a full row beside a sparse one, here without a lead id, contact, phone or tenant flag.
    Json facilities =
        Json::array({{{"lead_id", "1002"},
                      {"facility_name", "Al-Amal Pharmacy"},
                      {"lead_type_display", "Pharmacy"},
                      {"contact_person", "Fatima Saleh"},
                      {"phone", "+967777100200"},
                      {"region_name", "Aden North"},
                      {"assigned_rep", "Sara Al-Hakimi"},
                      {"isActiveTenant", true},
                      {"visits_logged", 5}},
                     {{"facility_name", "Al-Razi Lab"}, {"region_name", "Aden South"}, {"visits_logged", 1}}});
    // The second visit has no notes and no GPS flag, so both forms of a visit appear in one
    // picture.
    Json agent = {
        {"agent_name", "Sara Al-Hakimi"},
        {"agent_phone", "+967771000102"},
        {"total_assigned_leads", 80},
        {"won_conversions", 13},
        {"doctors_count", 16},
        {"pharmacies_count", 16},
        {"recent_activities",
         Json::array(
             {{{"lead_name", "Al-Noor Clinic"},
               {"visit_type", "Physical Visit"},
               {"scheduled_date", "2026-12-14"},
               {"notes", "Left samples for the new season."},
               {"is_gps_verified", true}},
              {{"lead_name", "Al-Hayat Pharmacy"}, {"visit_type", "Follow-up"}, {"scheduled_date", "2026-12-12"}}})}};

    for (const QString& language : {QStringLiteral("en"), QStringLiteral("ar")}) {
        // Switched before the widgets of the round are built, so they are laid out in this
        // language from the start.
        switchLanguageForTests(language);
        for (const int width : {1280, 700}) {
            const QString suffix = QStringLiteral("_%1_%2").arg(language).arg(width);
            intelligence(FakeResponse::json(200, territoryReply({{"territories", territories},
                                                                 {"active_reps_today", reps},
                                                                 {"total_hot_leads", 42},
                                                                 {"total_field_deployments_today", 13}})));
            {
                // The inner block destroys this screen before the next one opens. The shared
                // holder goes with its last screen; if it stayed, the failing load would keep the
                // old snapshot and the failure view would not appear.
                TerritoryIntelligenceScreen screen;
                screen.resize(width, 900);
                screen.show();
                ASSERT_TRUE(settle([&] { return screen.shownView() == "content"; }));
                saveScreenshot(&screen, "territory_content" + suffix);
                // Schedules a reload and fires its timer at once. The picture is taken without
                // waiting for the reply, because the scanning view only lasts as long as the load.
                screen.scheduleRefresh();
                screen.refreshTimer()->flush();
                saveScreenshot(&screen, "territory_scanning" + suffix);
            }
            intelligence(FakeResponse::json(200, {{"status", "error"}, {"message", "Territory grid is offline."}}));
            {
                TerritoryIntelligenceScreen screen;
                screen.resize(width, 900);
                screen.show();
                ASSERT_TRUE(settle([&] { return screen.shownView() == "failure"; }));
                saveScreenshot(&screen, "territory_failure" + suffix);
            }

            // The sheets open over this plain widget, and the host is what gets saved, so the
            // picture shows the sheet in place at the width of the round.
            QWidget host;
            host.resize(width, 900);
            host.show();
            struct Sheet {
                const char* name;
                Json data;
                // Opening is wrapped in a function so that the loop can route the data first. The
                // functions refer to the host, which outlives them within the round.
                std::function<BottomSheet*()> open;
            };
            const Sheet sheets[] = {
                {"specialty", doctors, [&] { return showSpecialtyDrilldownSheet(&host, "cardiology", "Cardiology"); }},
                {"geography", facilities, [&] { return showGeographyDrilldownSheet(&host, "عدن", "Aden"); }},
                {"agent", agent, [&] { return showAgentPortfolioSheet(&host, 102, "Sara Al-Hakimi"); }},
            };
            for (const Sheet& s : sheets) {
                drilldown(s.data);
                BottomSheet* sheet = s.open();
                auto* frame = qobject_cast<DrilldownSheetFrame*>(sheet->content());
                ASSERT_TRUE(settle([&] { return frame->shownBody() == "content"; })) << s.name;
                // Lets events run for another 350 ms after the content is reported, so the sheet
                // can settle before it is saved.
                QTest::qWait(350);
                saveScreenshot(&host, QStringLiteral("drilldown_%1").arg(QLatin1String(s.name)) + suffix);
                sheet->close();
                // Handles the events left by the closing before the next sheet opens on the same
                // host.
                QCoreApplication::processEvents();
            }
        }
    }
}
