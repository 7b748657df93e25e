// Pictures of the feed and its three sheets in both languages, wide and narrow, for a person to look at; the
// checks only make sure each picture was taken in the state it is named after.
#include "features/supervision/ui/activity_discussion_sheet.h"
#include "features/supervision/ui/coaching_sheet.h"
#include "features/supervision/ui/dispatch_directive_sheet.h"
#include "features/supervision/ui/team_activity_feed_screen.h"
#include "features/supervision/ui/team_activity_list_model.h"
#include "shell/ui/bottom_sheet.h"
#include "tests/features/supervision/feed/feed_fixture.h"
#include "tests/support/ui/screenshot.h"

namespace {

// Four activities that each stretch a card differently: one already coached, one with Arabic
// facility and notes, one with a very long facility and notes, and one with nearly every text
// blank. The picture test waits for exactly four cards, so adding one here means changing that
// count too. `has_more` is false because the route gives this same page to every request, and a
// next page would only repeat these cards.
FeedJson picturesPage() {
    FeedJson activities = FeedJson::array();
    activities.push_back(feedActivity(
        1, {{"manager_feedback", "Offer Net-30 terms on the first order and I will call the director tomorrow."}}));
    // Arabic content is in the page in both passes, so each language's pictures also show text
    // running against the screen's own direction.
    activities.push_back(
        feedActivity(2, {{"lead_facility", "مستشفى الأمل التخصصي"},
                         {"notes", "الطبيب مهتم بالعرض الجديد ويطلب عينات إضافية من خط القلب قبل نهاية الشهر."},
                         {"status", "planned"},
                         {"is_gps_verified", false}}));
    activities.push_back(feedActivity(
        3, {{"lead_facility", "Dar Al-Hekma Specialist Hospital and Outpatient Clinics of the Northern District"},
            {"notes",
             "Long meeting with the procurement head and two physicians. They compared our price "
             "sheet with the competitor's offer line by line and asked for Net-30 terms, a "
             "short demo for the nursing staff and a faster replacement of damaged shipments."}}));
    // The fallback card: no facility, lead name, rep or notes, and a date that cannot be read. The
    // null `rep_details` replaces the whole default rep object, since `feedActivity` overwrites by
    // top-level key.
    activities.push_back(feedActivity(4, {{"lead_facility", ""},
                                          {"lead_name", ""},
                                          {"rep_details", nullptr},
                                          {"notes", ""},
                                          {"scheduled_date", "soon"},
                                          {"lead", ""}}));
    return {{"status", "success"},
            {"data",
             {{"kpis",
               {{"total_visits", 1284},
                {"visits_today", 37},
                {"pending_coaching_feedback", 212},
                {"gps_verified_percentage", 87.5}}},
              {"activities", activities},
              {"has_more", false}}}};
}

class FeedPictures : public FeedUiTest {};

TEST_F(FeedPictures, FeedAndSheetsInBothLanguagesWideAndNarrow) {
    service->route("GET", QStringLiteral("marketing/team/activities/"), FakeResponse::json(200, picturesPage()));
    // One comment of each kind: the signed-in user's own directive, a rep's reply that leaves out
    // the manager, directive and `is_me` flags, and another manager's plain comment.
    FeedJson comments = FeedJson::array({{{"id", 1},
                                          {"author_name", "Regional Supervisor"},
                                          {"author_role", "SUPERVISOR_DISTRIBUTOR"},
                                          {"is_manager", true},
                                          {"is_manager_directive", true},
                                          {"message", "Please confirm the demo date with the doctor today."},
                                          {"created_at", "2026-03-05 10:00"},
                                          {"is_me", true}},
                                         {{"id", 2},
                                          {"author_name", "Ali Saleh"},
                                          {"author_role", "MED_REP"},
                                          {"message", "تم التأكيد، الموعد يوم الأحد صباحاً."},
                                          {"created_at", "2026-03-05 10:20"}},
                                         {{"id", 3},
                                          {"author_name", "Huda Qasem"},
                                          {"author_role", "DISTRIBUTOR"},
                                          {"is_manager", true},
                                          {"message", "Bring the price sheet as well."},
                                          {"created_at", "2026-03-05 11:00"}}});
    service->route("GET", QStringLiteral("marketing/activity/1/discussion/"),
                   FakeResponse::json(200, {{"status", "success"}, {"comments", comments}}));
    // One sign-in serves all four passes, because `router.reset()` at the end of a pass drops the
    // screens and not the session.
    signInAs(QStringLiteral("SUPERVISOR_DISTRIBUTOR"));
    // Two languages by two widths with four pictures each make sixteen, told apart by suffix, for
    // example `team_feed_en_1280` and `team_feed_ar_700`.
    for (const char* language : {"en", "ar"}) {
        for (int width : {1280, 700}) {
            SCOPED_TRACE(std::string(language) + " " + std::to_string(width));
            // Switched before the router opens, so the screen is built in this language from the
            // start.
            switchLanguageForTests(QString::fromLatin1(language));
            openRouter([] { return new TeamActivityFeedScreen; }, {width, 900});
            auto* screen = qobject_cast<TeamActivityFeedScreen*>(router->currentPage());
            // An assertion, since the steps below dereference the first activity and would crash
            // on an empty list.
            ASSERT_TRUE(settle([&] { return screen->listModel()->activityCount() == 4; }));
            spin(120);
            QWidget* window = router->view();
            const QString suffix = QStringLiteral("_%1_%2").arg(QString::fromLatin1(language)).arg(width);
            EXPECT_FALSE(saveScreenshot(window, QStringLiteral("team_feed") + suffix).isEmpty());

            // Row 0 is the activity that already has manager feedback, so the sheet is pictured
            // for a coached visit.
            screen->openCoachingSheet(*screen->listModel()->activityAt(0));
            spin(400);
            EXPECT_FALSE(saveScreenshot(window, QStringLiteral("team_feed_coaching") + suffix).isEmpty());
            // Each sheet is closed and given time to go before the next opens, or it would still
            // be in the following picture.
            BottomSheet::of(screen->openSheet())->close();
            spin(300);

            BottomSheet* directive = showDispatchDirectiveSheet(screen);
            spin(400);
            EXPECT_FALSE(saveScreenshot(window, QStringLiteral("team_feed_directive") + suffix).isEmpty());
            directive->close();
            spin(300);

            // Activity id 1 is the one the discussion route above answers for; another id would
            // get no comments and the wait below would fail.
            BottomSheet* discussion =
                ActivityDiscussionSheet::open(screen, 1, QStringLiteral("Al-Noor Clinic"), QStringLiteral("Ali Saleh"));
            auto* sheet = qobject_cast<ActivityDiscussionSheet*>(discussion->content());
            ASSERT_TRUE(settle([&] { return sheet->shownComments().size() == 3; }));
            spin(500);
            EXPECT_FALSE(saveScreenshot(window, QStringLiteral("team_feed_discussion") + suffix).isEmpty());
            discussion->close();
            spin(300);
            // Dropped inside the loop, so that the next pass switches the language with no screen
            // open. `screen` and `window` must not be used after this.
            router.reset();
            spin(50);
        }
    }
}

}  // namespace
