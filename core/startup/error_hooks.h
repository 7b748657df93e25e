#pragma once

#include <QApplication>
#include <QCoro/QCoroTask>

#include <exception>

// From now on an exception that escapes an event handler is shown on the console and reported through
// reportError, and a failure of a task started without waiting goes to reportFatal. Neither ends the app.
QCoro::Task<void> installErrorHooks();
bool errorHooksInstalled();

// What the UI hook does with an exception that escaped an event handler. Before the hooks are installed the
// exception is only shown on the console.
void handleUiException(std::exception_ptr error);

// Delivers one event the way QApplication does; an exception thrown while handling it goes to
// handleUiException and the event counts as not handled. GuardedApplication (guarded_application.h) delivers
// every event through it.
bool deliverGuarded(QApplication& app, QObject* receiver, QEvent* event);

