/*
 * Tells which kind of connection the machine has, using Qt's network information backend. A
 * question and a new listener both go through ensureBackend, which requests the backend once and
 * connects its change signals. Questions and change notices alike then get their answer from
 * current, which maps reachability and medium to a list of one kind.
 */
#include "platform/services/qt_connectivity_monitor.h"

QtConnectivityMonitor::QtConnectivityMonitor() = default;

void QtConnectivityMonitor::ensureBackend() {
    if (m_backendRequested) return;
    // Set before loading, so a load that failed is not repeated here and the signals are connected
    // only once.
    m_backendRequested = true;
    if (QNetworkInformation* info = loadSystemBackend()) {
        // Each signal carries only its own value, so notify reads reachability and medium together
        // again.
        auto notify = [this] { emit connectivityChanged(current()); };
        connect(info, &QNetworkInformation::reachabilityChanged, this, notify);
        connect(info, &QNetworkInformation::transportMediumChanged, this, notify);
    }
}

QNetworkInformation* QtConnectivityMonitor::loadSystemBackend() {
    // Qt keeps one instance for the whole process; a backend that is already loaded is reused.
    if (QNetworkInformation* info = QNetworkInformation::instance()) return info;
    // The first backend that can tell reachability and loads on this machine, whatever the platform's default:
    // a desktop without NetworkManager may still have glib's.
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return QNetworkInformation::instance();
    for (const QString& name : preferredBackends()) {
        if (QNetworkInformation::loadBackendByName(name)) return QNetworkInformation::instance();
    }
    return nullptr;
}

QStringList QtConnectivityMonitor::preferredBackends() {
#if defined(Q_OS_WIN)
    return {QStringLiteral("networklistmanager")};
#elif defined(Q_OS_MACOS)
    return {QStringLiteral("scnetworkreachability")};
#else
    return {QStringLiteral("networkmanager"), QStringLiteral("glib")};
#endif
}

QCoro::Task<QList<ConnectivityResult>> QtConnectivityMonitor::checkConnectivity() { co_return current(); }

QList<ConnectivityResult> QtConnectivityMonitor::current() {
    ensureBackend();
    const QNetworkInformation* info = QNetworkInformation::instance();
    if (!info) return {ConnectivityResult::other};
    return fromNetworkState(info->reachability(), info->transportMedium());
}

QList<ConnectivityResult> QtConnectivityMonitor::fromNetworkState(QNetworkInformation::Reachability reachability,
                                                                  QNetworkInformation::TransportMedium medium) {
    // Only Disconnected counts as no connection. Any other reachability, Unknown included, goes by
    // the medium: Local over WiFi reads as wifi, and Online over an unknown medium as other.
    if (reachability == QNetworkInformation::Reachability::Disconnected) return {ConnectivityResult::none};
    switch (medium) {
        case QNetworkInformation::TransportMedium::Ethernet:
            return {ConnectivityResult::ethernet};
        case QNetworkInformation::TransportMedium::WiFi:
            return {ConnectivityResult::wifi};
        case QNetworkInformation::TransportMedium::Cellular:
            return {ConnectivityResult::mobile};
        case QNetworkInformation::TransportMedium::Bluetooth:
            return {ConnectivityResult::bluetooth};
        default:
            return {ConnectivityResult::other};
    }
}
