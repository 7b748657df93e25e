#include "core/offline/server_reachability.h"
#include "core/settings/app_settings.h"
#include "platform/plugins/connectivity/qt_connectivity_monitor.h"
#include "platform/plugins/connectivity/server_probe.h"
#include "platform/plugins/native_plugins.h"

#include <memory>

void registerConnectivityPlugin(KestrelPluginRegistrarRef) {
    const QUrl server(AppSettings::instance().serverOrigin());
    ConnectivityMonitor::install(std::make_shared<ServerReachability>(
        std::make_shared<QtConnectivityMonitor>(), serverProbe(server), isLoopbackHost(server.host())));
}
