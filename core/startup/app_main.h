#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>

// The entry of the application library: holds back the first frame, runs the start-up sequence and starts
// the UI. The host calls it once its application object exists and its hooks (app_host.h) are set, and starts
// it without waiting; it ends when the root view has been handed to the host. The arguments are the program's,
// less the program path; the deployment settings are read from them first.
QCoro::Task<void> appMain(QStringList arguments = {});

// Starts the application's main task (appMain, or a host's own) without waiting. A failure on its way to the
// first view leaves nothing on screen and nothing to go on with: it is reported and the application ends with
// exit code 1, rather than running on without a window.
void startAppMain(QCoro::Task<void> main);

// Creates the root view and hands it to the host.
void launchApp();
