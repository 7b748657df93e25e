// A representative's road through the smart route and the car inventory against the development backend: a
// filtered route handed to the maps service, a sample request delivered at once while online, and one made
// offline that waits for the connection to return.
#include "core/offline/sync_service.h"
#include "core/platform/geolocation.h"
#include "core/platform/url_launcher.h"
#include "core/startup/start_up_sequence.h"
#include "core/storage/local_store.h"
#include "core/theme/root_app.h"
#include "features/marketing/state/marketing_workspace_entry.h"
#include "features/marketing/ui/inventory_screen.h"
#include "features/marketing/ui/sample_request_dialog.h"
#include "features/marketing/ui/smart_route_screen.h"
#include "shell/router/app_router.h"
#include "tests/support/fake_connectivity.h"
#include "tests/support/ui/e2e_app.h"
#include "tests/support/ui/recorded_geolocation.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using e2e::settle;
using e2e::waitFor;

// Stands in for the platform launcher: nothing is opened, each address is kept in the order it
// came, and the caller is told that the launch succeeded, so the screen goes on as after a real
// hand-over.
class RouteWalkLauncher : public UrlLauncher {
  public:
    QCoro::Task<bool> launchExternal(QUrl url) override {
        // Kept in the encoded form, since the walk compares the address as text.
        opened << url.toString(QUrl::FullyEncoded);
        co_return true;
    }
    QStringList opened;
};

// Reads the queue's box afresh on each call, so it can be polled while the sync service works. The
// walk expects 1 while a request waits and 0 once it has left.
std::size_t routeWalkQueued() { return LocalStore::instance().box(SyncService::queueBoxName())->entries().size(); }

// One session runs through three stages in order, and each leans on the one before: the workspace
// loaded for the route also serves the inventory, and the offline stage uses the inventory screen
// and its stock as the online stage left them.
TEST(RouteAndSamplesWalk, AFilteredRouteGoesToMapsAndSampleRequestsReachTheServer) {

    e2e::App app({.signingSecret = QStringLiteral("e2e-route-walk-secret"),
                  .accountPassword = QStringLiteral("e2e-route-walk-password"),
                  .windowSize = {1280, 900},
                  .resetFeatures = resetMarketingWorkspaceEntryForTesting,
                  .appLook = true,
                  // A store of its own: a walk running beside this one must not flush or clear this queue.
                  .offlineQueue = true});
    auto launcher = std::make_shared<RouteWalkLauncher>();
    UrlLauncher::install(launcher);
    Geolocation::install(recordedSanaaFixGeolocation());
    AppRouter& router = app.router();
    ASSERT_TRUE(app.reachesLogin());
    ASSERT_NO_FATAL_FAILURE(app.signIn(QStringLiteral("med_rep"), QStringLiteral("/marketing/dashboard")));
    auto workspace = marketingWorkspaceEntry();

    // The route, narrowed to clinics.
    router.push(QStringLiteral("/marketing/routing"));
    ASSERT_TRUE(waitFor([&] { return qobject_cast<SmartRouteScreen*>(router.currentPage()) != nullptr; }));
    auto* route = qobject_cast<SmartRouteScreen*>(router.currentPage());
    // The opening's route and every other workspace load of the home page have landed (one loading flag).
    ASSERT_TRUE(waitFor([&] { return !workspace->state().isLoading && !workspace->state().routeStops.isEmpty(); }, 15000));
    settle();
    // Settling turns the event loop, which may start another load, so the flag is read again
    // together with the button the walk is about to press.
    ASSERT_TRUE(waitFor([&] { return !workspace->state().isLoading && route->sequenceButton()->isEnabled(); }));
    QComboBox* audience = route->audienceBox();
    // Looked up by the stored value, not by the label. A missing value gives -1, and the first
    // entry gives 0; both are refused, so the choice must be one further down the list.
    const int clinics = audience->findData(QStringLiteral("CLINIC"));
    ASSERT_GT(clinics, 0);
    audience->setCurrentIndex(clinics);
    // Qt sends activated for a user's choice, not for setCurrentIndex, so the walk sends it
    // itself.
    emit audience->activated(clinics);
    QTest::mouseClick(route->sequenceButton(), Qt::LeftButton);
    // Read with no wait in between: the click must have moved the screen to loading by the time it
    // returns. Without this, the wait below could be met by the stops of the unfiltered route.
    EXPECT_EQ(route->view(), SmartRouteScreen::View::loading);
    ASSERT_TRUE(waitFor([&] { return route->view() == SmartRouteScreen::View::stops; }, 15000));
    for (const Lead& stop : workspace->state().routeStops) EXPECT_EQ(stop.leadType, QStringLiteral("CLINIC"));
    QTest::mouseClick(route->launchButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !launcher->opened.isEmpty(); }, 20000));
    // The origin is the recorded position, latitude first, with all the digits of the double. The
    // comparison is textual, so a rounded 15.3522 would fail. The destination is left open.
    EXPECT_TRUE(launcher->opened.front().contains(QStringLiteral("/maps/dir/?api=1&origin=15.352200000000002,44.20949999999999&destination=")))
        << launcher->opened.front().toStdString();
    router.pop();

    // Online: the request goes out with the queue's next flush, right after it is stored.
    router.push(QStringLiteral("/marketing/inventory"));
    ASSERT_TRUE(waitFor([&] { return qobject_cast<InventoryScreen*>(router.currentPage()) != nullptr; }));
    auto* inventory = qobject_cast<InventoryScreen*>(router.currentPage());
    ASSERT_TRUE(waitFor([&] { return !workspace->state().isLoading && !workspace->state().inventory.isEmpty(); }));
    // Counts by quantity and pending status in the state as it stands at the call. The backend may
    // already hold such requests, so the walk compares against a count taken earlier: with 2
    // before, just 3 will do, and a request delivered twice fails.
    const auto requestsOf = [&](qint64 quantity) {
        int found = 0;
        for (const SampleRequest& request : workspace->state().sampleRequests)
            if (request.requestedQty == quantity && request.status == QLatin1String("pending")) ++found;
        return found;
    };
    const int sevensBefore = requestsOf(7);
    QTest::mouseClick(inventory->requestButton(), Qt::LeftButton);
    // The dialog may hang under the screen or under the root window, so both are searched. There
    // is no wait, so it must exist when the click returns.
    auto* dialog = inventory->findChild<SampleRequestDialog*>();
    if (!dialog) dialog = app.root()->findChild<SampleRequestDialog*>();
    ASSERT_NE(dialog, nullptr);
    // Turns null if the dialog is deleted, so the wait below holds whether closing hides the
    // dialog or destroys it.
    QPointer<SampleRequestDialog> open(dialog);
    QTest::keyClicks(dialog->quantityEdit(), QStringLiteral("7"));
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !open || open->isClosed(); }));
    ASSERT_TRUE(waitFor([&] { return routeWalkQueued() == 0; }, 15000));
    // The empty queue tells that the entry has left. The refresh pulls the list again, and the
    // raised count tells that the request was recorded.
    QTest::mouseClick(inventory->refreshButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !workspace->state().isLoading && requestsOf(7) == sevensBefore + 1; }, 15000));

    // Offline: the next one waits in the queue until the connection returns.
    auto connectivity = std::dynamic_pointer_cast<FakeConnectivity>(ConnectivityMonitor::installed());
    ASSERT_NE(connectivity, nullptr);
    connectivity->setOnline(false);
    settle();
    const int threesBefore = requestsOf(3);
    // Made on the workspace directly, without the dialog. The result must be true although there
    // is no connection: being stored counts as success.
    ASSERT_TRUE(QCoro::waitFor(workspace->requestSample(workspace->state().inventory.front().collateral, 3)));
    EXPECT_EQ(routeWalkQueued(), 1u);
    // Keeps the event loop turning for half a second, so a delivery tried while offline would have
    // time to empty the queue and fail the next check.
    QTest::qWait(500);
    EXPECT_EQ(routeWalkQueued(), 1u);
    // The walk asks for no flush here; the change of connection alone has to set it off.
    connectivity->setOnline(true);
    ASSERT_TRUE(waitFor([&] { return routeWalkQueued() == 0; }, 15000));
    QTest::mouseClick(inventory->refreshButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !workspace->state().isLoading && requestsOf(3) == threesBefore + 1; }, 15000));

    UrlLauncher::install(nullptr);
    Geolocation::install(nullptr);
}

}  // namespace
