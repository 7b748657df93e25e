/*
 * Drives UsersOutreachController against scripted HTTP replies and checks the state it publishes
 * and the requests it sends. The service from the base fixture answers by method and path: route
 * sets one standing reply, routeSequence hands out replies in the order the requests are sent.
 * Calls are coroutines, so the helpers start them and run the event loop through settle until they
 * finish. Tests about overlapping loads leave calls unawaited on purpose, so that several requests
 * are under way together. The order of routing, creating the controller and calling it matters,
 * because a sequence is used up request by request.
 */
#include "features/supervision/data/supervision_services.h"
#include "features/supervision/state/users_outreach_controller.h"
#include "tests/features/supervision/outreach/outreach_fixture.h"
#include "tests/support/overlapping_loads.h"

#include <QCoro/QCoroTask>

// Adds a controller built on the fixture's repository and two bridges that let a plain test body
// wait for a coroutine.
class UsersOutreachControllerTest : public OutreachTest {
  protected:
    std::shared_ptr<UsersOutreachController> makeController() {
        return std::make_shared<UsersOutreachController>(usersOutreachRepository());
    }

    // Returns once the load has finished, whether it succeeded or failed; callers look at state()
    // to learn which. The assertion only leaves this helper, so after a timeout the test body
    // itself still continues.
    void load(UsersOutreachController& controller, bool more = false) {
        bool done = false;
        // The lambda captures nothing and takes all it needs as parameters. Parameters are kept in
        // the coroutine frame, while captures would live in the lambda temporary, which is gone
        // before a suspended coroutine resumes.
        [](UsersOutreachController& c, bool m, bool& d) -> QCoro::Task<void> {
            co_await c.loadUsers(m);
            d = true;
        }(controller, more, done);
        ASSERT_TRUE(settle([&] { return done; }));
    }

    // Reduces an Outcome to its ok flag. The optional separates "not finished" from "finished with
    // false"; a timeout marks the test as failed and returns false. EXPECT is used because ASSERT
    // cannot appear in a function that returns a value.
    bool await(QCoro::Task<Outcome> task) {
        std::optional<bool> result;
        [](QCoro::Task<Outcome> t, std::optional<bool>& r) -> QCoro::Task<void> {
            r = (co_await std::move(t)).ok;
        }(std::move(task), result);
        EXPECT_TRUE(settle([&] { return result.has_value(); }));
        return result.value_or(false);
    }
};

TEST_F(UsersOutreachControllerTest, PagesAppendAndReadHasMoreAndKpis) {
    // followUpUsers takes the first id and a count, so (1, 2) makes users 1 and 2. The third reply
    // is written out by hand so that has_more can be text.
    service->routeSequence("GET", kFollowUpPath,
                           {FakeResponse::json(200, followUpPage(followUpUsers(1, 2), true, {{"total_users_count", 9}})),
                            FakeResponse::json(200, followUpPage(followUpUsers(3, 1), false)),
                            FakeResponse::json(200, {{"status", "success"},
                                                     {"data", {{"users", followUpUsers(9, 1)}, {"has_more", "true"}}}})});
    auto controller = makeController();
    load(*controller);
    EXPECT_EQ(controller->state().users.size(), 2);
    EXPECT_TRUE(controller->state().hasMore);
    load(*controller, true);
    const UsersOutreachState& state = controller->state();
    // Page 2 is appended to page 1: 2 users plus 1 make 3.
    EXPECT_EQ(state.users.size(), 3);
    EXPECT_EQ(state.page, 2);
    EXPECT_FALSE(state.hasMore);
    EXPECT_EQ(state.kpis, (Json{{"total_users_count", 9}}));  // an empty block keeps the last one
    EXPECT_EQ(service->lastRequest().query.queryItemValue("page"), "2");

    load(*controller, true);  // nothing more to load
    // Since hasMore is false the call finishes without a request, so the count stays at 2 and the
    // third reply is still unused.
    EXPECT_EQ(count("GET", kFollowUpPath), 2u);
    // A page-one load is not held back by hasMore, so this one does go out and takes the third
    // reply.
    load(*controller);
    EXPECT_FALSE(controller->state().hasMore);  // has_more "true" as text is no
}

TEST_F(UsersOutreachControllerTest, ApplyFiltersKeepsOnlyRealValues) {
    service->route("GET", kFollowUpPath, FakeResponse::json(200, followUpPage(followUpUsers(1, 1))));
    auto controller = makeController();
    // An id can be selected before any user is loaded; the selection must then be gone after the
    // filters change.
    controller->toggleSelection(5);
    controller->applyFilters({{"q", ""}, {"role", ""}, {"timeframe", "all"}, {"status", nullptr}});
    // Empty text and null are dropped, but "all" is an ordinary value and is kept and sent.
    EXPECT_EQ(controller->state().filters, (Json{{"timeframe", "all"}}));
    EXPECT_TRUE(controller->state().selectedUserIds.isEmpty());
    // applyFilters starts the load itself and returns nothing to wait for here. The request count
    // alone would be reached while the reply is still on its way, hence the second condition.
    ASSERT_TRUE(settle([&] { return count("GET", kFollowUpPath) == 1 && !controller->state().isLoading; }));
    EXPECT_EQ(service->lastRequest().query.toString(), "page=1&timeframe=all");
    // New filters are merged into the stored ones, so timeframe survives. They are sent in the
    // order they were added, with role before q.
    controller->applyFilters({{"role", "PHARMACY"}, {"q", "ali"}});
    ASSERT_TRUE(settle([&] { return count("GET", kFollowUpPath) == 2; }));
    EXPECT_EQ(service->lastRequest().query.toString(), "page=1&timeframe=all&role=PHARMACY&q=ali");
}

TEST_F(UsersOutreachControllerTest, FailuresStoreTheMappedText) {
    // All three replies are HTTP 200. The second fails because is_active is text, which spoils the
    // whole page, and the third because its status is "error".
    service->routeSequence("GET", kFollowUpPath,
                           {FakeResponse::json(200, followUpPage(followUpUsers(1, 2), true)),
                            FakeResponse::json(200, followUpPage(Json::array({{{"id", 3}, {"is_active", "yes"}}}), true)),
                            FakeResponse::json(200, {{"status", "error"}})});
    auto controller = makeController();
    load(*controller);
    load(*controller, true);
    EXPECT_EQ(controller->state().users.size(), 2);  // a failed further page keeps the rows
    // The page number moves only with a page that was read, so it still names the last one shown.
    EXPECT_EQ(controller->state().page, 1);
    ASSERT_TRUE(controller->state().errorMessage);
    EXPECT_TRUE(controller->state().errorMessage->startsWith("Unexpected Runtime Error: "));
    load(*controller);
    // A failed page one leaves an empty list, unlike the failed further page above.
    EXPECT_TRUE(controller->state().users.isEmpty());
    EXPECT_EQ(controller->state().errorMessage,
              QStringLiteral("Unexpected Runtime Error: Exception: Failed to load user leads."));
    EXPECT_FALSE(controller->state().isLoading);
}

TEST_F(UsersOutreachControllerTest, OnlyTheLatestPageOneLoadPublishes) {
    service->routeSequence("GET", kFollowUpPath,
                           {FakeResponse::json(200, followUpPage(followUpUsers(1, 1))).after(300),
                            FakeResponse::json(200, followUpPage(followUpUsers(50, 2)))});
    auto controller = makeController();
    // Neither call is awaited, so both requests are out together. The first gets the reply delayed
    // by 300, the second the immediate one.
    controller->loadUsers();
    controller->loadUsers();
    ASSERT_TRUE(settle([&] { return !controller->state().isLoading; }));
    // Waits longer than the delay of 300, so the older reply has come in before the list is
    // checked; without this the test would pass too early.
    spin(400);
    ASSERT_EQ(controller->state().users.size(), 2);
    EXPECT_EQ(controller->state().users.front().id, 50);
}

TEST_F(UsersOutreachControllerTest, AFurtherPageSentBeforeANewPageOneIsDropped) {
    // The first reply must say there is more, or loadUsers(true) would send nothing and the later
    // replies would go to the wrong requests.
    service->routeSequence("GET", kFollowUpPath,
                           {FakeResponse::json(200, followUpPage(followUpUsers(1, 1), true)),
                            FakeResponse::json(200, followUpPage(followUpUsers(2, 1), true)).after(300),
                            FakeResponse::json(200, followUpPage(followUpUsers(70, 1), true))});
    auto controller = makeController();
    load(*controller);
    controller->loadUsers(true);
    // The new page one is requested while page 2, holding user 2, is still delayed. User 2 belongs
    // to the old filters and must not be appended after user 70.
    controller->applyFilters({{"role", "SUPPLIER"}});
    spin(500);
    ASSERT_EQ(controller->state().users.size(), 1);
    EXPECT_EQ(controller->state().users.front().id, 70);
    // The flag has to be cleared even though the further page's reply was thrown away, or the list
    // would seem to load for ever.
    EXPECT_FALSE(controller->state().isLoadingMore);
}

TEST_F(UsersOutreachControllerTest, SelectionKeepsInsertionOrderAndSelectAllTakesTheList) {
    service->route("GET", kFollowUpPath, FakeResponse::json(200, followUpPage(followUpUsers(1, 3))));
    auto controller = makeController();
    load(*controller);
    controller->toggleSelection(7);
    controller->toggleSelection(3);
    controller->toggleSelection(9);
    // The second toggle of 9 takes it out again. Ids 7 and 9 are not among the loaded users 1 to
    // 3, so toggling does not check against the list.
    controller->toggleSelection(9);
    EXPECT_EQ(controller->state().selectedUserIds, (QList<qint64>{7, 3}));
    controller->selectAll();
    // selectAll replaces the selection instead of adding to it: 7 is gone and the ids follow list
    // order.
    EXPECT_EQ(controller->state().selectedUserIds, (QList<qint64>{1, 2, 3}));
    load(*controller);
    EXPECT_EQ(controller->state().selectedUserIds.size(), 3);  // page loads never touch it
    controller->clearSelection();
    EXPECT_TRUE(controller->state().selectedUserIds.isEmpty());
}

TEST_F(UsersOutreachControllerTest, BulkConversion) {
    const QString path = QStringLiteral("marketing/users/bulk-create-leads/");
    service->route("GET", kFollowUpPath, FakeResponse::json(200, followUpPage(followUpUsers(1, 1))));
    service->routeSequence("POST", path,
                           {FakeResponse::json(200, {{"status", "error"}, {"message", "Campaign closed"}}),
                            FakeResponse::json(200, {{"status", "success"}})});
    auto controller = makeController();
    // An empty selection is refused before any request, which the POST count of 0 confirms.
    EXPECT_FALSE(await(controller->bulkCreateLeads(std::nullopt, "B")));  // nothing selected
    EXPECT_EQ(count("POST", path), 0u);

    controller->toggleSelection(7);
    controller->toggleSelection(3);
    EXPECT_FALSE(await(controller->bulkCreateLeads(std::nullopt, "B")));
    // The ids go out in the order they were selected, and campaign_id is left out altogether when
    // there is no campaign.
    EXPECT_EQ(service->lastRequest().json(), (Json{{"user_ids", {7, 3}}, {"classification", "B"}}));
    EXPECT_EQ(controller->state().selectedUserIds, (QList<qint64>{7, 3}));  // kept for a retry
    EXPECT_EQ(controller->state().errorMessage, QStringLiteral("Unexpected Runtime Error: Exception: Campaign closed"));

    // Taken before the successful call, so that the check below counts just the one reload it
    // triggers.
    const size_t loads = count("GET", kFollowUpPath);
    EXPECT_TRUE(await(controller->bulkCreateLeads(12, "A")));
    // Looks up the last POST rather than the last request, because the list reload may already
    // have been sent after it.
    EXPECT_EQ(service->requestsTo("POST", path).back().json(),
              (Json{{"user_ids", {7, 3}}, {"campaign_id", 12}, {"classification", "A"}}));
    EXPECT_TRUE(controller->state().selectedUserIds.isEmpty());
    // The reply has no message, so the controller's own text is used; a message from the server
    // would take its place.
    EXPECT_EQ(controller->state().successMessage, QStringLiteral("Leads created successfully."));
    // The list reloads behind the answer: the conversion's outcome does not wait for it.
    EXPECT_TRUE(settle([&] { return count("GET", kFollowUpPath) == loads + 1; }));
    EXPECT_FALSE(controller->state().isSubmitting);
}

TEST_F(UsersOutreachControllerTest, AConversionWhileOneRunsSendsNothing) {
    const QString path = QStringLiteral("marketing/users/4/create-lead/");
    service->route("GET", kFollowUpPath, FakeResponse::json(200, followUpPage(followUpUsers(1, 1))));
    service->route("POST", path, FakeResponse::json(200, {{"status", "success"}, {"message", "Lead made"}}).after(200));
    auto controller = makeController();
    auto first = controller->createLeadForUser(4, std::nullopt, "B");
    // The flag is already set when the call returns, before any event has run; that is what lets
    // the next call be turned away.
    EXPECT_TRUE(controller->state().isSubmitting);
    EXPECT_FALSE(await(controller->createLeadForUser(4, std::nullopt, "B")));
    // The reply is held back by 200, so the flag falls only after the first conversion has been
    // answered.
    ASSERT_TRUE(settle([&] { return !controller->state().isSubmitting; }));
    EXPECT_EQ(count("POST", path), 1u);
    // The compared text shows that classification is the only key: a missing campaign is not sent
    // as null.
    EXPECT_EQ(service->requestsTo("POST", path).back().json().dump(), Json({{"classification", "B"}}).dump());
    EXPECT_EQ(controller->state().successMessage, QStringLiteral("Lead made"));
}

TEST_F(UsersOutreachControllerTest, LogAndWhatsAppPayload) {
    service->route("GET", kFollowUpPath, FakeResponse::json(200, followUpPage(followUpUsers(1, 1))));
    service->route("POST", "marketing/users/5/log-outreach/", FakeResponse::json(200, {{"status", "success"}}));
    service->routeSequence("GET", "marketing/users/5/whatsapp-msg/",
                           {FakeResponse::json(200, {{"status", "success"}, {"message_preview", "Welcome!"}}),
                            FakeResponse::json(200, {{"status", "fail"}})});
    auto controller = makeController();
    EXPECT_TRUE(await(controller->logOutreach(5, "no_answer", "")));
    // Empty notes are still sent as an empty string, unlike the empty filter values, which are
    // dropped.
    EXPECT_EQ(service->requestsTo("POST", "marketing/users/5/log-outreach/").back().json(),
              (Json{{"status", "no_answer"}, {"notes", ""}}));
    EXPECT_EQ(controller->state().successMessage, QStringLiteral("Outreach logged successfully."));

    // The outer optional says whether the call has finished, the inner one whether it produced a
    // payload. A finished failure is therefore a set outer value around an empty inner one.
    std::optional<std::optional<WhatsAppOutreachPayload>> payload;
    auto fetch = [&] {
        // Must be emptied first, or the second fetch would see the earlier result and not wait.
        payload.reset();
        [](UsersOutreachController& c, auto& out) -> QCoro::Task<void> {
            out = co_await c.fetchWhatsAppPayload(5, "demo_offer");
        }(*controller, payload);
        ASSERT_TRUE(settle([&] { return payload.has_value(); }));
    };
    fetch();
    ASSERT_TRUE(*payload);
    EXPECT_EQ((*payload)->messagePreview, "Welcome!");
    EXPECT_EQ(service->lastRequest().query.queryItemValue("template"), "demo_offer");
    fetch();
    EXPECT_FALSE(*payload);
    EXPECT_EQ(controller->state().errorMessage,
              QStringLiteral("Unexpected Runtime Error: Exception: Failed to generate WhatsApp payload."));
    EXPECT_TRUE(controller->state().successMessage);  // a payload failure does not clear the success text
}

// A filter change reloads page 1 while the one before may still be on its way: the newer reply is shown
// whichever arrives first, and the older publishes neither users, failure nor the end of loading.
TEST_F(UsersOutreachControllerTest, PageOneShowsTheReplyToTheNewestRequest) {
    for (const OverlapCase& c : overlapCases()) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh controller, so users or errors from the case before cannot
        // satisfy its checks.
        auto controller = makeController();
        overlapLoads(*service, "GET", kFollowUpPath, c, FakeResponse::json(200, followUpPage(followUpUsers(1, 1))),
                     FakeResponse::json(200, followUpPage(followUpUsers(50, 2))),
                     FakeResponse::json(503, {{"detail", "down"}}), [&] { return controller->loadUsers(); }, [&] {
                         // When the older reply arrives first, the newer request is still open and
                         // loading must go on. In the other order loading has already ended, so
                         // there is nothing to check at this point.
                         if (!c.newerFirst) {
                             EXPECT_TRUE(controller->state().isLoading);
                         }
                     });
        EXPECT_FALSE(controller->state().isLoading);
        // If the newer request fails the list is empty, although the older reply carried user 1: a
        // superseded success is not used as a substitute.
        EXPECT_EQ(controller->state().users.size(), c.newerFails ? 0 : 2);
        if (!c.newerFails) {
            EXPECT_EQ(controller->state().users.front().id, 50);
        }
        EXPECT_EQ(controller->state().errorMessage.has_value(), c.newerFails);
    }
}
