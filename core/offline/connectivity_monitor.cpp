#include "core/offline/connectivity_monitor.h"

namespace {

class AssumedConnectivity : public ConnectivityMonitor {
public:
    QCoro::Task<QList<ConnectivityResult>> checkConnectivity() override { co_return {ConnectivityResult::other}; }
};

std::shared_ptr<ConnectivityMonitor>& connectivityMonitorSlot() {
    static std::shared_ptr<ConnectivityMonitor> monitor;
    return monitor;
}

}  // namespace

bool hasConnection(const QList<ConnectivityResult>& results) { return !results.contains(ConnectivityResult::none); }

QString connectivityResultText(ConnectivityResult result) {
    switch (result) {
        case ConnectivityResult::bluetooth:
            return QStringLiteral("ConnectivityResult.bluetooth");
        case ConnectivityResult::wifi:
            return QStringLiteral("ConnectivityResult.wifi");
        case ConnectivityResult::ethernet:
            return QStringLiteral("ConnectivityResult.ethernet");
        case ConnectivityResult::mobile:
            return QStringLiteral("ConnectivityResult.mobile");
        case ConnectivityResult::none:
            return QStringLiteral("ConnectivityResult.none");
        case ConnectivityResult::vpn:
            return QStringLiteral("ConnectivityResult.vpn");
        case ConnectivityResult::other:
            return QStringLiteral("ConnectivityResult.other");
    }
    return QStringLiteral("ConnectivityResult.other");
}

std::shared_ptr<ConnectivityMonitor> ConnectivityMonitor::installed() {
    if (!connectivityMonitorSlot()) connectivityMonitorSlot() = std::make_shared<AssumedConnectivity>();
    return connectivityMonitorSlot();
}

void ConnectivityMonitor::install(std::shared_ptr<ConnectivityMonitor> monitor) { connectivityMonitorSlot() = std::move(monitor); }

void ConnectivityMonitor::reportFailedConnection() {
    if (const std::shared_ptr<ConnectivityMonitor> monitor = connectivityMonitorSlot()) monitor->requestFailedToConnect();
}
