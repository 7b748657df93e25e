#pragma once

#include "core/offline/connectivity_monitor.h"

#include <QNetworkInformation>

// Connectivity through Qt's network information backend of the system: the first that loads of those that can
// tell reachability (on Linux NetworkManager's, then glib's; the network list manager on Windows). Without a
// backend the kinds of connection are unknown and read as a connection; the application's monitor then relies on
// asking the server (ServerReachability).
//
// The backend is loaded on the first question or the first listener, not when the monitor is made: loading it
// asks the system over D-Bus, and the monitor is made before the application's first frame.
class QtConnectivityMonitor : public ConnectivityMonitor {
    Q_OBJECT
  public:
    QtConnectivityMonitor();

    QCoro::Task<QList<ConnectivityResult>> checkConnectivity() override;

    // The connection kinds for a reachability and transport medium of the backend.
    static QList<ConnectivityResult> fromNetworkState(QNetworkInformation::Reachability reachability,
                                                      QNetworkInformation::TransportMedium medium);

    // Loads the system's backend unless one is loaded; null when none loads here.
    static QNetworkInformation* loadSystemBackend();
    // The backends to try by name, in order, when none loads by what it can tell.
    static QStringList preferredBackends();

    // Whether the system's backend has been asked for yet.
    bool backendRequested() const { return m_backendRequested; }

  protected:
    void listenerConnected() override { ensureBackend(); }

  private:
    void ensureBackend();
    QList<ConnectivityResult> current();

    bool m_backendRequested = false;
};
