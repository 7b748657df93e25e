#pragma once

#include "core/offline/connectivity_monitor.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// Connectivity as the application needs it: whether the configured server answers. The system's own network
// information (when a backend loaded) gives the kind of connection and a fast hint on changes; the server is
// asked directly with a cheap probe, at a modest interval, on every change the system reports, and whenever a
// request failed to connect. So "offline" and "back online" reach the listeners on a desktop without any network
// service too, and also when a network is there but the server is not.
//
// A server on this machine (loopback) is judged by the probe alone: the system's network state says nothing
// about it.
class ServerReachability : public ConnectivityMonitor {
    Q_OBJECT
public:
    // True when the server answered (any reply at all); false when it could not be reached.
    using Probe = std::function<QCoro::Task<bool>()>;

    struct Intervals {
        // Between probes while the server answers, and while it does not (how soon its return is seen).
        std::chrono::milliseconds whileReachable{30000};
        std::chrono::milliseconds whileUnreachable{5000};
        // A question older than this is asked again before checkConnectivity answers.
        std::chrono::milliseconds fresh{10000};
    };

    // system may be null (no backend loaded).
    ServerReachability(std::shared_ptr<ConnectivityMonitor> system, Probe probe, bool serverIsLocal,
                       Intervals intervals);
    ServerReachability(std::shared_ptr<ConnectivityMonitor> system, Probe probe, bool serverIsLocal);
    ~ServerReachability() override;

    QCoro::Task<QList<ConnectivityResult>> checkConnectivity() override;
    void requestFailedToConnect() override;

    // Asks the server now (joining a probe already running) and publishes a change.
    QCoro::Task<void> probeNow();

    // The last answer of the server; empty before the first one.
    std::optional<bool> serverReachable() const { return m_reachable; }
    // What the next periodic probe waits; zero while nothing watches.
    std::chrono::milliseconds nextProbeIn() const;
    bool watching() const { return m_timer.isActive(); }

signals:
    // The running probe has its answer.
    void probeFinished();

protected:
    void listenerConnected() override { startWatching(); }

private:
    void startWatching();
    QList<ConnectivityResult> combined() const;
    void publishIfChanged();
    void systemChanged(const QList<ConnectivityResult>& results);

    std::shared_ptr<ConnectivityMonitor> m_system;
    Probe m_probe;
    bool m_serverIsLocal;
    Intervals m_intervals;
    QTimer m_timer;
    QList<ConnectivityResult> m_systemResults{ConnectivityResult::other};
    std::optional<bool> m_reachable;
    std::optional<bool> m_published;
    qint64 m_lastProbeMicros = 0;
    bool m_started = false;
    bool m_probing = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
