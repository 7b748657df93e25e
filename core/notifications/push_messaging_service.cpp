/*
 * Answers every request for the push service by throwing a PushPlatformError.
 */
#include "core/notifications/push_messaging_service.h"

// The base is initialised first, so code is still whole when the text is built.
PushPlatformError::PushPlatformError(QString code, QString message)
    : std::runtime_error(QStringLiteral("[core/%1] %2").arg(code, message).toStdString()), m_code(std::move(code)) {}

std::shared_ptr<PushMessagingService> PushMessagingService::forDefaultApp() {
    throw PushPlatformError(QStringLiteral("no-app"),
                            QStringLiteral("No push messaging app '[DEFAULT]' has been created: the push platform "
                                           "is not set up in this application."));
}
