#include "core/startup/register_services.h"

#include "core/network/api_client.h"
#include "core/notifications/push_messaging_service.h"
#include "core/offline/connectivity_monitor.h"
#include "core/offline/sync_service.h"
#include "core/startup/service_locator.h"

namespace {
FeatureServiceRegistrar& featureRegistrar() {
    static FeatureServiceRegistrar registrar;
    return registrar;
}
}  // namespace

void setFeatureServiceRegistrar(FeatureServiceRegistrar registrar) { featureRegistrar() = registrar; }

QCoro::Task<void> registerServices() {
    ServiceLocator& locator = ServiceLocator::instance();

    // 1. The process's one connectivity service; the sync service's online test and watch use the same one.
    locator.registerLazy<ConnectivityMonitor>([] { return ConnectivityMonitor::installed(); });

    // 2. The one client of the REST service.
    locator.registerLazy<ApiClient>([] { return createApiClient(); });

    // 3. The sign-in repository: the application's registrar.
    if (featureRegistrar().signIn) featureRegistrar().signIn(locator);

    // 4. The sync service; it watches connectivity from its first request on, not from start-up.
    locator.registerLazy<SyncService>([&locator] {
        auto service = SyncService::create(locator.get<ApiClient>(), locator.get<ConnectivityMonitor>());
        service->startConnectivityWatch();
        return service;
    });

    // 5. Push messaging: no push platform is set up, so this factory fails; nothing asks for it.
    locator.registerLazy<PushMessagingService>([] { return PushMessagingService::forDefaultApp(); });

    // 6 on: the other features' repositories, through the application's registrar.
    if (featureRegistrar().features) featureRegistrar().features(locator);
    co_return;
}
