/*
 * Converts a notification between the server's JSON and the app's struct. The fallbacks in
 * fromJson repeat the struct's member defaults, so {"id": 7} yields an unread "INFO" notification
 * of category "SYSTEM" sent by "System"; toJson writes the same keys back. Times stay as text
 * here, and parseNotificationTime reads them.
 */
#include "shell/notifications/app_notification.h"

#include "core/models/json_io.h"

AppNotification AppNotification::fromJson(const nlohmann::ordered_json& json) {
    // Comes first, so that the field reads below can count on an object.
    jsonio::requireObject(json, "notification");
    AppNotification n;
    n.id = jsonio::integer(json, "id", 0);
    n.title = jsonio::text(json, "title");
    n.message = jsonio::text(json, "message");
    n.notificationType = jsonio::text(json, "notification_type", QStringLiteral("INFO"));
    n.notificationTypeDisplay = jsonio::text(json, "notification_type_display", QStringLiteral("Information"));
    n.category = jsonio::text(json, "category", QStringLiteral("SYSTEM"));
    n.categoryDisplay = jsonio::text(json, "category_display", QStringLiteral("System"));
    n.priority = jsonio::text(json, "priority", QStringLiteral("NORMAL"));
    n.link = jsonio::optText(json, "link");
    // Metadata of any other kind is passed over and leaves the default empty object; unlike
    // "is_read", it does not fail the notification.
    if (const auto* metadata = jsonio::member(json, "metadata"); metadata && metadata->is_object()) {
        n.metadata = *metadata;
    }
    if (const auto* read = jsonio::member(json, "is_read")) {
        // A read flag of any other kind means the server sent something we do not understand; the page fails.
        if (!read->is_boolean()) throw jsonio::JsonShapeError("\"is_read\" is not a boolean");
        n.isRead = read->get<bool>();
    }
    n.readAt = jsonio::optText(json, "read_at");
    n.createdAt = jsonio::text(json, "created_at");
    n.senderName = jsonio::text(json, "sender_name", QStringLiteral("System"));
    return n;
}

nlohmann::ordered_json AppNotification::toJson() const {
    // nlohmann builds an object from this list only because each entry is a pair that starts with
    // a string; one entry of another shape would turn the whole into an array. ordered_json keeps
    // the keys in this order.
    return {
        {"id", id},
        {"title", jsonio::toJson(title)},
        {"message", jsonio::toJson(message)},
        {"notification_type", jsonio::toJson(notificationType)},
        {"notification_type_display", jsonio::toJson(notificationTypeDisplay)},
        {"category", jsonio::toJson(category)},
        {"category_display", jsonio::toJson(categoryDisplay)},
        {"priority", jsonio::toJson(priority)},
        {"link", jsonio::toJson(link)},
        {"metadata", metadata},
        {"is_read", isRead},
        {"read_at", jsonio::toJson(readAt)},
        {"created_at", jsonio::toJson(createdAt)},
        {"sender_name", jsonio::toJson(senderName)},
    };
}
