#include "core/startup/register_services.h"

#include "core/network/api_client.h"
#include "core/notifications/push_messaging_service.h"
#include "core/offline/connectivity_monitor.h"
#include "core/offline/sync_service.h"
#include "core/startup/service_locator.h"

QCoro::Task<void> registerServices() {
    ServiceLocator& locator = ServiceLocator::instance();

    // 1. The process's one connectivity service; the sync service's online test and watch use the same one.
    locator.registerLazy<ConnectivityMonitor>([] { return ConnectivityMonitor::installed(); });

    // 2. The one client of the REST service.
    locator.registerLazy<ApiClient>([] { return createApiClient(); });

    // 3. AuthRepository: registered here once it lands.

    // 4. The sync service; it watches connectivity from its first request on, not from start-up.
    locator.registerLazy<SyncService>([&locator] {
        auto service = SyncService::create(locator.get<ApiClient>(), locator.get<ConnectivityMonitor>());
        service->startConnectivityWatch();
        return service;
    });

    // 5. Push messaging: no push platform is set up, so this factory fails; nothing asks for it.
    locator.registerLazy<PushMessagingService>([] { return PushMessagingService::forDefaultApp(); });

    // 6. ProfileRepository, 7. MarketingRepository, 8. UsersOutreachRepository, 9. TurnkeyRepository,
    // 10. DistributorRepository, 11-16. the Pharmacy, Laboratory, Radiology, Hospital, Doctor and Aggregator
    // dashboard repositories: each is registered here, in this order, as its service lands; every one holds
    // only locator.get<ApiClient>().
    co_return;
}
