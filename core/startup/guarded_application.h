#pragma once

#include <QApplication>

// The application object the programs create, so that no exception from a slot, a paint or an input handler
// unwinds into the event loop: it is reported (error_hooks.h) and the application goes on. Only Qt Widgets in
// this header, so a host program can create it without the rest of core.
class GuardedApplication : public QApplication {
  public:
    GuardedApplication(int& argc, char** argv);
    ~GuardedApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;
};
