// The notifications data layer against the fake REST service: paging, categories, marking read, the poll.
#include "core/startup/service_locator.h"
#include "shell/auth/auth_controller.h"
#include "shell/notifications/notifications_controller.h"
#include "tests/shell/notifications/notifications_support.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;
const QString kListNotificationsControllerTest = QStringLiteral("marketing/notifications/");
const QString kCount = QStringLiteral("marketing/notifications/unread-count/");

// Tests one controller built directly, without the shared entry, sign-in or service locator. Each
// test routes replies, runs a controller task to its end and then compares the published state and
// the recorded requests.
class NotificationsControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        storage = installFreshStorage();
        client = makeTestClient(service);
        auto timer = std::make_unique<ManualPollTimer>();
        // The raw pointer is taken before ownership moves into the controller; it stays usable for
        // as long as the controller keeps the timer.
        timerPtr = timer.get();
        controller = std::make_shared<NotificationsController>(std::make_shared<NotificationsRepository>(client),
                                                               std::move(timer));
    }

    // Blocks in a nested event loop until the task ends, so the state can be checked on the next
    // line.
    void run(QCoro::Task<void> task) { QCoro::waitFor(std::move(task)); }

    FakeRestService service;
    std::shared_ptr<InMemorySecureStorage> storage;
    std::shared_ptr<ApiClient> client;
    ManualPollTimer* timerPtr = nullptr;
    std::shared_ptr<NotificationsController> controller;
};

TEST_F(NotificationsControllerTest, PagesUntilTheServerHasNoMore) {
    // The reply depends on the page asked for: page 1 has two rows and promises more, and any
    // other page has one row and ends the list.
    service.route("GET", kListNotificationsControllerTest, [](const RecordedRequest& r) {
        const int page = r.query.queryItemValue("page").toInt();
        if (page == 1) return FakeResponse::json(200, pageJson({notificationJson(1, false), notificationJson(2, true)}, 4, true));
        return FakeResponse::json(200, pageJson({notificationJson(3, false)}, 3, false));
    });

    run(controller->load());
    EXPECT_EQ(controller->state().notifications.size(), 2u);
    EXPECT_EQ(controller->state().unreadCount, 4);
    EXPECT_TRUE(controller->state().hasMore);

    // Passing true asks for the next page and appends it: two rows plus one gives three, and the
    // page number moves from 1 to 2.
    run(controller->load(true));
    const auto& s = controller->state();
    ASSERT_EQ(s.notifications.size(), 3u);
    EXPECT_EQ(s.notifications[2].id, 3);
    EXPECT_EQ(s.page, 2);
    EXPECT_FALSE(s.hasMore);
    // The unread count comes from the latest reply, so it falls from 4 to 3 instead of being added
    // up over pages.
    EXPECT_EQ(s.unreadCount, 3);
    EXPECT_FALSE(s.isLoading || s.isLoadingMore);

    // No further pages: nothing is sent.
    run(controller->load(true));
    EXPECT_EQ(service.requestsTo("GET", kListNotificationsControllerTest).size(), 2u);

    // The query carries unread_only, then category (only when chosen), then page.
    EXPECT_EQ(service.requestsTo("GET", kListNotificationsControllerTest)[1].query.toString(), QStringLiteral("unread_only=false&page=2"));
    // Choosing a category starts over at page 1 and replaces the list, so the three rows held
    // before become the two of the first page.
    run(controller->selectCategory(QStringLiteral("CLINICAL")));
    EXPECT_EQ(service.lastRequest().query.toString(), QStringLiteral("unread_only=false&category=CLINICAL&page=1"));
    EXPECT_EQ(controller->state().category, QStringLiteral("CLINICAL"));
    EXPECT_EQ(controller->state().notifications.size(), 2u);
}

// The page number may move only after a successful reply; otherwise a retry would skip the page
// that failed.
TEST_F(NotificationsControllerTest, FailedLoadsKeepTheListAndThePage) {
    // One reply is used per request, in this order: a good first page, three different failures,
    // then the good second page.
    service.routeSequence("GET", kListNotificationsControllerTest,
                          {FakeResponse::json(200, pageJson({notificationJson(1, false)}, 1, true)),
                           FakeResponse::json(500, {{"message", "down"}}),
                           FakeResponse::json(200, {{"status", "error"}, {"message", "nope"}}),
                           // A read flag that is no boolean fails the whole page.
                           FakeResponse::json(200, pageJson({{{"id", 9}, {"is_read", "yes"}}}, 1, false)),
                           FakeResponse::json(200, pageJson({notificationJson(2, false)}, 2, false))});
    run(controller->load());
    // The failures are an HTTP 500, an error status inside a 200 reply, and an unreadable row.
    // Each must also clear the loading flag, or the next attempt would not be sent.
    for (int attempt = 0; attempt < 3; ++attempt) {
        run(controller->load(true));
        EXPECT_EQ(controller->state().page, 1);
        EXPECT_EQ(controller->state().notifications.size(), 1u);
        EXPECT_FALSE(controller->state().isLoadingMore);
    }
    // The fourth try succeeds, and its row is added to the one kept from the first page.
    run(controller->load(true));
    EXPECT_EQ(controller->state().notifications.size(), 2u);
    // Every attempt asked for the same next page.
    for (std::size_t i = 1; i < 5; ++i)
        EXPECT_EQ(service.requestsTo("GET", kListNotificationsControllerTest)[i].query.queryItemValue("page"), QStringLiteral("2"));
}

// Unlike an error status, a success with no data object is accepted: no rows, a count of 0 and no
// further page.
TEST_F(NotificationsControllerTest, ASuccessWithoutDataIsAnEmptyLastPage) {
    service.route("GET", kListNotificationsControllerTest, FakeResponse::json(200, {{"status", "success"}}));
    run(controller->load());
    EXPECT_TRUE(controller->state().notifications.empty());
    EXPECT_EQ(controller->state().unreadCount, 0);
    EXPECT_FALSE(controller->state().hasMore);
}

// Guards against a late reply mixing rows of two filters. The old next page is still on its way
// when the category changes and arrives after the new list is in place.
TEST_F(NotificationsControllerTest, ANextPageOfTheOldCategoryIsDroppedAfterAFilterChange) {
    service.route("GET", kListNotificationsControllerTest, [](const RecordedRequest& r) {
        // An unfiltered request has no category in its query, so an empty value here means the old
        // filter.
        if (r.query.queryItemValue("category").isEmpty()) {
            if (r.query.queryItemValue("page") == "1")
                return FakeResponse::json(200, pageJson({notificationJson(1, false)}, 1, true));
            return FakeResponse::json(200, pageJson({notificationJson(2, false)}, 1, true)).after(300);
        }
        return FakeResponse::json(200, pageJson({notificationJson(7, false, "SYSTEM")}, 5, false));
    });
    run(controller->load());
    // The task starts running as soon as it is called and is kept without waiting, so its delayed
    // request overlaps the category change.
    auto nextPage = controller->load(true);
    run(controller->selectCategory(QStringLiteral("SYSTEM")));
    // The old request must finish before the checks, otherwise they would pass without its reply
    // ever having been handled.
    QCoro::waitFor(std::move(nextPage));
    const auto& s = controller->state();
    ASSERT_EQ(s.notifications.size(), 1u);
    EXPECT_EQ(s.notifications[0].id, 7);
    // The count stays at 5 from the new category; the dropped page's count of 1 is ignored along
    // with its row.
    EXPECT_EQ(s.unreadCount, 5);
    // Dropping the reply must still leave the loading flag clear, or paging would stop for the new
    // category.
    EXPECT_FALSE(s.isLoadingMore);
}

// The count starts at 1 and reaches 0 with the first mark. Later marks must not push it below zero
// or lower it for rows that were already read.
TEST_F(NotificationsControllerTest, MarkReadLowersTheCountOnlyForAnUnreadRow) {
    service.route("GET", kListNotificationsControllerTest,
                  FakeResponse::json(200, pageJson({notificationJson(1, false), notificationJson(2, true)}, 1, false)));
    service.route("POST", "marketing/notifications/1/mark-read/", FakeResponse::json(200, {{"status", "success"}}));
    service.route("POST", "marketing/notifications/2/mark-read/", FakeResponse::empty(204));
    service.route("POST", "marketing/notifications/3/mark-read/", FakeResponse::json(404, {{"detail", "x"}}));
    run(controller->load());

    run(controller->markRead(1));
    EXPECT_TRUE(controller->state().notifications[0].isRead);
    EXPECT_EQ(controller->state().unreadCount, 0);
    // A second mark of the same row (a tap and a swipe) does not count again; neither does a read row.
    run(controller->markRead(1));
    run(controller->markRead(2));
    EXPECT_EQ(controller->state().unreadCount, 0);

    // A failed mark changes nothing.
    const NotificationsState before = controller->state();
    run(controller->markRead(3));
    EXPECT_EQ(controller->state(), before);
    // The controller does send a repeated mark; it is the count that is protected, not the
    // request.
    EXPECT_EQ(service.requestsTo("POST", "marketing/notifications/1/mark-read/").size(), 2u);
}

TEST_F(NotificationsControllerTest, MarkAllReadClearsEveryRowAndTheCount) {
    // The server counts 12 unread while only two rows are loaded, so success must set the count to
    // 0 and not subtract the two visible rows.
    service.route("GET", kListNotificationsControllerTest,
                  FakeResponse::json(200, pageJson({notificationJson(1, false), notificationJson(2, false)}, 12, false)));
    service.routeSequence("POST", "marketing/notifications/mark-all-read/",
                          {FakeResponse::json(500, {}), FakeResponse::json(200, {{"status", "success"}})});
    run(controller->load());
    run(controller->markAllRead());
    // The first reply is a 500, which leaves the count as it was.
    EXPECT_EQ(controller->state().unreadCount, 12);
    run(controller->markAllRead());
    EXPECT_EQ(controller->state().unreadCount, 0);
    for (const auto& n : controller->state().notifications) EXPECT_TRUE(n.isRead);
}

// The cases share one controller and depend on their order: the first sets 7, and the three
// failures after it must leave that 7 in place.
TEST_F(NotificationsControllerTest, PollRulesKeepTheLastCountOnFailure) {
    struct Case {
        FakeResponse reply;
        qint64 expected;
    };
    std::vector<Case> cases;
    cases.push_back({FakeResponse::json(200, {{"status", "success"}, {"data", {{"unread_count", 7}}}}), 7});
    cases.push_back({FakeResponse::json(500, {{"message", "down"}}), 7});
    cases.push_back({FakeResponse::json(200, {{"status", "error"}}), 7});
    // A count that is present but no number is treated as a failure.
    cases.push_back({FakeResponse::json(200, {{"status", "success"}, {"data", {{"unread_count", "many"}}}}), 7});
    // A data object without the key is a valid reply and reads as 0, so this case does replace the
    // 7.
    cases.push_back({FakeResponse::json(200, {{"status", "success"}, {"data", Json::object()}}), 0});
    for (auto& c : cases) {
        // Routing the path again replaces the reply of the previous case.
        service.route("GET", kCount, c.reply);
        run(controller->refreshUnreadCount());
        EXPECT_EQ(controller->state().unreadCount, c.expected) << c.reply.body.toStdString();
    }

    // Unchanged counts publish nothing.
    QSignalSpy published(controller.get(), &NotificationsController::stateChanged);
    run(controller->refreshUnreadCount());
    EXPECT_EQ(published.count(), 0);
}

TEST_F(NotificationsControllerTest, TheTimerTicksEvery30SecondsUntilDisposed) {
    service.route("GET", kCount, FakeResponse::json(200, {{"status", "success"}, {"data", {{"unread_count", 3}}}}));
    controller->startPolling();
    EXPECT_EQ(timerPtr->interval(), std::chrono::milliseconds(30000));
    timerPtr->fire();
    // The tick only starts the request; the count changes once the reply has been handled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller->state().unreadCount == 3; }, 5000));

    controller->dispose();
    // The timer is stopped but still owned by the controller, so the pointer can be read after
    // dispose.
    EXPECT_FALSE(timerPtr->isActive());
    QSignalSpy published(controller.get(), &NotificationsController::stateChanged);
    service.route("GET", kListNotificationsControllerTest, FakeResponse::json(200, pageJson({notificationJson(1, false)}, 1, false)));
    // A load on a disposed controller must still finish, or this wait would hang, but it may not
    // announce any state.
    run(controller->load());
    EXPECT_EQ(published.count(), 0);
}

// Covers the shared controller that the screens and the bell use. It works on process-wide state,
// so the test does its own set-up at the start and its own clean-up at the end.
TEST(NotificationsEntry, SignOutDropsTheControllerAndStopsItsPoll) {
    FakeRestService service;
    installFreshStorage();
    ServiceLocator::instance().resetForTesting();
    resetAuthEntryForTesting();
    auto client = makeTestClient(service);
    ServiceLocator::instance().registerLazy<ApiClient>([client] { return client; });
    service.route("GET", kListNotificationsControllerTest, FakeResponse::json(200, pageJson({notificationJson(1, false)}, 1, false)));
    ManualPollTimer* timer = nullptr;
    // The lambda refers to a local variable, so the factory must be cleared before this function
    // returns.
    setNotificationsPollTimerFactory([&timer] {
        auto made = std::make_unique<ManualPollTimer>();
        timer = made.get();
        return made;
    });

    // The first call builds the controller, starts its poll and loads the list, so the client, the
    // route and the timer factory have to be in place by now.
    auto first = notificationsEntry();
    ASSERT_TRUE(timer && timer->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return first->state().notifications.size() == 1; }, 5000));

    QCoro::waitFor(authEntry()->logout());
    // This lookup returns null instead of creating a controller, which notificationsEntry would
    // do.
    EXPECT_EQ(existingNotificationsController(), nullptr);
    // The test's own shared pointer keeps the dropped controller and its timer alive, so both can
    // still be inspected.
    EXPECT_TRUE(first->isDisposed());
    EXPECT_FALSE(timer->isActive());

    // The next account's first reader starts from the initial state.
    service.route("GET", kListNotificationsControllerTest, FakeResponse::never());
    auto second = notificationsEntry();
    // The first controller is still held, so its address cannot have been reused and the
    // comparison is meaningful.
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->state().notifications.empty());
    EXPECT_EQ(second->state().unreadCount, 0);

    resetNotificationsEntry();
    setNotificationsPollTimerFactory(nullptr);
    resetAuthEntryForTesting();
    ServiceLocator::instance().resetForTesting();
}

}  // namespace
