// The feed's holder on a fake REST service: the page readers, the paging guard, superseded replies, the filters
// and coaching.
#include "features/supervision/data/team_activity_page.h"
#include "features/supervision/state/team_activity_feed_controller.h"
#include "tests/features/supervision/feed/feed_fixture.h"
#include "tests/support/overlapping_loads.h"

#include "core/async/async_helpers.h"

namespace {

// Fixture for the tests that drive a controller through the fake service. A test registers replies
// on service first, then builds a controller over the inherited client, runs loads or coaching
// calls to completion, and reads state() or the recorded requests. To overlap two operations, a
// test keeps the returned task and waits for it later instead of calling load().
class FeedControllerTest : public FeedTest {
  protected:
    // Builds a fresh controller, so it starts from the default state: page 1, hasMore true and no
    // filters from an earlier case.
    std::shared_ptr<TeamActivityFeedController> makeFeed() {
        return std::make_shared<TeamActivityFeedController>(client);
    }
    // Blocks until the load has finished, so the caller can check the final state at once. With
    // more false it resets to page 1; with more true it asks for the page after the current one.
    // It can't be used to look at the state while a request is pending.
    void load(const std::shared_ptr<TeamActivityFeedController>& feed, bool more = false) {
        async::waitFor(feed->loadActivities(more));
    }
};

// Pins how lenient the page reader is. Values it can't read as a count become 0 instead of
// throwing, and absent or null fields fall back to their defaults.
TEST(TeamActivityReaders, KpisAndHasMoreReadByTheirRules) {
    struct Case {
        const char* name;
        FeedJson data;
        TeamActivityKpis kpis;
        bool hasMore;
    };
    // Counts accept an integer or its text, so 12 and "12" both give 12, while 12.0 and "3.0" give
    // 0. The percentage is looser: 87.5, "87.5" and the integer 90 are all read. The second case
    // leaves out pending_coaching_feedback and has_more, which gives 0 and false.
    const std::vector<Case> cases = {
        {"numbers",
         {{"kpis",
           {{"total_visits", 12},
            {"visits_today", 3},
            {"pending_coaching_feedback", 2},
            {"gps_verified_percentage", 87.5}}},
          {"has_more", true}},
         {12, 3, 2, 87.5},
         true},
        {"texts",
         {{"kpis", {{"total_visits", "12"}, {"visits_today", "3"}, {"gps_verified_percentage", "87.5"}}}},
         {12, 3, 0, 87.5},
         false},
        {"a whole real is no count",
         {{"kpis", {{"total_visits", 12.0}, {"visits_today", "3.0"}, {"gps_verified_percentage", 90}}},
          {"has_more", nullptr}},
         {0, 0, 0, 90.0},
         false},
        {"no kpis at all", FeedJson::object(), {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeamActivityPage page = TeamActivityPage::fromJson(c.data);
        EXPECT_EQ(page.kpis, c.kpis);
        EXPECT_EQ(page.hasMore, c.hasMore);
    }
}

TEST(TeamActivityReaders, MalformedPagesThrow) {
    // A wrong shape is an error, unlike an absent field: a root that is an array, has_more as
    // text, kpis as text, activities that are numbers, and a nested rep_details that is text. The
    // last one shows that the check reaches inside a single activity.
    const std::vector<FeedJson> bad = {
        FeedJson::array(),
        FeedJson{{"has_more", "true"}},
        FeedJson{{"kpis", "none"}},
        FeedJson{{"activities", {1, 2}}},
        FeedJson{{"activities", {{{"id", 1}, {"rep_details", "Ali"}}}}},
    };
    for (const FeedJson& data : bad) {
        SCOPED_TRACE(data.dump());
        EXPECT_THROW(TeamActivityPage::fromJson(data), jsonio::JsonShapeError);
    }
}

TEST(TeamActivityReaders, WithManagerFeedbackChangesOnlyTheFeedback) {
    const FieldVisitRecord visit = FieldVisitRecord::fromJson(feedActivity(4));
    const FieldVisitRecord coached = visit.withManagerFeedback(QStringLiteral("Call them back"));
    EXPECT_EQ(coached.managerFeedback, QStringLiteral("Call them back"));
    EXPECT_TRUE(visit.managerFeedback.isEmpty());
    // Setting the feedback back to empty must give a record equal to the original. This one
    // comparison covers the other compared fields, so a field lost while copying would show up
    // here.
    EXPECT_EQ(coached.withManagerFeedback(QString()), visit);
}

TEST_F(FeedControllerTest, BadRepliesShowTheirFailureAndKeepTheRows) {
    // Three rows, more to come and a total of 40. These are the values that must survive the bad
    // second reply.
    const FeedJson page1 = feedPage(1, 3, true, {{"total_visits", 40}});
    struct Case {
        const char* name;
        FakeResponse reply;
        bool failure;
    };
    // The failure flag says whether an error text is expected. The first four replies produce one;
    // the empty body and the refused envelope leave errorMessage unset, yet they must keep the
    // rows just the same.
    const std::vector<Case> cases = {
        {"data is no object", FakeResponse::json(200, {{"status", "success"}, {"data", "nope"}}), true},
        {"has_more as text", FakeResponse::json(200, {{"status", "success"}, {"data", {{"has_more", "yes"}}}}), true},
        {"an activity that is no object",
         FakeResponse::json(200, {{"status", "success"}, {"data", {{"activities", {"x"}}}}}), true},
        {"server error", FakeResponse::json(500, {{"detail", "down"}}), true},
        {"empty body", FakeResponse::empty(200), false},
        {"refused envelope", FakeResponse::json(200, {{"status", "error"}, {"message", "no"}}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first GET is answered with the good page and the second with the bad reply, so the
        // order of the two loads below matters. The new controller keeps one case's error or rows
        // out of the next.
        service->routeSequence("GET", QStringLiteral("marketing/team/activities/"),
                               {FakeResponse::json(200, page1), c.reply});
        auto feed = makeFeed();
        load(feed);
        ASSERT_EQ(feed->state().activities.size(), 3u);
        load(feed, true);
        const TeamActivityFeedState& s = feed->state();
        EXPECT_EQ(s.activities.size(), 3u) << "a failed further page keeps the rows";
        EXPECT_FALSE(s.isLoading);
        EXPECT_FALSE(s.isLoadingMore);
        // The page number moves on only with a good reply. Since it stays 1 and hasMore stays
        // true, another attempt asks for page 2 again and no page is skipped.
        EXPECT_EQ(s.page, 1);
        EXPECT_TRUE(s.hasMore);
        EXPECT_EQ(s.kpis.totalVisits, 40);
        EXPECT_EQ(s.errorMessage.has_value(), c.failure);
        if (c.failure) {
            EXPECT_FALSE(s.errorMessage->isEmpty());
        }
    }
}

TEST_F(FeedControllerTest, PagingGuardAsksForPageTwoOnceAndStopsWithoutMore) {
    EXPECT_EQ(TeamActivityFeedState{}.page, 1);
    EXPECT_TRUE(TeamActivityFeedState{}.hasMore);
    // The page number is encoded in the ids: page 1 starts at id 100 and page 2 at id 200, two
    // rows each. Page 1 reports more and page 2 doesn't. Page 2 is delayed so that the second call
    // below finds the first still pending.
    service->route("GET", QStringLiteral("marketing/team/activities/"), [](const RecordedRequest& r) {
        const int page = r.query.queryItemValue(QStringLiteral("page")).toInt();
        return FakeResponse::json(200, feedPage(page * 100, 2, page < 2)).after(page == 2 ? 80 : 0);
    });
    auto feed = makeFeed();
    // The very first call with loadMore fetches page 2 of the initial state.
    auto first = feed->loadActivities(true);
    auto second = feed->loadActivities(true);  // refused: one is on its way
    async::waitFor(std::move(first));
    async::waitFor(std::move(second));
    ASSERT_EQ(pageRequests().size(), 1u);
    EXPECT_EQ(pageRequests()[0].query.queryItemValue(QStringLiteral("page")), QStringLiteral("2"));
    EXPECT_EQ(feed->state().page, 2);
    EXPECT_FALSE(feed->state().hasMore);

    // Page 2 said there is no more, so this load ends without sending anything and the request
    // count stays at 1.
    load(feed, true);  // nothing left
    EXPECT_EQ(pageRequests().size(), 1u);

    // A reset ignores hasMore being false; otherwise a list read to its end could not be reloaded.
    // The requests so far are then page 2, page 1, page 2.
    load(feed);  // a reset: page 1 says there is more, then page 2 is appended
    load(feed, true);
    ASSERT_EQ(pageRequests().size(), 3u);
    EXPECT_EQ(pageRequests()[2].query.queryItemValue(QStringLiteral("page")), QStringLiteral("2"));
    // Two rows from page 1 followed by two from page 2. Had the reset kept the rows of the first
    // page 2 load, there would be six.
    ASSERT_EQ(feed->state().activities.size(), 4u);
    EXPECT_EQ(feed->state().activities[0].id, 100);
    EXPECT_EQ(feed->state().activities[2].id, 200);
}

TEST_F(FeedControllerTest, AResetKeepsPageKpisAndTextsUntilItsReply) {
    // Three replies in order: a good page 1, a failed page 2 that leaves an error text, and a slow
    // page 1 that leaves time to inspect the state during the reset.
    service->routeSequence(
        "GET", QStringLiteral("marketing/team/activities/"),
        {FakeResponse::json(200, feedPage(1, 2, true, {{"total_visits", 9}})),
         FakeResponse::json(500, {{"detail", "x"}}), FakeResponse::json(200, feedPage(5, 1, false)).after(150)});
    auto feed = makeFeed();
    load(feed);
    load(feed, true);
    ASSERT_TRUE(feed->state().errorMessage);
    // The task is held, not awaited, because the checks below look at the state between sending
    // and reply. The rows are cleared at once, while the KPIs, hasMore and the old error text stay
    // until the reply.
    auto reset = feed->loadActivities();
    EXPECT_TRUE(feed->state().isLoading);
    EXPECT_TRUE(feed->state().activities.empty());
    EXPECT_EQ(feed->state().kpis.totalVisits, 9);
    EXPECT_TRUE(feed->state().hasMore);
    EXPECT_TRUE(feed->state().errorMessage);
    async::waitFor(std::move(reset));
    EXPECT_EQ(feed->state().activities.size(), 1u);
    EXPECT_FALSE(feed->state().hasMore);
}

TEST_F(FeedControllerTest, OnlyTheLastSearchDecidesTheList) {
    // The first keystrokes answer last.
    service->route("GET", QStringLiteral("marketing/team/activities/"), [](const RecordedRequest& r) {
        const QString search = r.query.queryItemValue(QStringLiteral("search"));
        // The length of the search text serves as both the row id and the total, so a stale reply
        // would be visible in either. The delay shrinks with length: "n" waits (5 - 1) * 60 = 240
        // and "noora" waits 0, so the replies come back in reverse order.
        FeedJson page = feedPage(search.size(), 1, true, {{"total_visits", search.size()}});
        page["data"]["activities"][0]["lead_name"] = search.toStdString();
        return FakeResponse::json(200, page).after(static_cast<int>(5 - search.size()) * 60);
    });
    auto feed = makeFeed();
    const QString word = QStringLiteral("noora");
    // Nothing is awaited between the calls, so the five requests overlap as they do while someone
    // types.
    for (int i = 1; i <= word.size(); ++i) feed->applyFilters({{"search", word.left(i).toStdString()}});
    ASSERT_TRUE(settle([&] { return pageRequests().size() == 5u && !feed->state().isLoading; }));
    // Loading ends with the newest reply, while older ones are still due. Waiting 400 outlasts the
    // longest delay of 240, so a stale reply gets its chance to overwrite the list before the
    // checks.
    spin(400);
    ASSERT_EQ(feed->state().activities.size(), 1u);
    EXPECT_EQ(feed->state().activities[0].leadName, word);
    EXPECT_EQ(feed->state().kpis.totalVisits, 5);
}

TEST_F(FeedControllerTest, AFurtherPageSentBeforeAResetIsDropped) {
    service->route("GET", QStringLiteral("marketing/team/activities/"), [](const RecordedRequest& r) {
        const int page = r.query.queryItemValue(QStringLiteral("page")).toInt();
        // Page 2 takes 200 and page 1 takes 20, so the reset sent second is answered first and the
        // further page arrives on a list it no longer belongs to.
        return FakeResponse::json(200, feedPage(page * 100, 2, true)).after(page == 2 ? 200 : 20);
    });
    auto feed = makeFeed();
    load(feed);
    auto late = feed->loadActivities(true);
    feed->applyFilters({{"has_feedback", "pending"}});
    // The superseded task still completes, so waiting on it doesn't hang; just its result is
    // discarded. If it were appended there would be four rows and page would be 2.
    async::waitFor(std::move(late));
    ASSERT_TRUE(settle([&] { return !feed->state().isLoading; }));
    spin(50);
    ASSERT_EQ(feed->state().activities.size(), 2u);
    EXPECT_EQ(feed->state().activities[0].id, 100);
    EXPECT_EQ(feed->state().page, 1);
    // The loading-more flag must not stay set when its reply is dropped.
    EXPECT_FALSE(feed->state().isLoadingMore);
}

TEST_F(FeedControllerTest, ApplyFiltersMergesDropsEmptiesAndClearsTexts) {
    service->route("GET", QStringLiteral("marketing/team/activities/"), FakeResponse::json(200, feedPage(1, 1, true)));
    service->route("POST", QStringLiteral("marketing/team/activities/1/feedback/"),
                   FakeResponse::json(200, {{"status", "success"}}));
    auto feed = makeFeed();
    load(feed);
    // Coaching is used here to put a success text in the state, so that its removal by
    // applyFilters can be seen.
    async::waitFor(feed->sendCoachingFeedback(1, QStringLiteral("ok")));
    ASSERT_TRUE(feed->state().successMessage);

    // The checks right after this call run before any reply, so both the clearing and the start of
    // the reload must happen inside applyFilters itself.
    feed->applyFilters({{"search", "noor"}, {"has_feedback", "pending"}});
    EXPECT_FALSE(feed->state().successMessage) << "texts go before the reload starts";
    EXPECT_TRUE(feed->state().isLoading);
    ASSERT_TRUE(settle([&] { return !feed->state().isLoading; }));
    // An empty value removes that one filter. has_feedback isn't named in this call and stays in
    // force from the one before.
    feed->applyFilters({{"search", ""}});
    ASSERT_TRUE(settle([&] { return !feed->state().isLoading; }));
    feed->applyFilters({{"has_feedback", ""}, {"search", "x"}});
    ASSERT_TRUE(settle([&] { return !feed->state().isLoading; }));

    const auto requests = pageRequests();
    // The first load plus three filter changes; the coaching POST isn't counted. Whole query
    // strings are compared, so the parameter order is pinned too, and an emptied filter must
    // vanish instead of being sent as "search=".
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[1].query.toString(), QStringLiteral("page=1&search=noor&has_feedback=pending"));
    EXPECT_EQ(requests[2].query.toString(), QStringLiteral("page=1&has_feedback=pending"));
    EXPECT_EQ(requests[3].query.toString(), QStringLiteral("page=1&search=x"));

    // A further page carries the filters of page 1.
    load(feed, true);
    EXPECT_EQ(pageRequests().back().query.toString(), QStringLiteral("page=2&search=x"));
}

TEST_F(FeedControllerTest, CoachingReplacesEveryRecordOfItsIdOrSaysWhyNot) {
    FeedJson page = feedPage(1, 3, false, {{"pending_coaching_feedback", 3}});
    // The rows now have the ids 1, 2 and 1, so a replacement that stops at the first match would
    // leave the third row stale.
    page["data"]["activities"][2]["id"] = 1;  // the same activity twice
    service->route("GET", QStringLiteral("marketing/team/activities/"), FakeResponse::json(200, page));
    service->route("POST", QStringLiteral("marketing/team/activities/1/feedback/"),
                   FakeResponse::json(200, {{"status", "success"}}));
    service->route("POST", QStringLiteral("marketing/team/activities/99/feedback/"),
                   FakeResponse::json(200, {{"status", "success"}}));
    service->route("POST", QStringLiteral("marketing/team/activities/2/feedback/"),
                   FakeResponse::json(200, {{"status", "error"}, {"message", "Rep is inactive."}}));
    // A refusal without a message, which makes the controller supply its own sentence. Id 2 above
    // carries a reason from the server, and id 4 below fails at the HTTP level.
    service->route("POST", QStringLiteral("marketing/team/activities/3/feedback/"),
                   FakeResponse::json(200, {{"status", "failed"}}));
    service->route("POST", QStringLiteral("marketing/team/activities/4/feedback/"),
                   FakeResponse::json(503, {{"detail", "busy"}}));
    auto feed = makeFeed();
    load(feed);
    const auto before = feed->state().activities;

    EXPECT_TRUE(async::waitFor(feed->sendCoachingFeedback(1, QStringLiteral("Offer Net-30"))));
    EXPECT_EQ(feed->state().successMessage, QStringLiteral("Coaching guidance sent and notification dispatched!"));
    EXPECT_EQ(feed->state().activities[0].managerFeedback, QStringLiteral("Offer Net-30"));
    EXPECT_EQ(feed->state().activities[2].managerFeedback, QStringLiteral("Offer Net-30"));
    // The row with id 2 lies between the two replaced ones and must come through untouched.
    EXPECT_EQ(feed->state().activities[1], before[1]);
    EXPECT_EQ(feed->state().kpis.pendingCoachingFeedback, 3) << "the count waits for the next page";
    // The body holds the feedback text alone; the activity id travels in the path.
    EXPECT_EQ(service->lastRequest().json(), FeedJson({{"manager_feedback", "Offer Net-30"}}));

    const auto coached = feed->state().activities;
    // Success depends on the server's answer, not on finding the row: id 99 isn't in the list, yet
    // the call returns true and sets the success text.
    EXPECT_TRUE(async::waitFor(feed->sendCoachingFeedback(99, QStringLiteral("x"))));
    EXPECT_EQ(feed->state().successMessage, QStringLiteral("Coaching guidance sent and notification dispatched!"));
    EXPECT_EQ(feed->state().activities, coached) << "an unknown id changes no row";

    // An empty message means that the wording isn't compared, just that some error text is
    // present.
    struct Refusal {
        qint64 id;
        QString message;
    };
    const QString refused = QStringLiteral("Unexpected Runtime Error: Exception: ");
    for (const Refusal& r : {Refusal{2, refused + QStringLiteral("Rep is inactive.")},
                             Refusal{3, refused + QStringLiteral("Coaching was not delivered.")},
                             Refusal{4, QString()}}) {
        SCOPED_TRACE(r.id);
        EXPECT_FALSE(async::waitFor(feed->sendCoachingFeedback(r.id, QStringLiteral("y"))));
        EXPECT_FALSE(feed->state().isSubmittingFeedback);
        // The success text left by an earlier call must be gone after a refusal, so the two texts
        // don't stand side by side.
        EXPECT_FALSE(feed->state().successMessage);
        ASSERT_TRUE(feed->state().errorMessage);
        if (!r.message.isEmpty()) {
            EXPECT_EQ(*feed->state().errorMessage, r.message);
        }
        EXPECT_EQ(feed->state().activities, coached);
    }
    // The refusal without a reason in Arabic.
    switchLanguageForTests(QStringLiteral("ar"));
    EXPECT_FALSE(async::waitFor(feed->sendCoachingFeedback(3, QStringLiteral("y"))));
    ASSERT_TRUE(feed->state().errorMessage);
    EXPECT_TRUE(feed->state().errorMessage->contains(QStringLiteral("لم يتم إرسال التوجيه.")))
        << feed->state().errorMessage->toStdString();
    switchLanguageForTests(QStringLiteral("en"));
    feed->clearMessages();
    EXPECT_FALSE(feed->state().errorMessage);
}

TEST_F(FeedControllerTest, ARetiredFeedPublishesNothing) {
    service->route("GET", QStringLiteral("marketing/team/activities/"),
                   FakeResponse::json(200, feedPage(1, 2, true)).after(100));
    auto feed = makeFeed();
    int publishes = 0;
    QObject::connect(feed.get(), &TeamActivityFeedController::stateChanged, [&] { ++publishes; });
    auto task = feed->loadActivities();
    // Starting the load may itself publish, so the count is taken after the call and before
    // retire(). Just what comes later counts against the retired feed.
    const int atStart = publishes;
    feed->retire();
    // The task still has to finish after retire(), and the delayed reply has arrived by then, so
    // an unchanged count means it was ignored.
    async::waitFor(std::move(task));
    EXPECT_EQ(publishes, atStart);
}

}  // namespace

namespace {

// A search or the chip reloads page 1 while the one before may still be on its way: the newer reply is shown
// whichever arrives first, and the older publishes nothing.
TEST_F(FeedControllerTest, PageOneShowsTheReplyToTheNewestRequest) {
    for (const OverlapCase& c : overlapCases()) {
        SCOPED_TRACE(c.name);
        auto feed = makeFeed();
        // The replies can be told apart: the older has one row with id 1, the newer has two rows
        // starting at id 40, and the 503 stands for a newer request that fails.
        overlapLoads(*service, "GET", QStringLiteral("marketing/team/activities/"), c,
                     FakeResponse::json(200, feedPage(1, 1, false)), FakeResponse::json(200, feedPage(40, 2, false)),
                     FakeResponse::json(503, {{"detail", "down"}}), [&] { return feed->loadActivities(); }, [&] {
                         // When the older reply comes first, it must not end the loading state,
                         // because the newest request is still pending.
                         if (!c.newerFirst) {
                             EXPECT_TRUE(feed->state().isLoading);
                         }
                     });
        EXPECT_FALSE(feed->state().isLoading);
        // If the newest request fails, the list stays empty as the reset left it and the error is
        // shown. The older reply must not fill the gap, even though it was good.
        EXPECT_EQ(feed->state().activities.size(), c.newerFails ? 0u : 2u);
        if (!c.newerFails) {
            EXPECT_EQ(feed->state().activities.front().id, 40);
        }
        EXPECT_EQ(feed->state().errorMessage.has_value(), c.newerFails);
    }
}

}  // namespace
