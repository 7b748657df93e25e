#pragma once

#include <QCoro/QCoroTask>

// The entry of the application library: holds back the first frame, runs the start-up sequence and starts
// the UI. The host calls it once its application object exists and its hooks (app_host.h) are set, and starts
// it without waiting; it ends when the root view has been handed to the host.
QCoro::Task<void> appMain();

// Creates the root view and hands it to the host.
void launchApp();
