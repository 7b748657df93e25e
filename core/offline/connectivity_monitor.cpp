/*
 * Keeps the process's connectivity monitor in one slot and turns its results into a yes or no and
 * into text. installed() fills an empty slot with a stand-by that always answers `other`, so its
 * callers need no null check. reportFailedConnection asks for the made monitor instead, so a
 * failed request does not bring one into being.
 */
#include "core/offline/connectivity_monitor.h"

#include "core/platform/installed_service.h"

#include <QMetaMethod>

namespace {

class AssumedConnectivity : public ConnectivityMonitor {
public:
    QCoro::Task<QList<ConnectivityResult>> checkConnectivity() override { co_return {ConnectivityResult::other}; }
};

InstalledService<ConnectivityMonitor>& connectivityMonitorSlot() {
    static InstalledService<ConnectivityMonitor> monitor;
    return monitor;
}

}  // namespace

// An empty list counts as connected, while `none` beside other kinds still counts as no
// connection.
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
    // Reached only by a value outside the enum. The switch has no default, so compilers can warn
    // when a new kind lacks its case.
    return QStringLiteral("ConnectivityResult.other");
}

std::shared_ptr<ConnectivityMonitor> ConnectivityMonitor::installed() {
    std::shared_ptr<ConnectivityMonitor> monitor = connectivityMonitorSlot().get();
    if (!monitor) {
        monitor = std::make_shared<AssumedConnectivity>();
        // Stored, so that later callers share this monitor and its signal rather than each making
        // their own.
        connectivityMonitorSlot().install(monitor);
    }
    return monitor;
}

void ConnectivityMonitor::install(std::shared_ptr<ConnectivityMonitor> monitor) {
    connectivityMonitorSlot().install(std::move(monitor));
}

void ConnectivityMonitor::installLater(std::function<std::shared_ptr<ConnectivityMonitor>()> make) {
    connectivityMonitorSlot().installLater(std::move(make));
}

void ConnectivityMonitor::connectNotify(const QMetaMethod& signal) {
    QObject::connectNotify(signal);
    // Qt calls this for connections to any signal of the object, so others, such as destroyed,
    // must not start the watching.
    if (signal == QMetaMethod::fromSignal(&ConnectivityMonitor::connectivityChanged)) listenerConnected();
}

void ConnectivityMonitor::reportFailedConnection() {
    // A monitor not made yet watches nothing.
    if (const std::shared_ptr<ConnectivityMonitor> monitor = connectivityMonitorSlot().made())
        monitor->requestFailedToConnect();
}
