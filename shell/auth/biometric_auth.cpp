/*
 * Asks the installed LocalUserVerification whether it can verify the user, or to do so, and turns
 * platform errors into false. Failures to be reported are held until after the catch block, since
 * reportError is awaited and a handler cannot contain co_await.
 */
#include "shell/auth/biometric_auth.h"

#include "core/logging/logging.h"
#include "core/platform/local_user_verification.h"

namespace BiometricAuth {

QCoro::Task<bool> isAvailable() {
    bool available = false;
    std::exception_ptr failure;
    try {
        const auto verification = LocalUserVerification::installed();
        if (verification) available = co_await verification->isDeviceSupported();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        co_await reportError(failure);
        co_return false;
    }
    co_return available;
}

QCoro::Task<bool> authenticate(QString reason) {
    const auto verification = LocalUserVerification::installed();
    if (!verification) co_return false;
    std::exception_ptr platformFailure;
    bool passed = false;
    try {
        passed = co_await verification->authenticate(std::move(reason), VerificationOptions{});
    } catch (const LocalUserVerificationError& error) {
        // These two codes say the device cannot verify its user, which is logged and not reported.
        // Any other code is kept in platformFailure and reported below; both ways the caller gets
        // false.
        if (error.code() == QLatin1String(LocalUserVerificationError::notAvailable) ||
            error.code() == QLatin1String(LocalUserVerificationError::notEnrolled)) {
            logWarning(QStringLiteral("Biometric verification unavailable: ") + error.code(), std::current_exception());
            co_return false;
        }
        platformFailure = std::current_exception();
    }
    if (platformFailure) {
        co_await reportError(platformFailure);
        co_return false;
    }
    co_return passed;
}

}  // namespace BiometricAuth
