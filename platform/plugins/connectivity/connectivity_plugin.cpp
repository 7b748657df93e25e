#include "core/offline/connectivity_monitor.h"
#include "core/platform/service_library.h"
#include "core/settings/app_settings.h"
#include "platform/plugins/native_plugins.h"

void registerConnectivityPlugin(KestrelPluginRegistrarRef) {
    // Made on the first question, after the first frame: the network libraries load with it.
    ConnectivityMonitor::installLater([]() -> std::shared_ptr<ConnectivityMonitor> {
        const ServiceLibrary* services = serviceLibrary();
        if (!services) return nullptr;
        return services->serverConnectivity(QUrl(AppSettings::instance().serverOrigin()));
    });
}
