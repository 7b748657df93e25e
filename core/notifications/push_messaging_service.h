#pragma once

#include <QString>

#include <memory>
#include <stdexcept>

// A failure of the push-messaging platform.
class PushPlatformError : public std::runtime_error {
public:
    PushPlatformError(QString code, QString message);
    const QString& code() const { return m_code; }

private:
    QString m_code;
};

// The push-messaging platform's service of the default application. The application never sets up a push
// platform, so there is no default application and asking for the service fails.
class PushMessagingService {
public:
    // Throws PushPlatformError "no-app" while no push application has been set up, which is always.
    static std::shared_ptr<PushMessagingService> forDefaultApp();

private:
    PushMessagingService() = default;
};
