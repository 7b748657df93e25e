/*
 * Checks how the supplier controllers turn replies into state: refused loads, fulfilment, the
 * request path, reopening and overlapping loads. The fixture opens a controller, waits for its
 * first load and empties the recorded states, so a test has to route the dashboard before it calls
 * useProcurement. From there a test swaps the route, runs one operation and compares the state,
 * the outcome and the recorded requests. A fulfilment answers first and reloads behind that
 * answer, so its requests are counted after the followUp has ended.
 */
#include "tests/features/distribution/supplier/supplier_fixture.h"
#include "tests/support/overlapping_loads.h"

namespace {

// Kept without a colon, because a load refused without a message shows exactly this text. Cases
// with a message add ": " and the message themselves.
const QString kProcurementFailurePrefix = QStringLiteral("Unexpected Runtime Error: Exception");

TEST_F(SupplierTest, ProcurementRefusalsReadAsRuntimeErrorsAndKeepTheRows) {
    const Json orders = Json::array({{{"po_number", "PO-1"}}});
    service->route("GET", "partners/supplier/dashboard/", FakeResponse::json(200, purchaseOrdersReply(orders)));
    useProcurement();
    // The row must be there before the refusals start, or finding it kept afterwards would prove
    // nothing.
    ASSERT_EQ((*procurement->state().data)["pending_purchase_orders"], orders);
    struct Case {
        const char* name;
        Json reply;
        QString error;
    };
    // A load needs a stated success. The last reply carries a valid empty list but no status, so
    // it is refused and its list must not replace PO-1.
    const std::vector<Case> cases = {
        {"with message", {{"status", "error"}, {"message", "Supplier suspended"}},
         kProcurementFailurePrefix + QStringLiteral(": Supplier suspended")},
        {"without message", {{"status", "error"}}, kProcurementFailurePrefix},
        {"no status", {{"data", {{"pending_purchase_orders", Json::array()}}}}, kProcurementFailurePrefix},
    };
    for (const Case& c : cases) {
        service->route("GET", "partners/supplier/dashboard/", FakeResponse::json(200, c.reply));
        // The cases share one controller, so the row has to outlast three refusals in a row.
        run(procurement->load());
        EXPECT_EQ(procurement->state().error, c.error) << c.name;
        EXPECT_FALSE(procurement->state().isLoading) << c.name;
        EXPECT_EQ((*procurement->state().data)["pending_purchase_orders"], orders) << c.name;
    }
}

TEST_F(SupplierTest, FulfilmentOutcomes) {
    service->route("GET", "partners/supplier/dashboard/", FakeResponse::json(200, purchaseOrdersReply(Json::array())));
    useProcurement();
    struct Case {
        const char* name;
        FakeResponse reply;
        bool fulfilled;
        std::optional<QString> error;
        bool reloaded;
    };
    // Both "error" and "failed" count as refusals. A refusal without a message gets a default text
    // of its own here, unlike a refused load, and the 404 never reaches the reading of a status.
    const std::vector<Case> cases = {
        {"success reloads", FakeResponse::json(200, {{"status", "success"}}), true, std::nullopt, true},
        {"refusal with message", FakeResponse::json(200, {{"status", "error"}, {"message", "Stock too low"}}), false,
         kProcurementFailurePrefix + QStringLiteral(": Stock too low"), false},
        {"refusal without message", FakeResponse::json(200, {{"status", "failed"}}), false,
         kProcurementFailurePrefix + QStringLiteral(": Failed to fulfill purchase order."), false},
        {"transport failure", FakeResponse::json(404, {{"detail", "gone"}}), false,
         QStringLiteral("Endpoint Not Found"), false},
    };
    for (const Case& c : cases) {
        service->route("POST", "partners/supplier/po/PO-9/fulfill/", c.reply);
        service->clearRequests();
        // Emptied for each case, so a success text published by an earlier one cannot be found in
        // this one.
        procurementStates.clear();
        const Outcome fulfilled = run(procurement->fulfillOrder(QStringLiteral("PO-9")));
        EXPECT_EQ(fulfilled.ok, c.fulfilled) << c.name;
        // The outcome carries the same text as the state: the fixed success text, or the error
        // just published. A caller can show either without the two disagreeing.
        EXPECT_EQ(fulfilled.message, c.fulfilled ? ProcurementController::kOrderFulfilled : procurement->state().error.value_or(QString()))
            << c.name;
        // The reload runs on behind the answer.
        if (fulfilled.followUp) waitUntil([&] { return fulfilled.followUp->isDone(); });
        EXPECT_FALSE(procurement->state().isSubmitting) << c.name;
        EXPECT_EQ(procurement->state().error.has_value(), c.error.has_value()) << c.name;
        // The expected text is compared as a beginning, which lets the transport error go on with
        // more detail after "Endpoint Not Found".
        if (c.error && procurement->state().error) {
            EXPECT_TRUE(procurement->state().error->startsWith(*c.error)) << c.name << ": "
                                                                          << procurement->state().error->toStdString();
        }
        // A refusal changes nothing on the server, so no reload is expected after one.
        EXPECT_EQ(service->requestsTo("GET", "partners/supplier/dashboard/").size(), c.reloaded ? 1u : 0u) << c.name;
        // The success text reaches the listeners once, before the reload clears it.
        const bool sawSuccess = std::any_of(procurementStates.begin(), procurementStates.end(), [](const auto& s) {
            return s.successMessage == ProcurementController::kOrderFulfilled;
        });
        EXPECT_EQ(sawSuccess, c.fulfilled) << c.name;
    }
}

TEST_F(SupplierTest, APurchaseOrderNumberGoesAsOnePathSegment) {
    service->route("GET", "partners/supplier/dashboard/", FakeResponse::json(200, purchaseOrdersReply(Json::array())));
    useProcurement();
    // Routed by prefix, so the request is answered whatever form the number takes in the path. The
    // refusal keeps a reload from following, and the POST stays the last request.
    service->routePrefix("POST", "partners/supplier/po/",
                         [](const RecordedRequest&) { return FakeResponse::json(200, {{"status", "error"}}); });
    // The slash must become %2F and the question mark %3F. Left as they are, the slash would split
    // the number into two segments and the question mark would start a query, cutting off
    // "/fulfill/".
    run(procurement->fulfillOrder(QStringLiteral("PO/7?x")));
    EXPECT_EQ(service->lastRequest().path, "/api/partners/supplier/po/PO%2F7%3Fx/fulfill/");
    EXPECT_TRUE(service->lastRequest().body.isEmpty());

    // An order without a number is refused here, not sent as "po//fulfill/".
    service->clearRequests();
    // The request list was emptied just before, so an empty list afterwards means the call ended
    // before anything was sent.
    EXPECT_FALSE(run(procurement->fulfillOrder(QString())));
    EXPECT_TRUE(service->requests().empty());
    ASSERT_TRUE(procurement->state().error);
    EXPECT_TRUE(procurement->state().error->contains(QStringLiteral("This record has no id, so nothing was sent.")))
        << procurement->state().error->toStdString();
}

TEST_F(SupplierTest, TheEntryLoadsOnceMadeAndStartsAfreshWhenReopened) {
    service->route("GET", "partners/supplier/dashboard/",
                   FakeResponse::json(200, purchaseOrdersReply(Json::array({{{"po_number", "A"}}}))));
    useProcurement();
    EXPECT_EQ(service->requestsTo("GET", "partners/supplier/dashboard/").size(), 1u);
    // Lets go of the first controller, so the entry has to make a new one. The delayed reply
    // leaves time to look at its state before the load ends.
    procurement.reset();
    service->route("GET", "partners/supplier/dashboard/", FakeResponse::json(200, purchaseOrdersReply(Json::array())).after(200));
    auto reopened = procurementEntry();
    EXPECT_TRUE(reopened->state().isLoading);
    // The data is there but empty while loading: row "A" belonged to the controller that is gone.
    EXPECT_TRUE(reopened->state().data->empty());
    // Lets the load end before the reopened controller goes out of scope.
    waitUntil([&] { return !reopened->state().isLoading; });
}

}  // namespace

namespace {

// The grid, the field team and the command centre reload after a fulfilment, a hire or a toggle while an
// earlier load may still be on its way: the reply to the newest request is shown, an older one publishes
// nothing.
TEST_F(SupplierTest, EachSupplierLoadShowsTheReplyToItsNewestRequest) {
    const FakeResponse failure = FakeResponse::json(503, {{"detail", "down"}});
    const auto orders = [](const char* po) {
        return FakeResponse::json(200, purchaseOrdersReply(Json::array({{{"po_number", po}}})));
    };
    // Builds a team with ids from 1 to count, so the number of rows alone tells which reply was
    // shown.
    const auto reps = [](int count) {
        Json list = Json::array();
        for (int i = 0; i < count; ++i) list.push_back({{"id", i + 1}, {"name", "Rep"}});
        return FakeResponse::json(200, teamReply(list));
    };
    const auto centre = [](int revenue) {
        return FakeResponse::json(200, Json{{"status", "success"}, {"data", {{"revenue", revenue}}}});
    };
    for (const OverlapCase& c : overlapCases()) {
        SCOPED_TRACE(c.name);
        procurement.reset();
        team.reset();
        // The starting values of a round are order PO-0, no reps and revenue 0. They are what a
        // failed newer request must leave on show.
        service->route("GET", "partners/supplier/dashboard/", orders("PO-0"));
        service->route("GET", "marketing/supplier/team/", reps(0));
        useProcurement();
        useTeam();
        useWorkspace();
        service->route("GET", "marketing/supplier/dashboard/", centre(0));
        // useWorkspace does not wait for a load as the other two do, so the first figures are
        // loaded here by hand.
        run(workspace->loadDashboard());

        // PO-1 answers the older request and PO-2 the newer. PO-1 must not remain on show in any
        // case, even when the newer request fails.
        overlapLoads(*service, "GET", "partners/supplier/dashboard/", c, orders("PO-1"), orders("PO-2"), failure,
                     [&] { return procurement->load(); }, [&] {
                         // Only this order can be checked for the flag: once the newest request
                         // has been answered, the load counts as ended although an older reply is
                         // still due.
                         if (!c.newerFirst) {
                             EXPECT_TRUE(procurement->state().isLoading);
                         }
                     });
        EXPECT_FALSE(procurement->state().isLoading);
        EXPECT_EQ((*procurement->state().data)["pending_purchase_orders"][0]["po_number"],
                  c.newerFails ? "PO-0" : "PO-2");
        EXPECT_EQ(procurement->state().error.has_value(), c.newerFails);

        overlapLoads(*service, "GET", "marketing/supplier/team/", c, reps(1), reps(2), failure,
                     [&] { return team->load(); }, [&] {
                         if (!c.newerFirst) {
                             EXPECT_TRUE(team->state().isLoading);
                         }
                     });
        EXPECT_FALSE(team->state().isLoading);
        EXPECT_EQ(team->state().reps->size(), c.newerFails ? 0u : 2u);
        EXPECT_EQ(team->state().error.has_value(), c.newerFails);

        overlapLoads(*service, "GET", "marketing/supplier/dashboard/", c, centre(1), centre(2), failure,
                     [&] { return workspace->loadDashboard(); }, [&] {
                         if (!c.newerFirst) {
                             EXPECT_TRUE(workspace->state().isLoading);
                         }
                     });
        EXPECT_FALSE(workspace->state().isLoading);
        // 1 would be the older reply; a failure leaves the 0 loaded at the start of the round.
        EXPECT_EQ((*workspace->state().data)["revenue"], c.newerFails ? 0 : 2);
        EXPECT_EQ(workspace->state().error.has_value(), c.newerFails);
    }
}

}  // namespace
