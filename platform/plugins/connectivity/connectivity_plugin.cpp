#include "platform/plugins/connectivity/qt_connectivity_monitor.h"
#include "platform/plugins/native_plugins.h"

#include <memory>

void registerConnectivityPlugin(KestrelPluginRegistrarRef) {
    ConnectivityMonitor::install(std::make_shared<QtConnectivityMonitor>());
}
