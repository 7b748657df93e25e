// Reading a notification and the centre's look rules.
#include "shell/notifications/app_notification.h"
#include "shell/notifications/notification_look.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// Missing keys fall back to defaults: id 0, type INFO, category and sender shown as System, no
// link, and an empty object for metadata.
TEST(AppNotification, ReadsLenientlyWithDefaults) {
    const AppNotification empty = AppNotification::fromJson(Json::object());
    EXPECT_EQ(empty.id, 0);
    EXPECT_EQ(empty.title, QString());
    EXPECT_EQ(empty.notificationType, QStringLiteral("INFO"));
    EXPECT_EQ(empty.categoryDisplay, QStringLiteral("System"));
    EXPECT_EQ(empty.senderName, QStringLiteral("System"));
    EXPECT_FALSE(empty.isRead);
    EXPECT_EQ(empty.link, std::nullopt);
    EXPECT_TRUE(empty.metadata.is_object());

    // Wrong types are converted where that is possible: the string "42" becomes id 42 and the
    // number 5 becomes title "5". An array is no use as metadata and gives an object, and a null
    // read flag counts as unread.
    const AppNotification n = AppNotification::fromJson(
        {{"id", "42"}, {"title", 5}, {"link", "/marketing/pipeline"}, {"metadata", {1, 2}}, {"is_read", nullptr}});
    EXPECT_EQ(n.id, 42);
    EXPECT_EQ(n.title, QStringLiteral("5"));
    EXPECT_EQ(n.link, QStringLiteral("/marketing/pipeline"));
    EXPECT_TRUE(n.metadata.is_object());
    EXPECT_FALSE(n.isRead);
    EXPECT_EQ(AppNotification::fromJson({{"id", "abc"}}).id, 0);
    // A floating-point id is not truncated to 4; it gives 0, just like text that is no number.
    EXPECT_EQ(AppNotification::fromJson({{"id", 4.0}}).id, 0);

    // The read flag is the strict field: besides a boolean only null or absence is accepted, so
    // "true" and 1 throw. The controller's tests rely on this to fail a whole page.
    EXPECT_THROW(AppNotification::fromJson({{"is_read", "true"}}), std::exception);
    EXPECT_THROW(AppNotification::fromJson({{"is_read", 1}}), std::exception);

    // The JSON form writes the fourteen keys back; marking read changes the flag alone.
    const AppNotification read = n.markedRead();
    EXPECT_TRUE(read.isRead);
    // No read time is made up on the client.
    EXPECT_EQ(read.readAt, n.readAt);
    EXPECT_EQ(AppNotification::fromJson(read.toJson()), read);
    EXPECT_EQ(read.toJson().size(), 14u);
}

TEST(NotificationLook, AccentTypeBeforeCategory) {
    struct Case {
        const char* type;
        const char* category;
        QRgb expected;
    };
    // The type decides first: CRITICAL with MARKETING gives 0xFF5252, not marketing's 0x009688.
    // INFO leaves the choice to the category. The lower-case pair in the last row matches neither
    // and gets the fallback colour, so matching is case-sensitive.
    const std::vector<Case> cases = {
        {"CRITICAL", "MARKETING", 0xFF5252}, {"DANGER", "SYSTEM", 0xFF5252},   {"SUCCESS", "CLINICAL", 0x4CAF50},
        {"WARNING", "CLINICAL", 0xFF9800},   {"INFO", "MARKETING", 0x009688},  {"INFO", "PROCUREMENT", 0x448AFF},
        {"INFO", "CLINICAL", 0x9C27B0},      {"INFO", "EMERGENCY", 0xF44336}, {"INFO", "PHARMACY", 0x0088FE},
        {"warning", "clinical", 0x0088FE},
    };
    for (const auto& c : cases) {
        AppNotification n;
        n.notificationType = c.type;
        n.category = c.category;
        // QColor::rgb() carries an opaque alpha in the top byte; the mask removes it so that the
        // plain six-digit values compare equal.
        EXPECT_EQ(notificationAccentColor(n).rgb() & 0xFFFFFF, c.expected) << c.type << "/" << c.category;
    }
    EXPECT_EQ(notificationCategoryIcon("PHARMACY"), QStringLiteral("local_pharmacy"));
    EXPECT_EQ(notificationCategoryIcon("pharmacy"), QStringLiteral("notifications"));
}

// Hours are shown on a zero-padded 12-hour clock, so 21:40 becomes 09:40 PM. Either T or a space
// may separate date and time, and fractions of a second are dropped.
TEST(NotificationLook, TimesInLocalTimeAndNothingForUnreadableDates) {
    // Without a zone the text is the wall-clock time already.
    EXPECT_EQ(notificationTimeText("2024-05-01T09:05:00"), QStringLiteral("09:05 AM"));
    EXPECT_EQ(notificationTimeText("2024-05-01 21:40:12.123456"), QStringLiteral("09:40 PM"));
    // With a zone it is converted to local time.
    const QDateTime utc(QDate(2024, 5, 1), QTime(13, 15), QTimeZone::utc());
    // The expected text is computed in the machine's own zone, so the test holds wherever it runs.
    // 13:15Z and 16:15+03:00 are the same instant and must read alike.
    const QString expected = QLocale::c().toString(utc.toLocalTime(), QStringLiteral("hh:mm AP"));
    EXPECT_EQ(notificationTimeText("2024-05-01T13:15:00Z"), expected);
    EXPECT_EQ(notificationTimeText("2024-05-01T16:15:00+03:00"), expected);
    for (const char* bad : {"", "yesterday", "2024-13-45T99:00:00"}) EXPECT_EQ(notificationTimeText(bad), QString()) << bad;
}

// 99 is the last exact number; from 100 on the text is capped, and zero gives no text at all.
TEST(NotificationLook, BadgeText) {
    EXPECT_EQ(unreadBadgeText(0), QString());
    EXPECT_EQ(unreadBadgeText(1), QStringLiteral("1"));
    EXPECT_EQ(unreadBadgeText(99), QStringLiteral("99"));
    EXPECT_EQ(unreadBadgeText(100), QStringLiteral("99+"));
}

}  // namespace
