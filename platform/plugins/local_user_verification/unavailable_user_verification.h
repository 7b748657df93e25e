#pragma once

#include "core/platform/local_user_verification.h"

// This system offers no local user verification: the device reports no support and a prompt fails with
// "NotAvailable".
class UnavailableUserVerification : public LocalUserVerification {
  public:
    QCoro::Task<bool> isDeviceSupported() override;
    QCoro::Task<bool> authenticate(QString reason, VerificationOptions options) override;
};
