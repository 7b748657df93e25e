#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <stdexcept>

// A failure of the platform's user verification, with the platform's code.
class LocalUserVerificationError : public std::runtime_error {
  public:
    // The codes callers tell apart; others may occur.
    static constexpr const char* notAvailable = "NotAvailable";
    static constexpr const char* notEnrolled = "NotEnrolled";

    LocalUserVerificationError(QString code, const QString& message)
        : std::runtime_error(message.toStdString()), m_code(std::move(code)) {}
    const QString& code() const { return m_code; }

  private:
    QString m_code;
};

struct VerificationOptions {
    bool useErrorDialogs = true;  // the platform may show its own error dialogs
    bool stickyAuth = true;       // the prompt survives the application being paused
    bool sensitiveTransaction = true;
    bool biometricOnly = false;  // false: the device PIN or password is accepted too
};

// The operating system's local user verification (Windows Hello on Windows), behind biometric re-login.
class LocalUserVerification {
  public:
    virtual ~LocalUserVerification() = default;

    // Whether the device can verify its user at all.
    virtual QCoro::Task<bool> isDeviceSupported() = 0;
    // Shows the platform's prompt with the reason; true when the user passed, false when cancelled or failed.
    // Throws LocalUserVerificationError when verification cannot take place.
    virtual QCoro::Task<bool> authenticate(QString reason, VerificationOptions options) = 0;

    // The process's installed implementation: the platform's plug-in in the application, a fake in tests.
    static std::shared_ptr<LocalUserVerification> installed();
    static void install(std::shared_ptr<LocalUserVerification> verification);
};
