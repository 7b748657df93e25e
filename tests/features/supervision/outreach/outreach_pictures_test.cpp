/*
 * Saves pictures of four supervision screens and their sheets, fed by canned replies from the fake
 * service. SetUp registers a reply for each path before a screen exists, so the first request of a
 * screen already finds its data. The test then builds each screen, waits until its data has
 * arrived and hands it to shoot, which saves it at two widths. The language is switched before the
 * screens of a pass are built and set back in TearDown. The checks cover only the arrival of data
 * and the saving of files; how the pictures look is left to the person viewing them.
 */
#include "features/supervision/ui/ambassador_hub_screen.h"
#include "features/supervision/ui/user_outreach_dossier_screen.h"
#include "features/supervision/ui/users_outreach_center_screen.h"
#include "features/supervision/ui/visit_dossier_screen.h"

#include "features/supervision/ui/follow_up_user_model.h"
#include "shell/ui/bottom_sheet.h"
#include "tests/features/supervision/outreach/outreach_fixture.h"
#include "tests/support/ui/screenshot.h"
#include "tests/support/ui/ui_test_env.h"

#include <QTabWidget>
#include <QWidget>

// Pictures of the outreach screens and sheets in both languages, wide and narrow, for a person to look at.
class OutreachPictures : public OutreachTest {
  protected:
    // The base fixture goes first because it starts the fake service on which the routes below are
    // registered.
    void SetUp() override {
        OutreachTest::SetUp();
        useAppLookForTests();
        // These lists answer with success and no entries, so geography data is empty in the
        // pictures.
        for (const char* p : {"marketing/geography/", "marketing/regions/", "marketing/sub-regions/"})
            service->route("GET", QString::fromLatin1(p), FakeResponse::json(200, Json::array()));
        service->route("GET", "marketing/campaigns/",
                       FakeResponse::json(200, Json::array({{{"id", 3}, {"name", "Ramadan Outreach"}}})));
        Json users = Json::array();
        const char* names[] = {"محمد عبدالله الحكيمي", "Ahmed Saleh", "Fatima Al-Awlaki with a very long name that must elide",
                               "مريم المقطري", "Khaled Bamatraf", "Rania Haidara"};
        const char* roles[] = {"SURGEON", "HOSPITAL_ADMIN", "PHARMACY", "WHOLESALER", "SUPPLIER", "PATIENT"};
        // Names, roles and ids go by the same index: i = 2 gives user 7003, the long name with the
        // role PHARMACY. The test selects and opens users by these ids, so a change here has to be
        // carried over there.
        for (int i = 0; i < 6; ++i) {
            Json user = followUpUserJson(7001 + i, names[i], roles[i]);
            user["role_display"] = roles[i];
            // The rows cover three cases: the last user has neither facility key, user 7003 has a
            // facility name with an empty type, and the others have both.
            if (i != 5) user["facility_name"] = i == 0 ? "دار الشفاء" : "Al-Amal";
            if (i != 5) user["facility_type"] = i == 2 ? "" : "Clinic";
            users.push_back(user);
        }
        // has_more is false, so the six rows are the whole list. The counts are set apart from the
        // rows: the total is 300, while the four role counts add up to 200.
        service->route("GET", kFollowUpPath,
                       FakeResponse::json(200, followUpPage(users, false,
                                                            {{"total_users_count", 300},
                                                             {"doctors_count", 50},
                                                             {"hospitals_count", 50},
                                                             {"pharmacies_count", 50},
                                                             {"wholesalers_count", 50}})));
        // Only user 7001 has a message preview, so the WhatsApp sheet must be opened for that
        // user. The text mixes Arabic, an emoji, a line break and English.
        service->route("GET", "marketing/users/7001/whatsapp-msg/",
                       FakeResponse::json(200, {{"status", "success"},
                                                {"message_preview", "مرحباً محمد 👋\nWelcome to Trellon! Your account is ready."}}));
        // The two threads differ on purpose of coverage: the first is in English with a
        // next_action, the second is in Arabic and lacks that key. Both directions of text thus
        // appear in either language pass.
        service->route(
            "GET", "marketing/outreach/7001/detail-api/",
            FakeResponse::json(
                200, {{"status", "success"},
                      {"data",
                       {{"id", 7001},
                        {"full_name", "محمد عبدالله الحكيمي"},
                        {"phone", "+967771234567"},
                        {"role_display", "Doctor"},
                        {"facility_display", "دار الشفاء Clinic"},
                        {"lead_id", "1042"},
                        {"adoption",
                         {{"total_patients", 420}, {"total_appointments", 840}, {"total_rx_written", 630},
                          {"total_labs_rad", 210}, {"adoption_score", 73}, {"adoption_grade", "ACTIVE"}}},
                        {"threads",
                         Json::array({{{"author", "Sara Al-Hakimi"},
                                       {"interaction_type", "Phone Call"},
                                       {"content", "Interested in e-prescriptions; wants a demo for his two assistants."},
                                       {"next_action", "Book the live demo"},
                                       {"created_at", "2026-12-14 10:20"}},
                                      {{"author", "Ali Saleh"},
                                       {"interaction_type", "WhatsApp Follow-up"},
                                       {"content", "أرسلنا رسالة الترحيب وتم الرد بالموافقة على موعد الأسبوع القادم."},
                                       {"created_at", "2026-12-12 09:00"}}})}}}}));
        // The id in the path must match the one given to VisitDossierScreen in the test, here 5.
        service->route("GET", "marketing/visits/5/dossier-api/",
                       FakeResponse::json(200, {{"status", "success"},
                                                {"data",
                                                 {{"id", 5},
                                                  {"lead_name", "Dr. Huda Qasem"},
                                                  {"lead_facility", "Al-Shifa Clinic"},
                                                  {"lead_phone", "+967777100200"},
                                                  {"rep_name", "Ali Saleh"},
                                                  {"duration_minutes", 35},
                                                  {"is_gps_verified", true},
                                                  {"notes", "Discussed the new antibiotic line; objection on price."},
                                                  {"manager_feedback", "Bring the price comparison sheet next time."},
                                                  {"collaterals_given",
                                                   Json::array({{{"name", "Amoxil 500mg"}, {"quantity", 4}},
                                                                {{"name", "Brochure"}, {"quantity", 10}}})},
                                                  {"rx_telemetry",
                                                   {{"has_doctor_node", true},
                                                    {"total_prescriptions", 64},
                                                    {"prescriptions_after_visit", 9}}}}}}));
        // The test waits for the "clinics" key of this reply, so removing it would make the hub
        // step time out.
        service->route("GET", "marketing/ambassador/metrics/",
                       FakeResponse::json(200, {{"status", "success"},
                                                {"data",
                                                 {{"badge_title", "Gold Campus Ambassador"},
                                                  {"is_certified", true},
                                                  {"balance_available_yer", 1250000},
                                                  {"clinics", 12},
                                                  {"hospitals", 3},
                                                  {"pharmacies", 9},
                                                  {"labs", 4}}}}));
    }
    // The last pass leaves the application in Arabic, and a failed ASSERT can leave it in either
    // language. Switching back lets later tests in the same process start in English.
    void TearDown() override {
        switchLanguageForTests(QStringLiteral("en"));
        OutreachTest::TearDown();
    }

    // Saves the top-level window that holds the widget, once per width, with the width added to
    // the name: "visit_dossier_en" gives "visit_dossier_en_1280" and "visit_dossier_en_700". The
    // widget stays 700 wide afterwards, and the next call widens it again.
    void shoot(QWidget* widget, const QString& name) {
        for (int width : {1280, 700}) {
            widget->resize(width, 860);
            // A fixed wait, as there is no condition to test here: it lets the event loop handle
            // the resize and anything a caller has just opened.
            spin(450);
            // EXPECT rather than ASSERT, so one failed save is reported and the remaining pictures
            // are still taken.
            EXPECT_FALSE(saveScreenshot(widget->window(), name + QStringLiteral("_%1").arg(width)).isEmpty());
        }
    }
};

// A full run saves 44 pictures: 11 views, each in two languages and at two widths. A failed ASSERT
// ends the whole test, including the passes still to come.
TEST_F(OutreachPictures, EveryScreenAndSheetInBothLanguagesWideAndNarrow) {
    for (const char* language : {"en", "ar"}) {
        switchLanguageForTests(QString::fromLatin1(language));
        const QString suffix = QString::fromLatin1(language);
        {
            // Each screen lives in its own block, so it is destroyed before the next one is built
            // and before the language changes.
            auto screen = std::make_unique<UsersOutreachCenterScreen>();
            screen->resize(1280, 860);
            screen->show();
            // Waits for all six rows from SetUp, since the steps below select users by id and
            // dereference userAt(0).
            ASSERT_TRUE(settle([&] { return screen->model()->users().size() == 6; }));
            shoot(screen.get(), QStringLiteral("outreach_center_") + suffix);
            // The screen is new and nothing has been selected yet, so one toggle each selects
            // these three users. The bulk sheet is opened after this, with the selection in place.
            screen->controller()->toggleSelection(7001);
            screen->controller()->toggleSelection(7003);
            screen->controller()->toggleSelection(7004);
            shoot(screen.get(), QStringLiteral("outreach_center_selected_") + suffix);
            screen->openBulkLeadConversionSheet();
            shoot(screen.get(), QStringLiteral("outreach_bulk_sheet_") + suffix);
            // Each sheet is closed before the next one opens, so that openSheet() refers to the
            // one being pictured.
            screen->openSheet()->close();
            screen->openConvertUserToLeadSheet(*screen->model()->userAt(0));
            shoot(screen.get(), QStringLiteral("outreach_convert_sheet_") + suffix);
            screen->openSheet()->close();
            screen->openLogOutreachActivitySheet(*screen->model()->userAt(0));
            shoot(screen.get(), QStringLiteral("outreach_log_sheet_") + suffix);
            screen->openSheet()->close();
            screen->openWhatsAppDispatcher(*screen->model()->userAt(0));
            // This sheet is waited for, unlike the earlier ones. The isFinished() check keeps the
            // log sheet closed just above from being taken for the new one.
            ASSERT_TRUE(settle([&] { return screen->openSheet() && !screen->openSheet()->isFinished(); }));
            shoot(screen.get(), QStringLiteral("outreach_whatsapp_sheet_") + suffix);
            screen->openSheet()->close();
        }
        {
            auto screen = std::make_unique<UserOutreachDossierScreen>(7001);
            screen->resize(1280, 860);
            screen->show();
            // Waits for the loaded body, so the picture does not catch the screen before its data
            // is shown.
            ASSERT_TRUE(settle([&] { return screen->shownBody() == "dossier"; }));
            shoot(screen.get(), QStringLiteral("user_dossier_") + suffix);
            screen->openNoteSheet();
            shoot(screen.get(), QStringLiteral("user_dossier_note_sheet_") + suffix);
        }
        {
            auto screen = std::make_unique<VisitDossierScreen>(5);
            screen->resize(1280, 860);
            screen->show();
            ASSERT_TRUE(settle([&] { return screen->shownBody() == "dossier"; }));
            shoot(screen.get(), QStringLiteral("visit_dossier_") + suffix);
        }
        {
            auto hub = std::make_unique<AmbassadorHubScreen>();
            hub->resize(1280, 860);
            hub->show();
            ASSERT_TRUE(settle([&] { return hub->workspace()->state().ambassadorMetrics.contains("clinics"); }));
            shoot(hub.get(), QStringLiteral("ambassador_ranks_") + suffix);
            // The first hub picture shows the tab the hub opens on; this moves to the second tab,
            // as indexes start at 0.
            hub->tabs()->setCurrentIndex(1);
            shoot(hub.get(), QStringLiteral("ambassador_apply_") + suffix);
        }
    }
}
