#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

// The visible part of a push message.
struct RemoteNotification {
    std::optional<QString> title;
    std::optional<QString> body;
};

// A push message as the push platform hands it over.
struct RemoteMessage {
    std::optional<QString> messageId;
    std::optional<RemoteNotification> notification;
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
};

// The entry the push platform starts, in a process of its own, for a message that arrives while the app is in
// the background. It only logs the title ("null" when there is none); the message is neither kept nor shown.
// Nothing registers it on the desktop.
QCoro::Task<void> firebaseMessagingBackgroundHandler(RemoteMessage message);
