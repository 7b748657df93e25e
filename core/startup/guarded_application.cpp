/*
 * Routes event delivery through deliverGuarded, where exceptions are caught, and otherwise leaves
 * QApplication's behaviour as it is.
 */
#include "core/startup/guarded_application.h"

#include "core/startup/error_hooks.h"

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

GuardedApplication::~GuardedApplication() = default;

bool GuardedApplication::notify(QObject* receiver, QEvent* event) { return deliverGuarded(*this, receiver, event); }
