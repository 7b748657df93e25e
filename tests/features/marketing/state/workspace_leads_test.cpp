/*
 * Drives the marketing workspace controller against the fake REST service and checks three things
 * for each scenario: the state it leaves, the states it published on the way and the requests that
 * went out. The lead cases cover paging, filters and creation; others cover check-ins and sample
 * requests that go through the offline queue, and reloads that overlap. A case routes its replies
 * first, then runs controller operations through the fixture's run(), which also waits for
 * follow-up reloads. Overlaps are built by starting a task without awaiting it and delaying or
 * holding its reply. Assertions on a single step depend on clearing the published states or
 * recorded requests just before it.
 */
#include "core/network/api_failure.h"
#include "tests/features/marketing/marketing_fixture.h"
#include "tests/support/overlapping_loads.h"

#include <QFile>
#include <QTest>

namespace {

// Leads by page: page n holds "<n>a" and "<n>b" up to the last page, then empty pages.
FakeRestService::Handler pagedLeads(int lastPage, int delayMs = 0) {
    // Captures by value because the handler is called long after pagedLeads has returned.
    return [=](const RecordedRequest& request) {
        // A request without a page reads as 0 and would be answered with "0a" and "0b", so a lost
        // parameter shows up in the ids.
        const int page = request.query.queryItemValue("page").toInt();
        std::vector<std::string> ids;
        // With lastPage 2, page 2 gives "2a" and "2b" while page 3 leaves ids empty, which still
        // makes a successful reply with an empty list.
        if (page <= lastPage) ids = {std::to_string(page) + "a", std::to_string(page) + "b"};
        return FakeResponse::json(200, leadsPage(ids)).after(delayMs);
    };
}

// Parsing throws on malformed text, which fails the case. Json is the ordered variant, so
// comparing the result with a literal also compares the order of the keys.
Json payloadOf(const SyncAction& action) { return Json::parse(action.payload.toStdString()); }

}  // namespace

// The end of the list is learnt only from an empty page: after page 2, the last one with leads,
// hasMoreLeads is still true, and it takes the request for page 3 to turn it off.
TEST_F(MarketingTest, PagingAppendsPagesUntilAnEmptyOneAndGuardsTheNextPage) {
    service->route("GET", "marketing/leads/", pagedLeads(2));
    run(controller->loadLeads());
    // Nothing was published before this load, so front() is the state from its very start, before
    // the reply.
    EXPECT_TRUE(published.front().isLoading);
    EXPECT_TRUE(published.front().leads.isEmpty()) << "a first page empties the list at once";
    EXPECT_EQ(idsOf(state().leads), (QStringList{"1a", "1b"}));

    run(controller->loadLeads(true));
    EXPECT_EQ(idsOf(state().leads), (QStringList{"1a", "1b", "2a", "2b"}));
    EXPECT_EQ(state().leadsPage, 2);
    EXPECT_TRUE(state().hasMoreLeads);

    run(controller->loadLeads(true));
    EXPECT_EQ(state().leads.size(), 4) << "an empty page leaves the list";
    // The page number moves on to 3 although that page brought nothing; hasMoreLeads is what stops
    // further requests.
    EXPECT_EQ(state().leadsPage, 3);
    EXPECT_FALSE(state().hasMoreLeads);

    // Nothing left: the next page neither publishes nor asks.
    published.clear();
    // The earlier loads left three requests on record, so they must go before the check that none
    // was sent.
    service->clearRequests();
    run(controller->loadLeads(true));
    EXPECT_TRUE(published.empty());
    EXPECT_TRUE(service->requests().empty());
}

TEST_F(MarketingTest, ANextPageWhileOneIsOnItsWaySendsNothing) {
    // The 200 ms delay keeps the first reply out while the second call is made. A new controller
    // counts as being on page 1, so the request that does go out is for page 2.
    service->route("GET", "marketing/leads/", pagedLeads(5, 200));
    auto first = controller->loadLeads(true);
    // QCoro tasks start running when called, not when awaited, so the first call has already
    // marked itself as under way here.
    auto second = controller->loadLeads(true);
    // The refused call is awaited first: it has to finish by itself, without the reply the other
    // one is waiting for.
    run(std::move(second));
    run(std::move(first));
    EXPECT_EQ(service->requestsTo("GET", "marketing/leads/").size(), 1u);
    EXPECT_EQ(state().leadsPage, 2);
}

TEST_F(MarketingTest, AFailedPageKeepsTheListAndThePage) {
    service->route("GET", "marketing/leads/", pagedLeads(3));
    run(controller->loadLeads());
    // Routing the same method and path again replaces the earlier handler, so page 1 succeeded and
    // what follows fails.
    service->route("GET", "marketing/leads/", FakeResponse::json(500, {{"message", "db"}}));
    run(controller->loadLeads(true));
    EXPECT_EQ(idsOf(state().leads), (QStringList{"1a", "1b"}));
    // The page number may advance only with a successful reply. Had it become 2 here, a retry
    // would ask for page 3 and the leads of page 2 would be skipped.
    EXPECT_EQ(state().leadsPage, 1);
    EXPECT_TRUE(state().hasMoreLeads);
    EXPECT_FALSE(state().isLoadingMore);
    EXPECT_EQ(state().errorMessage, QStringLiteral("[HTTP 500] db"));

    // A failed first page leaves the list empty, the page as it was.
    run(controller->loadLeads());
    EXPECT_TRUE(state().leads.isEmpty());
    EXPECT_EQ(state().leadsPage, 1);
    EXPECT_FALSE(state().isLoading);
}

TEST_F(MarketingTest, FiltersMergeDropBlanksAndTravelWithEveryLeadsRequest) {
    service->route("GET", "marketing/leads/", pagedLeads(1));
    run(controller->applyLeadFilters({{"search", "noor"}, {"class", "A"}, {"campaign", 0}}));
    // Merged over the first call, the empty "class" removes the stored "A" and the null
    // "governorate" never enters. The number 0 under "campaign" is not a blank and stays.
    run(controller->applyLeadFilters({{"class", ""}, {"stage", "won"}, {"governorate", nullptr}, {"has_maps", "yes"}}));
    EXPECT_EQ(state().leadFilters, (Json{{"search", "noor"}, {"campaign", 0}, {"stage", "won"}, {"has_maps", "yes"}}));
    EXPECT_EQ(state().leadsPage, 1);

    const RecordedRequest& sent = service->lastRequest();
    // The page comes first, then the filters in the order they were added. The comparison is
    // exact, so a dropped filter sent with an empty value would fail it too.
    EXPECT_EQ(sent.query.queryItems(),
              (QList<std::pair<QString, QString>>{
                  {"page", "1"}, {"search", "noor"}, {"campaign", "0"}, {"stage", "won"}, {"has_maps", "yes"}}));

    // Applying nothing new still reloads page 1; clearing drops "search" too.
    service->clearRequests();
    run(controller->applyLeadFilters(Json::object()));
    EXPECT_EQ(service->requests().size(), 1u);
    run(controller->clearLeadFilters());
    EXPECT_EQ(state().leadFilters, Json::object());
    EXPECT_EQ(service->lastRequest().query.queryItems(), (QList<std::pair<QString, QString>>{{"page", "1"}}));
}

TEST_F(MarketingTest, ALateNextPageAfterAFilterChangeIsDropped) {
    service->route("GET", "marketing/leads/", pagedLeads(3));
    run(controller->loadLeads());
    // Only the request made after the filter change carries "stage", which tells the two apart.
    // The old one is answered 300 ms late, so it arrives after the new list is in place.
    service->route("GET", "marketing/leads/", [](const RecordedRequest& request) {
        if (request.query.hasQueryItem("stage")) return FakeResponse::json(200, leadsPage({"won1"}));
        return FakeResponse::json(200, leadsPage({"old2"})).after(300);
    });
    auto stalePage = controller->loadLeads(true);
    run(controller->applyLeadFilters({{"stage", "won"}}));
    // Cleared once the filtered list has landed, so whatever is recorded from here on can come
    // only from the stale page.
    published.clear();
    run(std::move(stalePage));

    EXPECT_EQ(idsOf(state().leads), QStringList{"won1"});
    EXPECT_EQ(state().leadsPage, 1);
    EXPECT_TRUE(published.empty()) << "a dropped page publishes nothing, not even its flag";
    // As the dropped page publishes nothing, its busy flag has to be lowered by the first page
    // that replaced the list; otherwise paging would stay blocked.
    EXPECT_FALSE(state().isLoadingMore);
}

// A first page and a next page overlap, either started first and either answered first: the next page
// belongs to the list the first page replaces, so only the first page's list and page number remain.
TEST_F(MarketingTest, ANextPageOverlappingAFirstPageNeverJoinsTheNewList) {
    struct Case {
        const char* name;
        bool nextPageFirst;
        int firstPageDelayMs;
        int nextPageDelayMs;
    };
    // The two flags of order and delay are crossed: the 300 ms reply is the one that arrives last,
    // whichever request was made first.
    const Case cases[] = {
        {"first page asked first, answered first", false, 0, 300},
        {"first page asked first, next page answered first", false, 300, 0},
        {"next page asked first, answered first", true, 300, 0},
        {"next page asked first, first page answered first", true, 0, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new controller for each case keeps the list, page number and flags of the previous one
        // out. It starts on page 1 with "old1", so its next page asks for page 2 and would bring
        // "old2".
        useController({.leadsPage = 1, .hasMoreLeads = true, .leads = {Lead{.id = QStringLiteral("old1")}}});
        // The case is copied into the handler, which stays routed after the loop and answers the
        // last load of this test.
        service->route("GET", "marketing/leads/", [c](const RecordedRequest& request) {
            const int page = request.query.queryItemValue("page").toInt();
            if (page == 1) return FakeResponse::json(200, leadsPage({"new1a", "new1b"})).after(c.firstPageDelayMs);
            return FakeResponse::json(200, leadsPage({"old" + std::to_string(page)})).after(c.nextPageDelayMs);
        });
        QCoro::Task<Outcome> firstPage;
        QCoro::Task<Outcome> nextPage;
        if (c.nextPageFirst) {
            nextPage = controller->loadLeads(true);
            firstPage = controller->loadLeads();
        } else {
            // With the first page already under way, the next page may be refused at once or
            // dropped later; the checks below accept both.
            firstPage = controller->loadLeads();
            nextPage = controller->loadLeads(true);
        }
        run(std::move(firstPage));
        run(std::move(nextPage));

        EXPECT_EQ(idsOf(state().leads), (QStringList{"new1a", "new1b"}));
        EXPECT_EQ(state().leadsPage, 1);
        EXPECT_TRUE(state().hasMoreLeads);
        EXPECT_FALSE(state().isLoading);
        EXPECT_FALSE(state().isLoadingMore);
        // Looks through the intermediate states as well, since a stale page shown briefly and then
        // replaced would not be seen in the final one. "old1" is not looked for, because it may
        // rightly be shown until the first page empties the list.
        for (const MarketingWorkspaceState& seen : published) {
            EXPECT_FALSE(idsOf(seen.leads).contains(QStringLiteral("old2"))) << "a stale page was shown";
        }
    }

    // Once the first page has landed, the next page after it is the list's own again.
    run(controller->loadLeads(true));
    // The handler of the last case is still routed, so page 2 answers "old2". The same id that was
    // stale during the overlap is now a proper continuation of the list.
    EXPECT_EQ(idsOf(state().leads), (QStringList{"new1a", "new1b", "old2"}));
    EXPECT_EQ(state().leadsPage, 2);
}

TEST_F(MarketingTest, LeadCreationOnlineRefusedAndOffline) {
    service->route("POST", "marketing/leads/", FakeResponse::json(201, leadJson("L5")));
    service->route("GET", "marketing/leads/", FakeResponse::json(200, leadsPage({"L5"})));
    // run() returns after the reload that follows the creation, so the list can be checked
    // straight away.
    EXPECT_TRUE(run(controller->createLead({{"phy_name", "Dr Noor"}})));
    EXPECT_EQ(state().successMessage, QStringLiteral("Target Lead Created Successfully!"));
    EXPECT_EQ(idsOf(state().leads), QStringList{"L5"});
    EXPECT_TRUE(queued().empty());

    // A 2xx reply that is no creation is a refusal, with the system's own wording.
    service->route("POST", "marketing/leads/", FakeResponse::json(202, {{"detail", "later"}}));
    EXPECT_FALSE(run(controller->createLead({{"phy_name", "Dr Noor"}})));
    EXPECT_EQ(state().errorMessage,
              QStringLiteral("Unexpected Runtime Error: Exception: Failed to create lead target."));
    // The success text of the first creation must not survive beside the new error.
    EXPECT_FALSE(state().successMessage.has_value());
    EXPECT_FALSE(state().isLoading);

    connectivity->setOnline(false);
    service->clearRequests();
    const Json fields = {{"phy_name", "Dr Salem"}, {"pipeline_stage", "new"}};
    EXPECT_TRUE(run(controller->createLead(fields)));
    EXPECT_EQ(state().successMessage, QStringLiteral("Offline Mode: Lead saved locally."));
    EXPECT_FALSE(state().errorMessage.has_value());
    EXPECT_EQ(idsOf(state().leads), QStringList{"L5"}) << "the list is not reloaded";
    // Being offline also holds back the flush that a queue write starts online, so not even the
    // sync endpoint is called.
    EXPECT_TRUE(service->requests().empty());
    const auto actions = queued();
    // Stops the case here when the count is wrong, as reading actions[0] from an empty list would
    // be undefined.
    ASSERT_EQ(actions.size(), 1u);
    // The queued endpoint is "leads/", not the "marketing/leads/" path that the online request
    // uses.
    EXPECT_EQ(actions[0].endpoint, "leads/");
    EXPECT_EQ(actions[0].priority, 2);
    EXPECT_EQ(payloadOf(actions[0]), (Json{{"_is_multipart", false}, {"data", fields}}));
}

TEST_F(MarketingTest, CheckInsAreQueuedAlsoOnlineAndThenReloadTheDashboardAndLeads) {
    service->route("GET", "marketing/dashboard/",
                   FakeResponse::json(200, {{"status", "success"}, {"data", Json::object()}}));
    service->route("GET", "marketing/leads/", FakeResponse::json(200, leadsPage({"L1"})));
    QFile photo(folder.filePath("visit.jpg"));
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.write("jpeg bytes");
    photo.close();

    // The slash in "L/1" has to be percent-encoded, giving "leads/L%2F1/check_in/"; left as it is,
    // it would split the id into two path segments. Without a photo the action is stored as plain
    // JSON.
    EXPECT_TRUE(run(controller->submitVisitCheckIn(QStringLiteral("L/1"), QStringLiteral("Met the doctor"),
                                                   QStringLiteral("15.35,44.2"), std::nullopt, std::nullopt)));
    // A photo makes the action multipart. The signature is text and stays among the data fields.
    EXPECT_TRUE(run(controller->submitVisitCheckIn(QStringLiteral("L1"), QStringLiteral("Again"), QStringLiteral("1,2"),
                                                   photo.fileName(), QStringLiteral("data:image/png;base64,AA=="))));
    EXPECT_FALSE(state().successMessage.has_value()) << "the visit screen shows its own text";
    EXPECT_FALSE(state().isLoading);
    EXPECT_EQ(service->requestsTo("GET", "marketing/dashboard/").size(), 2u);
    EXPECT_EQ(service->requestsTo("GET", "marketing/leads/").size(), 2u);
    // Nothing went straight to the check-in endpoint: the JSON check-in waits in the queue for the sync batch.
    EXPECT_TRUE(service->requestsTo("POST", "leads/L%2F1/check_in/").empty());

    const auto actions = queued();
    // Both are still stored although the flush ran online, because the fixture's sync reply
    // confirms nothing.
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].endpoint, "leads/L%2F1/check_in/");
    EXPECT_EQ(payloadOf(actions[0]), (Json{{"_is_multipart", false},
                                           {"data", {{"notes", "Met the doctor"}, {"gps_location", "15.35,44.2"}}}}));
    const Json multipart = payloadOf(actions[1]);
    EXPECT_TRUE(multipart["_is_multipart"].get<bool>());
    EXPECT_EQ(multipart["data"],
              (Json{{"notes", "Again"}, {"gps_location", "1,2"}, {"signature_b64", "data:image/png;base64,AA=="}}));
    // The payload carries the path of the photo, not its bytes, so the file has to exist for as
    // long as the action waits.
    ASSERT_TRUE(multipart["files"].contains("photo_proof"));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(multipart["files"]["photo_proof"].get<std::string>())));
}

TEST_F(MarketingTest, SampleRequestsAreQueuedThenTheInventoryReloads) {
    // The inner braces build one object and the outer ones wrap it in an array: a single stock
    // row, without the success envelope that other lists use.
    service->route("GET", "marketing/inventory/", FakeResponse::json(200, Json{{{"id", 1}, {"quantity_on_hand", 5}}}));
    service->route("GET", "marketing/sample-requests/", FakeResponse::json(200, Json::array()));
    EXPECT_TRUE(run(controller->requestSample(7, 3)));
    EXPECT_EQ(state().successMessage, QStringLiteral("Sample request queued!"));
    // The caller is done once the request is stored; the lists follow.
    EXPECT_TRUE(QTest::qWaitFor([&] { return state().inventory.size() == 1 && !state().isLoading; }, 5000));
    const auto actions = queued();
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].endpoint, "marketing/sample-requests/");
    EXPECT_EQ(payloadOf(actions[0])["data"], (Json{{"collateral", 7}, {"requested_qty", 3}}));
}

// Runs the marketing fixture with the queue's box left unopened, so that a write to the offline
// queue fails.
class MarketingQueueDownTest : public MarketingTest {
  protected:
    void SetUp() override {
        // Has to come before the base SetUp, which reads the flag when it decides whether to open
        // the box.
        openQueue = false;
        MarketingTest::SetUp();
    }
};

TEST_F(MarketingQueueDownTest, AQueueWriteThatFailsEndsAsTheOperationsFailure) {
    struct Case {
        const char* name;
        // Each operation is started inside the loop, not while the table is built, so a case's own
        // preparation runs just before it.
        std::function<QCoro::Task<Outcome>(MarketingWorkspaceController&)> op;
    };
    const std::vector<Case> cases = {
        {"check-in",
         [](auto& c) {
             return c.submitVisitCheckIn(QStringLiteral("L1"), QStringLiteral("n"), QStringLiteral("1,2"), std::nullopt,
                                         std::nullopt);
         }},
        {"sample request", [](auto& c) { return c.requestSample(7, 3); }},
        {"offline lead",
         [this](auto& c) {
             // Online, a lead would be posted directly and never reach the queue. This case stays
             // last because nothing switches the connection on again.
             connectivity->setOnline(false);
             return c.createLead({{"phy_name", "X"}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the error of the previous case, which would otherwise satisfy the check for an
        // error message.
        controller->clearMessages();
        service->clearRequests();
        EXPECT_FALSE(run(c.op(*controller)));
        EXPECT_FALSE(state().successMessage.has_value());
        ASSERT_TRUE(state().errorMessage.has_value());
        EXPECT_FALSE(state().errorMessage->isEmpty());
        EXPECT_FALSE(state().isLoading);
        EXPECT_TRUE(service->requests().empty()) << "nothing is reloaded after a lost write";
    }
}

// The lists of the workspace that a refresh, a filter or a change reloads: whichever reply arrives first, the
// reply to the newer request is shown, and the older one publishes neither its data, its failure nor a flag.
TEST_F(MarketingTest, EachReloadedListShowsTheReplyToItsNewestRequest) {
    struct Kind {
        const char* name;
        QString path;
        Json older;
        Json newer;
        // The wrappers discard what a load answers, so the three fit one type. They are coroutines
        // without captures, so they depend on no closure object staying alive while suspended.
        std::function<QCoro::Task<void>(MarketingWorkspaceController&)> load;
        std::function<QStringList(const MarketingWorkspaceState&)> shown;
    };
    const auto campaigns = [](const char* name) {
        return Json{{"status", "success"}, {"data", Json::array({{{"id", 1}, {"name", name}}})}};
    };
    // The stops sit one level deeper than in the other lists, under "optimized_waypoints" inside
    // "data".
    const auto route = [](const std::string& id) {
        return Json{{"status", "success"}, {"data", {{"optimized_waypoints", Json::array({leadJson(id)})}}}};
    };
    const std::vector<Kind> kinds{
        {"leads", "marketing/leads/", leadsPage({"older"}), leadsPage({"newer"}),
         [](MarketingWorkspaceController& c) -> QCoro::Task<void> { co_await c.loadLeads(); },
         [](const MarketingWorkspaceState& s) { return idsOf(s.leads); }},
        {"campaigns", "marketing/campaigns/", campaigns("older"), campaigns("newer"),
         [](MarketingWorkspaceController& c) -> QCoro::Task<void> { co_await c.loadCampaigns(); },
         [](const MarketingWorkspaceState& s) {
             QStringList names;
             for (const Campaign& campaign : s.campaigns) names << campaign.name;
             return names;
         }},
        {"route", "marketing/routing/optimize/", route("older"), route("newer"),
         [](MarketingWorkspaceController& c) -> QCoro::Task<void> { co_await c.optimizeRoute(Json::object()); },
         [](const MarketingWorkspaceState& s) { return idsOf(s.routeStops); }},
    };
    for (const Kind& kind : kinds) {
        for (const OverlapCase& c : overlapCases()) {
            SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
            // Starts from an empty list, so when the newer request fails an empty result is the
            // right one, not a leftover.
            useController();
            overlapLoads(*service, "GET", kind.path, c, FakeResponse::json(200, kind.older),
                         FakeResponse::json(200, kind.newer), FakeResponse::json(503, {{"detail", "down"}}),
                         [&] { return kind.load(*controller); },
                         [&] {
                             // Where the older reply comes first, the newer one is still awaited:
                             // the older must neither lower the busy flag nor, if it failed, show
                             // its error.
                             if (!c.newerFirst) {
                                 EXPECT_TRUE(state().isLoading);
                                 EXPECT_FALSE(state().errorMessage.has_value());
                             }
                         });
            EXPECT_FALSE(state().isLoading);
            // A failed newer request leaves the list empty even when the older one succeeded; its
            // data is not used as a substitute.
            EXPECT_EQ(kind.shown(state()), c.newerFails ? QStringList{} : QStringList{"newer"});
            EXPECT_EQ(state().errorMessage.has_value(), c.newerFails);
            for (const MarketingWorkspaceState& seen : published) {
                EXPECT_FALSE(kind.shown(seen).contains(QStringLiteral("older"))) << "the older reply was shown";
            }
        }
    }
}

// A next page dropped because a filter change replaced its list must not end the busy flag of the next page
// asked for the new list: otherwise the next scroll asks the same page again and its leads show twice.
TEST_F(MarketingTest, ADroppedNextPageLeavesTheNewListsNextPageBusy) {
    useController({.leadsPage = 1, .hasMoreLeads = true, .leads = {Lead{.id = QStringLiteral("old1")}}});
    // Gates hold a reply until they are opened, so the order of the two replies is set by the test
    // and not by timing.
    auto oldPageGate = std::make_shared<ReplyGate>();
    auto newPageGate = std::make_shared<ReplyGate>();
    int secondPages = 0;
    // Captures by reference so that the count made in the handler can be read by the waits below.
    service->route("GET", "marketing/leads/", [&](const RecordedRequest& request) {
        if (request.query.queryItemValue("page") == "1") return FakeResponse::json(200, leadsPage({"1a", "1b"}));
        ++secondPages;
        // The first request beyond page 1 belongs to the old list and the second to the new one,
        // and each waits at its own gate.
        if (secondPages == 1) return FakeResponse::json(200, leadsPage({"old2"})).heldBy(oldPageGate);
        return FakeResponse::json(200, leadsPage({"2a", "2b"})).heldBy(newPageGate);
    });
    auto oldPage = controller->loadLeads(true);
    // The old request must have reached the service before the filter changes; otherwise the count
    // could hand the gates out the wrong way round.
    ASSERT_TRUE(QTest::qWaitFor([&] { return secondPages == 1; }, 5000));
    run(controller->applyLeadFilters({{"stage", "won"}}));
    ASSERT_EQ(idsOf(state().leads), (QStringList{"1a", "1b"}));

    auto newPage = controller->loadLeads(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return secondPages == 2; }, 5000));
    // Only the old reply is let through, so the new page is certainly still on its way when the
    // flag is checked.
    oldPageGate->open();
    run(std::move(oldPage));
    EXPECT_TRUE(state().isLoadingMore) << "the dropped page ended the new page's busy flag";

    // The next scroll while the new page is on its way asks nothing.
    run(controller->loadLeads(true));
    // Had the flag been lowered, this would count 3 and the list would end as 1a, 1b, 2a, 2b, 2a,
    // 2b.
    EXPECT_EQ(secondPages, 2);
    newPageGate->open();
    run(std::move(newPage));
    EXPECT_EQ(idsOf(state().leads), (QStringList{"1a", "1b", "2a", "2b"}));
    EXPECT_FALSE(state().isLoadingMore);
}
