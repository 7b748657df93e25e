// A press that sends or launches does it once while its first run is under way, however often it is repeated:
// a second dialog, a second confirmation, a second click during the device's position wait.
#include "features/marketing/ui/delete_lead_dialog.h"
#include "features/marketing/ui/delete_visit_record_dialog.h"
#include "features/marketing/ui/lead_detail_screen.h"
#include "features/marketing/ui/smart_route_screen.h"
#include "tests/features/marketing/fieldops/fieldops_fixture.h"

#include <QPushButton>
#include <QToolButton>

namespace {

// A completed visit, nested in the lead's activities; its id is also the last part of the DELETE
// address.
Json visitEntry(qint64 id) {
    return {{"id", id},
            {"visit_type", "physical"},
            {"status", "completed"},
            {"scheduled_date", "2026-03-07T14:05:00"},
            {"notes", ""},
            {"rep_details", {{"id", 1}, {"full_name", "Ali Saleh"}}}};
}

// Each stop has a position derived from its number: stop 2 lies at "1.2,2.2".
Json stopJson(int i) {
    return {{"id", std::to_string(i)},
            {"facility_name", "Stop " + std::to_string(i)},
            {"gps_coordinates", "1." + std::to_string(i) + ",2." + std::to_string(i)},
            {"address", ""},
            {"classification", "B"},
            {"lead_score", 50}};
}

// Shares the detail screen set-up and the search for open dialogs between the repeated presses and
// the retry after a refusal.
class OnePressTest : public FieldOpsTest {
  protected:
    // The lead is put in place before the screen is built and carries visit 72, so one screen
    // serves both the lead delete and the visit delete.
    std::unique_ptr<LeadDetailScreen> openDetail() {
        holdLeads({richLead("5", "new", {{"activities", Json::array({visitEntry(72)})}})});
        auto screen = std::make_unique<LeadDetailScreen>(QStringLiteral("5"), controller);
        screen->resize(1000, 900);
        screen->show();
        settle();
        return screen;
    }

    // Searches from the window, so a dialog is found whether it hangs on the screen or on the
    // window around it. A closed dialog can still be a child until it is deleted, hence the
    // filter.
    template <class Dialog>
    QList<Dialog*> openDialogs(QWidget* screen) {
        QList<Dialog*> open;
        for (Dialog* dialog : screen->window()->findChildren<Dialog*>())
            if (!dialog->isClosed()) open << dialog;
        return open;
    }
};

TEST_F(OnePressTest, EachControlSendsOnceWhileItsFirstRunIsUnderWay) {
    struct Case {
        const char* name;
        // Presses the control twice over (dialogs, confirmations, clicks) and checks that it is off meanwhile.
        std::function<void()> pressTwice;
        // Lets the run end and answers how many requests or launches went out.
        std::function<size_t()> sent;
    };
    // The lambdas below capture these by reference: `pressTwice` fills them and `sent` reads them,
    // so they must outlive both calls.
    std::unique_ptr<LeadDetailScreen> detail;
    std::unique_ptr<SmartRouteScreen> route;
    const Case cases[] = {
        {"lead delete: two dialogs, both confirmed",
         [&] {
             // The delayed answer keeps the DELETE under way while the checks that follow run.
             service->route("DELETE", "marketing/leads/5/", FakeResponse::empty(204).after(150));
             detail = openDetail();
             // Opening a dialog sends nothing, so a second one is still allowed here. The lock
             // starts with the first confirmation.
             detail->openDeleteLead();
             detail->openDeleteLead();
             const auto dialogs = openDialogs<DeleteLeadDialog>(detail.get());
             // A failed ASSERT leaves only this lambda, and `sent` still runs afterwards. It also
             // needs a function returning void, which is why `sent` uses EXPECT.
             ASSERT_EQ(dialogs.size(), 2);
             // Both dialogs were collected before the first confirmation, so the second confirms
             // while the first DELETE runs and must send nothing.
             for (DeleteLeadDialog* dialog : dialogs) dialog->confirm();
             EXPECT_FALSE(detail->deleteButton()->isEnabled()) << "the delete icon is off while the DELETE runs";
             detail->openDeleteLead();
             EXPECT_TRUE(openDialogs<DeleteLeadDialog>(detail.get()).isEmpty()) << "no new question meanwhile";
         },
         [&] {
             EXPECT_TRUE(waitFor([&] { return !state().isLoading && detail->deleteButton()->isEnabled(); }));
             // Gives a wrongly sent second request time to arrive before the count is taken.
             settle();
             return service->requestsTo("DELETE", "marketing/leads/5/").size();
         }},
        {"visit record delete: two dialogs for the same record",
         [&] {
             service->route("DELETE", "marketing/activities/72/", FakeResponse::empty(204).after(150));
             detail = openDetail();
             detail->confirmDeleteVisit(72);
             detail->confirmDeleteVisit(72);
             const auto dialogs = openDialogs<DeleteVisitRecordDialog>(detail.get());
             ASSERT_EQ(dialogs.size(), 2);
             for (DeleteVisitRecordDialog* dialog : dialogs) dialog->confirm();
             detail->confirmDeleteVisit(72);
             EXPECT_TRUE(openDialogs<DeleteVisitRecordDialog>(detail.get()).isEmpty());
         },
         [&] {
             // The request is awaited first: the loading flag alone could be read as idle before
             // the run has begun.
             EXPECT_TRUE(waitFor([&] { return !service->requestsTo("DELETE", "marketing/activities/72/").empty(); }));
             EXPECT_TRUE(waitFor([&] { return !state().isLoading; }));
             settle();
             return service->requestsTo("DELETE", "marketing/activities/72/").size();
         }},
        {"LAUNCH MAPS during the device's position wait",
         [&] {
             service->route("GET", "marketing/routing/optimize/",
                            FakeResponse::json(200, {{"status", "success"},
                                                     {"data", {{"optimized_waypoints", {stopJson(1), stopJson(2)}}}}}));
             route = std::make_unique<SmartRouteScreen>(controller);
             route->resize(1000, 900);
             route->show();
             ASSERT_TRUE(waitFor([&] { return route->view() == SmartRouteScreen::View::stops; }));
             // Set before the click, since the fake looks at it when the read starts. The launch
             // then stays suspended until answer().
             geolocation->held = true;
             QTest::mouseClick(route->launchButton(), Qt::LeftButton);
             EXPECT_FALSE(route->launchButton()->isEnabled());
             QTest::mouseClick(route->launchButton(), Qt::LeftButton);
             // Not only the button: the action itself refuses a second run.
             route->launchMaps();
             EXPECT_EQ(geolocation->reads, 1);
             // This only schedules the release; the launch itself happens while `sent` runs the
             // event loop.
             geolocation->answer();
         },
         [&] {
             EXPECT_TRUE(waitFor([&] { return route->launchButton()->isEnabled(); }));
             settle();
             EXPECT_EQ(geolocation->reads, 1);
             // This case counts launches instead of requests, as launching is what must happen
             // once.
             return static_cast<size_t>(launcher->opened.size());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case counts from zero.
        service->clearRequests();
        c.pressTwice();
        EXPECT_EQ(c.sent(), 1u);
        // The screens go before the next case changes the routes and the leads, so none of them is
        // left to react.
        detail.reset();
        route.reset();
        settle();
    }
}

TEST_F(OnePressTest, AFreshRunIsPossibleOnceTheFirstHasEnded) {
    // A refused delete must release the lock as well, or the record could not be deleted until the
    // page was opened anew.
    service->route("DELETE", "marketing/activities/72/", FakeResponse::json(500, {{"detail", "Busy"}}));
    auto detail = openDetail();
    detail->confirmDeleteVisit(72);
    openDialogs<DeleteVisitRecordDialog>(detail.get()).front()->confirm();
    ASSERT_TRUE(waitFor([&] { return !state().isLoading && state().errorMessage.has_value(); }));
    settle();
    // The refused record can be asked about again.
    detail->confirmDeleteVisit(72);
    // Exactly one: the dialog of the refused run is closed and does not come back beside the new
    // one.
    ASSERT_EQ(openDialogs<DeleteVisitRecordDialog>(detail.get()).size(), 1);
    openDialogs<DeleteVisitRecordDialog>(detail.get()).front()->confirm();
    // The requests are not cleared in between, so two means one from each confirmation.
    EXPECT_TRUE(waitFor([&] { return service->requestsTo("DELETE", "marketing/activities/72/").size() == 2; }));
}

}  // namespace
