#pragma once

#include "core/offline/connectivity_monitor.h"

#include <QNetworkInformation>

// Connectivity through Qt's network information backend of the system (NetworkManager on Linux, the network list
// manager on Windows). Without a backend the kinds of connection are unknown and read as a connection.
class QtConnectivityMonitor : public ConnectivityMonitor {
    Q_OBJECT
  public:
    QtConnectivityMonitor();

    QCoro::Task<QList<ConnectivityResult>> checkConnectivity() override;

    // The connection kinds for a reachability and transport medium of the backend.
    static QList<ConnectivityResult> fromNetworkState(QNetworkInformation::Reachability reachability,
                                                      QNetworkInformation::TransportMedium medium);

  private:
    QList<ConnectivityResult> current() const;
};
