#pragma once

#include <QCoro/QCoroTask>

class ServiceLocator;

// Records the factories of the application's services in the ServiceLocator, in their fixed order: core's own,
// then the features' through the registrar the application installed. Creates nothing: each service is built at
// its first request.
QCoro::Task<void> registerServices();

// Core knows no feature: the application's start-up (app/app_services.cpp) installs the function that registers
// the features' services, before the start-up sequence runs.
using FeatureServiceRegistrar = void (*)(ServiceLocator&);
void setFeatureServiceRegistrar(FeatureServiceRegistrar registrar);
