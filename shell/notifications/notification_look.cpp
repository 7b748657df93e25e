/*
 * Turns a notification's raw fields into what the user sees: filter chips, an accent colour, an
 * icon name, a clock time and the badge text. The functions keep no state apart from regular
 * expressions compiled once. Unknown categories get a default colour or icon, and unreadable times
 * an empty text. notificationTimeText builds on parseNotificationTime.
 */
#include "shell/notifications/notification_look.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

std::vector<NotificationCategoryChip> notificationCategoryChips(bool arabic) {
    auto chip = [arabic](const char* key, const char* english, const char* arabicLabel) {
        return NotificationCategoryChip{QString::fromLatin1(key), QString::fromUtf8(arabic ? arabicLabel : english)};
    };
    // The keys and their order are the same in both languages, as the notifications screen
    // relabels its chips by position.
    return {
        chip("", "All", "الكل"),
        chip("MARKETING", "Marketing", "التسويق والميدان"),
        chip("PROCUREMENT", "Procurement", "أوامر التوريد"),
        chip("CLINICAL", "Clinical", "السريري"),
        chip("SYSTEM", "System", "النظام"),
    };
}

QColor notificationAccentColor(const AppNotification& n) {
    const QString& type = n.notificationType;
    // A type with no colour of its own, such as "INFO", falls through to the category: a
    // "MARKETING" warning is orange, a "MARKETING" "INFO" is teal.
    if (type == QLatin1String("DANGER") || type == QLatin1String("CRITICAL")) return QColor(0xFF, 0x52, 0x52);
    if (type == QLatin1String("SUCCESS")) return QColor(0x4C, 0xAF, 0x50);
    if (type == QLatin1String("WARNING")) return QColor(0xFF, 0x98, 0x00);
    const QString& category = n.category;
    if (category == QLatin1String("MARKETING")) return QColor(0x00, 0x96, 0x88);
    if (category == QLatin1String("PROCUREMENT")) return QColor(0x44, 0x8A, 0xFF);
    if (category == QLatin1String("CLINICAL")) return QColor(0x9C, 0x27, 0xB0);
    if (category == QLatin1String("EMERGENCY")) return QColor(0xF4, 0x43, 0x36);
    return QColor(0x00, 0x88, 0xFE);
}

QString notificationCategoryIcon(const QString& category) {
    if (category == QLatin1String("MARKETING")) return QStringLiteral("campaign");
    if (category == QLatin1String("PROCUREMENT")) return QStringLiteral("inventory_2");
    if (category == QLatin1String("CLINICAL")) return QStringLiteral("medical_services");
    if (category == QLatin1String("PHARMACY")) return QStringLiteral("local_pharmacy");
    if (category == QLatin1String("LAB_RAD")) return QStringLiteral("science");
    if (category == QLatin1String("EMERGENCY")) return QStringLiteral("emergency");
    return QStringLiteral("notifications");
}

QDateTime parseNotificationTime(const QString& createdAt) {
    QString text = createdAt.trimmed();
    if (text.isEmpty()) return {};
    // The server writes ISO 8601, sometimes with a space for the "T" and with microseconds; Qt reads at most
    // milliseconds.
    static const QRegularExpression dateSpace(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}) (\\d)"));
    // The pattern is tied to the start and needs a digit after the space, so only the gap between
    // date and time is replaced.
    text.replace(dateSpace, QStringLiteral("\\1T\\2"));
    static const QRegularExpression longFraction(QStringLiteral("(\\.\\d{3})\\d+"));
    // Keeps three digits and drops the rest: "14:07:09.123456+02:00" becomes "14:07:09.123+02:00",
    // with the offset left in place. Shorter fractions do not match.
    text.replace(longFraction, QStringLiteral("\\1"));
    static const QRegularExpression zoned(QStringLiteral("(Z|[+-]\\d{2}(:?\\d{2})?)$"));
    QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid()) return {};
    if (zoned.match(text).hasMatch()) return moment.toLocalTime();
    // Without a zone the text is already the local wall-clock time.
    moment.setTimeZone(QTimeZone::systemTimeZone());
    return moment;
}

QString notificationTimeText(const QString& createdAt) {
    const QDateTime moment = parseNotificationTime(createdAt);
    if (!moment.isValid()) return {};
    // The C locale gives English AM and PM whatever the app's language, and AP makes hh a 12-hour
    // value: 14:07 reads "02:07 PM" and 00:05 reads "12:05 AM".
    return QLocale::c().toString(moment, QStringLiteral("hh:mm AP"));
}

QString unreadBadgeText(qint64 count) {
    // A negative count is treated like zero, and the bell draws no badge for an empty text.
    if (count <= 0) return {};
    if (count > 99) return QStringLiteral("99+");
    return QString::number(count);
}
