#pragma once

#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

// One notification of the signed-in user, as the server describes it.
struct AppNotification {
    qint64 id = 0;
    QString title;
    QString message;
    QString notificationType = QStringLiteral("INFO");
    QString notificationTypeDisplay = QStringLiteral("Information");
    QString category = QStringLiteral("SYSTEM");
    QString categoryDisplay = QStringLiteral("System");
    QString priority = QStringLiteral("NORMAL");
    std::optional<QString> link;
    nlohmann::ordered_json metadata = nlohmann::ordered_json::object();
    bool isRead = false;
    std::optional<QString> readAt;
    QString createdAt;
    QString senderName = QStringLiteral("System");

    // Throws jsonio::JsonShapeError when "is_read" is present and not a JSON boolean, or the value is no object.
    static AppNotification fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    // The only change the app makes to a notification.
    AppNotification markedRead() const {
        AppNotification copy = *this;
        copy.isRead = true;
        return copy;
    }

    friend bool operator==(const AppNotification&, const AppNotification&) = default;
};
