#include "core/platform/local_user_verification.h"

namespace {
std::shared_ptr<LocalUserVerification>& slot() {
    static std::shared_ptr<LocalUserVerification> installed;
    return installed;
}
}  // namespace

std::shared_ptr<LocalUserVerification> LocalUserVerification::installed() { return slot(); }

void LocalUserVerification::install(std::shared_ptr<LocalUserVerification> verification) {
    slot() = std::move(verification);
}
