#pragma once

#include <QCoro/QCoroTask>

// Records the factories of the application's services in the ServiceLocator, in their fixed order. Creates
// nothing: each service is built at its first request.
QCoro::Task<void> registerServices();
