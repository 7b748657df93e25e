#pragma once

#include <QCoro/QCoroTask>

class ServiceLocator;

// Records the factories of the application's services in the ServiceLocator, in their fixed order, core's own and
// the features' interleaved: connectivity, client, the sign-in repository, sync, push, then the other features'.
// Creates nothing: each service is built at its first request. A registration that fails leaves the ones before it.
QCoro::Task<void> registerServices();

// Core knows no feature: the application's start-up (app/app_services.cpp) installs the functions that register
// the features' services, before the start-up sequence runs. `signIn` comes right after the client, `features`
// after core's last own service.
struct FeatureServiceRegistrar {
    void (*signIn)(ServiceLocator&) = nullptr;
    void (*features)(ServiceLocator&) = nullptr;
};
void setFeatureServiceRegistrar(FeatureServiceRegistrar registrar);
