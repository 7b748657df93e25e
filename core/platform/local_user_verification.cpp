/*
 * Holds the process's one user verification in a function-local static, null until installed.
 */
#include "core/platform/local_user_verification.h"

namespace {
std::shared_ptr<LocalUserVerification>& localUserVerificationSlot() {
    static std::shared_ptr<LocalUserVerification> installed;
    return installed;
}
}  // namespace

std::shared_ptr<LocalUserVerification> LocalUserVerification::installed() { return localUserVerificationSlot(); }

// Replaces the earlier one, which lives on while callers still hold it.
void LocalUserVerification::install(std::shared_ptr<LocalUserVerification> verification) {
    localUserVerificationSlot() = std::move(verification);
}
