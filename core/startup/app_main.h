#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>

// The entry of the application library: holds back the first frame, runs the start-up sequence and starts
// the UI. The host calls it once its application object exists and its hooks (app_host.h) are set, and starts
// it without waiting; it ends when the root view has been handed to the host. The arguments are the program's,
// less the program path; the deployment settings are read from them first.
QCoro::Task<void> appMain(QStringList arguments = {});

// Creates the root view and hands it to the host.
void launchApp();
