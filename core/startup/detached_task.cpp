/*
 * Runs a task inside a wrapper coroutine that catches whatever escapes it and passes it, with a
 * stack trace, to the installed hook or else to the log.
 */
#include "core/startup/detached_task.h"

#include "core/logging/logging.h"
#include "core/startup/stack_trace.h"

namespace {

UnobservedFailureHook& hook() {
    static UnobservedFailureHook current;
    return current;
}

void handleUnobserved(std::exception_ptr error) {
    const QString trace = currentStackTrace();
    try {
        if (hook()) {
            hook()(error, trace);
            return;
        }
        logWarning(QStringLiteral("A task started without waiting failed"), error);
    } catch (...) {
        // The last line of defence never throws.
    }
}

// The task is taken by value so that it lives in this coroutine's frame; a reference would dangle
// once startDetached returns with the task still suspended.
QCoro::Task<void> runDetached(QCoro::Task<void> task) {
    std::exception_ptr failure;
    try {
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) handleUnobserved(failure);
}

}  // namespace

void startDetached(QCoro::Task<void> task) {
    // The wrapper's frame lives on by itself until the task ends.
    auto running = runDetached(std::move(task));
}

void setUnobservedFailureHook(UnobservedFailureHook newHook) { hook() = std::move(newHook); }
