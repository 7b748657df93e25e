#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// The device prompt behind biometric re-login, over the platform's local user verification.
namespace BiometricAuth {

// Whether the device can verify its user; any failure is reported and gives false. Without an installed
// verification (a platform that has none) it is false.
QCoro::Task<bool> isAvailable();

// Shows the platform's prompt with the reason (the device PIN or password is accepted too). True when the user
// passed. A platform error is logged ("NotAvailable", "NotEnrolled") or reported (any other code) and gives
// false; any other error goes to the caller.
QCoro::Task<bool> authenticate(QString reason);

}  // namespace BiometricAuth
