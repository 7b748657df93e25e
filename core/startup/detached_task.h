#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>

// Starts a task without waiting for it. A failure that escapes it has nobody to catch it, so it goes to the
// unobserved-failure hook: to reportFatal once installErrorHooks has run, to a warning log line before. The
// process goes on either way.
void startDetached(QCoro::Task<void> task);

using UnobservedFailureHook = std::function<void(std::exception_ptr error, const QString& stackTrace)>;
// Empty restores the warning.
void setUnobservedFailureHook(UnobservedFailureHook hook);
