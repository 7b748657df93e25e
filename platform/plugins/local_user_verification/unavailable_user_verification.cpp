/*
 * Answers without asking the system: support is false, and a prompt throws.
 */
#include "platform/plugins/local_user_verification/unavailable_user_verification.h"

QCoro::Task<bool> UnavailableUserVerification::isDeviceSupported() { co_return false; }

QCoro::Task<bool> UnavailableUserVerification::authenticate(QString, VerificationOptions) {
    throw LocalUserVerificationError(QString::fromLatin1(LocalUserVerificationError::notAvailable),
                                     QStringLiteral("Local user verification is not available on this system."));
    // Unreachable, but it makes this a coroutine, so the error surfaces when the task is awaited.
    co_return false;
}
