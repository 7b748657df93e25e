/*
 * Checks the supplier workspace against the fake service: the dashboard figures, placing an order,
 * and signing out while a catalog load is running. The tests watch what survives in the state,
 * since failed loads keep old data while a sign-out discards it. State snapshots collected in
 * workspaceStates show the steps inside a single load.
 */
#include "tests/features/distribution/supplier/supplier_fixture.h"

namespace {

const Json kSupplierDashboard = {{"kpis", {{"pending_orders", 4}, {"total_revenue", "1200.50"}}},
                                 {"recent_orders", Json::array({{{"po_number", "B-1"}, {"status", "sent"}}})}};

TEST_F(SupplierTest, DashboardTakesDataAsItComesAndKeepsTheOldFiguresOtherwise) {
    useWorkspace();
    // The replies are used up in order, one per load: the first fills the figures and the other
    // four feed the loop below, so its count must match this list.
    service->routeSequence("GET", "marketing/supplier/dashboard/",
                           {FakeResponse::json(200, {{"status", "whatever"}, {"data", kSupplierDashboard}}),
                            FakeResponse::json(200, {{"status", "success"}}),
                            FakeResponse::json(200, {{"status", "success"}, {"data", "not an object"}}),
                            FakeResponse::raw(200, "{\"data\": {\"kpis\":"),
                            FakeResponse::json(500, {{"message", "down"}})});
    // The status is not looked at: the data is taken.
    run(workspace->loadDashboard());
    EXPECT_EQ(*workspace->state().data, kSupplierDashboard);
    // No data, data of the wrong kind, a body cut short, a failure: the figures stay.
    for (int i = 0; i < 4; ++i) {
        run(workspace->loadDashboard());
        EXPECT_EQ(*workspace->state().data, kSupplierDashboard) << i;
        EXPECT_FALSE(workspace->state().isLoading) << i;
    }
    ASSERT_TRUE(workspace->state().error);
    EXPECT_TRUE(workspace->state().error->startsWith("[HTTP 500] down")) << workspace->state().error->toStdString();
    // The first step of every load drops the previous error.
    service->route("GET", "marketing/supplier/dashboard/", FakeResponse::json(200, {{"data", kSupplierDashboard}}));
    // Emptied so that front() is the first state of the next load; the error of the HTTP 500 is
    // still set at this point.
    workspaceStates.clear();
    run(workspace->loadDashboard());
    ASSERT_FALSE(workspaceStates.empty());
    EXPECT_TRUE(workspaceStates.front().isLoading);
    EXPECT_FALSE(workspaceStates.front().error);
}

// A refusal and a missing status both return false but leave the error unset, even when the server
// sends a message; of these rows, only the HTTP 502 sets it. The 201 without a status shows that
// the body decides, not the HTTP code.
TEST_F(SupplierTest, PlaceOrderIsTrueOnlyForSuccessAndKeepsTheFailureText) {
    useWorkspace();
    struct Case {
        const char* name;
        FakeResponse reply;
        bool placed;
        bool error;
    };
    const std::vector<Case> cases = {
        {"success", FakeResponse::json(200, {{"status", "success"}}), true, false},
        {"refused", FakeResponse::json(200, {{"status", "error"}, {"message", "Out of stock"}}), false, false},
        {"no status", FakeResponse::json(201, Json::object()), false, false},
        {"server failure", FakeResponse::json(502, {{"detail", "bad gateway"}}), false, true},
    };
    const Json items = Json::array({{{"medication_id", 7}, {"quantity", 2}}});
    for (const Case& c : cases) {
        service->route("POST", "marketing/supplier/b2b-catalog/", c.reply);
        EXPECT_EQ(run(workspace->placeOrder(items)), c.placed) << c.name;
        EXPECT_EQ(workspace->state().error.has_value(), c.error) << c.name;
        EXPECT_EQ(service->lastRequest().json(), (Json{{"items", items}})) << c.name;
    }
}

TEST_F(SupplierTest, SignOutDropsTheFiguresAndTheReplyStillOnItsWay) {
    useWorkspace();
    service->route("GET", "marketing/supplier/b2b-catalog/",
                   FakeResponse::json(200, {{"data", Json::array({{{"id", 1}}})}}));
    run(workspace->loadCatalog());
    ASSERT_EQ(workspace->state().catalog->size(), 1u);
    // The delayed reply carries id 2 instead of 1, so a catalog filled again after the sign-out
    // would come from this request.
    service->route("GET", "marketing/supplier/b2b-catalog/",
                   FakeResponse::json(200, {{"data", Json::array({{{"id", 2}}})}}).after(100));
    auto late = workspace->loadCatalog();
    // The first load made request one, this is request two. Signing out before it reached the
    // service would not exercise a reply in flight.
    waitUntil([this] { return service->requests().size() == 2; });
    workspace->resetForSignOut();
    EXPECT_TRUE(workspace->state().catalog->empty());
    // Lets the old load run to its end; only then does the empty catalog prove that its reply was
    // discarded.
    run(std::move(late));
    EXPECT_TRUE(workspace->state().catalog->empty());
    EXPECT_FALSE(workspace->state().isLoading);
}

}  // namespace
