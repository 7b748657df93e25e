// The notifications centre and the bell on screen: what each shows, where a tap leads, the paging trigger.
#include "shell/home/primary_app_bar.h"
#include "shell/notifications/notification_bell.h"
#include "shell/notifications/notifications_center_screen.h"
#include "shell/notifications/notifications_list.h"
#include "shell/ui/chip.h"
#include "tests/shell/home/shell_fixture.h"
#include "tests/support/ui/screenshot.h"

#include <QToolButton>

namespace {

using Json = nlohmann::ordered_json;
const QString kListNotificationsCenterTest = QStringLiteral("marketing/notifications/");

// Extends the basic notification with the fields the centre draws; a null link pointer stands for
// a notification without a link.
Json row(int id, bool read, const char* link, const char* type = "INFO", const char* category = "MARKETING") {
    Json n = notificationJson(id, read, category);
    n["notification_type"] = type;
    // Comparing with a std::string compares the text; two const char pointers would compare
    // addresses.
    n["category_display"] = category == std::string("CLINICAL") ? "Clinical" : "Marketing";
    n["message"] = "Dr. Salem confirmed tomorrow's visit at 10:00; bring the new samples and the signed order form.";
    // The null case needs its own branch, because building a JSON string from a null char pointer
    // is undefined.
    n["link"] = link ? Json(link) : Json(nullptr);
    return n;
}

class NotificationsCenterTest : public ShellFixture {
protected:
    // The dashboard is set as the base and the centre pushed over it, so the location stack starts
    // with two entries and a pop from a page above returns to the centre.
    NotificationsCenterScreen* openCentre() {
        router->go("/marketing/dashboard");
        router->push("/notifications");
        settle();
        auto* centre = qobject_cast<NotificationsCenterScreen*>(router->currentPage());
        EXPECT_NE(centre, nullptr);
        return centre;
    }
};

TEST_F(NotificationsCenterTest, TapsMarkUnreadRowsAndFollowMappedLinksOnly) {
    signIn("MED_REP");
    // Ids 1 and 3 are unread, which matches the count of 2. The steps below lower it to 1 with the
    // swipe and to 0 with the tap.
    service.route("GET", kListNotificationsCenterTest,
                  FakeResponse::json(200, pageJson({row(1, false, "/marketing/pipeline/"), row(2, true, "#"),
                                                    row(3, false, nullptr, "WARNING", "CLINICAL"), row(4, true, "")},
                                                   2, false)));
    service.route("POST", "marketing/notifications/1/mark-read/", FakeResponse::json(200, {{"status", "success"}}));
    service.route("POST", "marketing/notifications/3/mark-read/", FakeResponse::json(200, {{"status", "success"}}));
    auto* centre = openCentre();
    // Rows are read from the model right after this, so the test must stop here if the list has
    // not arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return centre->content() == NotificationsCenterScreen::Content::list; }, 3000));
    EXPECT_TRUE(centre->markAllButton()->isEnabled());
    saveScreenshot(window.get(), "notifications_centre_en");

    // A read row with a link that maps to no page: no request, and the user stays on the centre.
    centre->openNotification(*centre->listModel()->notificationAt(1));
    settle();
    EXPECT_EQ(router->location(), QStringLiteral("/notifications"));
    // A read row with an empty link opens nothing.
    centre->openNotification(*centre->listModel()->notificationAt(3));
    settle();
    EXPECT_EQ(router->location(), QStringLiteral("/notifications"));
    // Row 2 was already read, so opening it must not send a mark-read request even though it
    // carries a link.
    EXPECT_TRUE(service.requestsTo("POST", "marketing/notifications/2/mark-read/").empty());

    // A swipe takes the row off the screen and marks it read.
    centre->listView()->completeSwipe(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return notificationsEntry()->state().unreadCount == 1; }, 3000));
    EXPECT_EQ(centre->listModel()->rowCount(), 3);

    // An unread row with a mapped link is marked read and its page goes over the centre.
    centre->openNotification(*centre->listModel()->notificationAt(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return notificationsEntry()->state().unreadCount == 0; }, 3000));
    // The link "/marketing/pipeline/" is mapped to the route without its trailing slash. The
    // centre stays in the stack beneath the new page.
    EXPECT_EQ(router->locations(), QStringList({"/marketing/dashboard", "/notifications", "/marketing/pipeline"}));

    // Back on the centre, the same widget is checked again, so the title must change on a language
    // switch without the screen being rebuilt.
    router->pop();
    settle();
    switchLanguageForTests("ar");
    settle();
    EXPECT_EQ(centre->appBar()->title(), QStringLiteral("مركز الإشعارات والتنبيهات"));
    // With the unread count at 0 there is nothing left to mark.
    EXPECT_FALSE(centre->markAllButton()->isEnabled());
    saveScreenshot(window.get(), "notifications_centre_ar");
}

// "Mark all read" and a row's tap each send once while their own request runs, however often they are pressed.
TEST_F(NotificationsCenterTest, ASecondPressWhileItsRequestRunsSendsNothing) {
    signIn("MED_REP");
    // Neither row has a link, so a tap stays on the centre and the button remains reachable.
    service.route("GET", kListNotificationsCenterTest,
                  FakeResponse::json(200, pageJson({row(1, false, nullptr), row(2, false, nullptr)}, 2, false)));
    auto markAll = std::make_shared<ReplyGate>();
    auto markOne = std::make_shared<ReplyGate>();
    service.route("POST", "marketing/notifications/mark-all-read/",
                  FakeResponse::json(200, {{"status", "success"}}).heldBy(markAll));
    service.route("POST", "marketing/notifications/1/mark-read/",
                  FakeResponse::json(200, {{"status", "success"}}).heldBy(markOne));
    auto* centre = openCentre();
    ASSERT_TRUE(QTest::qWaitFor([&] { return centre->content() == NotificationsCenterScreen::Content::list; }, 3000));

    centre->openNotification(*centre->listModel()->notificationAt(0));
    centre->openNotification(*centre->listModel()->notificationAt(0));
    centre->markAllButton()->click();
    centre->markAllButton()->click();
    // Lets requests started by the presses reach the service before they are counted; the gates
    // are still closed, so no reply has come back.
    settle();
    EXPECT_EQ(service.requestsTo("POST", "marketing/notifications/1/mark-read/").size(), 1u);
    EXPECT_EQ(service.requestsTo("POST", "marketing/notifications/mark-all-read/").size(), 1u);
    markOne->open();
    markAll->open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return notificationsEntry()->state().unreadCount == 0; }, 3000));
    settle();
    // Counted again after the replies, to show that the second presses were dropped and not queued
    // until the first request finished.
    EXPECT_EQ(service.requestsTo("POST", "marketing/notifications/1/mark-read/").size(), 1u);
    EXPECT_EQ(service.requestsTo("POST", "marketing/notifications/mark-all-read/").size(), 1u);
}

TEST_F(NotificationsCenterTest, EmptySkeletonAndTheBell) {
    signIn("MED_REP");
    // The 300 ms delay leaves time to see the skeleton: settle returns well before the reply, and
    // the wait below then sees the empty state.
    service.route("GET", kListNotificationsCenterTest, FakeResponse::json(200, pageJson({}, 0, false)).after(300));
    router->go("/marketing/dashboard");
    // Built directly and shown as its own window instead of through the router, so the test owns
    // it and deletes it at the end.
    auto* centre = new NotificationsCenterScreen;
    centre->resize(800, 600);
    centre->show();
    settle();
    EXPECT_EQ(centre->content(), NotificationsCenterScreen::Content::skeleton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return centre->content() == NotificationsCenterScreen::Content::empty; }, 3000));
    EXPECT_FALSE(centre->markAllButton()->isEnabled());
    saveScreenshot(centre, "notifications_centre_empty_en");

    NotificationBell bell;
    EXPECT_EQ(bell.badgeText(), QString());
    // Routed before the tick, because firing the timer starts the request for this path.
    service.route("GET", "marketing/notifications/unread-count/",
                  FakeResponse::json(200, {{"status", "success"}, {"data", {{"unread_count", 100}}}}));
    // The timer exists because opening the centre created the shared controller. Firing it stands
    // in for the poll interval running out, and the wait covers the reply.
    lastTimer->fire();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bell.shownCount() == 100; }, 3000));
    // The bell keeps the true count of 100 and caps only its text.
    EXPECT_EQ(bell.badgeText(), QStringLiteral("99+"));
    QTest::mouseClick(&bell, Qt::LeftButton);
    settle();
    delete centre;
}

}  // namespace
