/*
 * Catches exceptions at event delivery, prints them and, once the hooks are installed, reports
 * them in a detached task. Failures of detached tasks arrive through the unobserved-failure hook
 * instead.
 */
#include "core/startup/error_hooks.h"

#include "core/logging/logging.h"
#include "core/network/api_failure.h"
#include "core/startup/detached_task.h"
#include "core/startup/stack_trace.h"

#include <QDebug>

namespace {
bool g_installed = false;

void presentErrorHooks(std::exception_ptr error) {
    QString text;
    // Guarded because a second exception here would escape from deliverGuarded's catch block into
    // the event loop.
    try {
        text = errorText(error);
    } catch (...) {
        text = QStringLiteral("unknown error");
    }
    qWarning().noquote() << "Exception caught while handling an event:" << text;
}
}  // namespace

QCoro::Task<void> installErrorHooks() {
    g_installed = true;
    setUnobservedFailureHook([](std::exception_ptr error, const QString& stackTrace) {
        // Started, not awaited: the failure is recorded and the process goes on.
        [[maybe_unused]] auto report = reportFatal(std::move(error), stackTrace);
    });
    co_return;
}

bool errorHooksInstalled() { return g_installed; }

void handleUiException(std::exception_ptr error) {
    presentErrorHooks(error);
    if (!g_installed) return;
    // Event delivery cannot wait for the report. Should the report itself fail, the failure goes
    // to the unobserved-failure hook.
    startDetached(reportError(std::move(error), currentStackTrace()));
}

bool deliverGuarded(QApplication& app, QObject* receiver, QEvent* event) {
    try {
        // The qualified name bypasses virtual dispatch; a plain app.notify would re-enter
        // GuardedApplication::notify and recurse without end.
        return app.QApplication::notify(receiver, event);
    } catch (...) {
        handleUiException(std::current_exception());
        return false;
    }
}
