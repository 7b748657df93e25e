/*
 * Merges the system's connectivity with probes of the server into one list of connection kinds.
 * Checks, timer ticks, network changes and failed requests all lead to probeNow, which runs one
 * probe at a time and lets later callers wait for it. A finished probe stores its answer, restarts
 * the timer if watching has begun and leaves it to publishIfChanged whether listeners hear of it.
 */
#include "core/offline/server_reachability.h"

#include "core/offline/clock.h"
#include "core/startup/detached_task.h"

#include <QCoro/QCoroSignal>

ServerReachability::ServerReachability(std::shared_ptr<ConnectivityMonitor> system, Probe probe, bool serverIsLocal,
                                       Intervals intervals)
    : m_system(std::move(system)), m_probe(std::move(probe)), m_serverIsLocal(serverIsLocal), m_intervals(intervals) {
    // Single shot, because each probe starts the timer again when it ends; the interval thus runs
    // from one answer to the next probe.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { startDetached(probeNow()); });
}

ServerReachability::ServerReachability(std::shared_ptr<ConnectivityMonitor> system, Probe probe, bool serverIsLocal)
    : ServerReachability(std::move(system), std::move(probe), serverIsLocal, Intervals{}) {}

ServerReachability::~ServerReachability() { *m_alive = false; }

void ServerReachability::startWatching() {
    if (m_started) return;
    m_started = true;
    if (m_system) {
        connect(m_system.get(), &ConnectivityMonitor::connectivityChanged, this,
                [this](const QList<ConnectivityResult>& results) { systemChanged(results); });
    }
    // A probe already running starts the timer itself when it ends, since m_started is set by now.
    if (!m_probing) m_timer.start(nextProbeIn());
}

std::chrono::milliseconds ServerReachability::nextProbeIn() const {
    if (!m_started) return std::chrono::milliseconds(0);
    // Until the first answer the server is taken as reachable.
    return m_reachable.value_or(true) ? m_intervals.whileReachable : m_intervals.whileUnreachable;
}

QCoro::Task<QList<ConnectivityResult>> ServerReachability::checkConnectivity() {
    const std::shared_ptr<bool> alive = m_alive;
    startWatching();
    if (m_system) {
        QList<ConnectivityResult> results = co_await m_system->checkConnectivity();
        // The monitor may have been destroyed during the wait; the copied flag outlives it, so it
        // is read before any member.
        if (!*alive) co_return {ConnectivityResult::none};
        m_systemResults = std::move(results);
    }
    const qint64 age = Clock::installed()->microsecondsSinceEpoch() - m_lastProbeMicros;
    // A running probe is waited for even when the last answer is still fresh.
    if (!m_reachable || m_probing ||
        age > std::chrono::duration_cast<std::chrono::microseconds>(m_intervals.fresh).count()) {
        co_await probeNow();
        if (!*alive) co_return {ConnectivityResult::none};
    }
    co_return combined();
}

void ServerReachability::requestFailedToConnect() { startDetached(probeNow()); }

QCoro::Task<void> ServerReachability::probeNow() {
    const std::shared_ptr<bool> alive = m_alive;
    if (m_probing) {
        co_await qCoro(this, &ServerReachability::probeFinished);
        co_return;
    }
    m_probing = true;
    m_timer.stop();
    bool reachable = false;
    try {
        reachable = co_await m_probe();
    } catch (...) {
        // A probe that cannot even be asked counts as no answer.
        reachable = false;
    }
    if (!*alive) co_return;
    // Cleared before the signals go out, so that a listener asking for a probe starts a new one
    // instead of waiting for this one.
    m_probing = false;
    m_reachable = reachable;
    m_lastProbeMicros = Clock::installed()->microsecondsSinceEpoch();
    if (m_started) m_timer.start(nextProbeIn());
    publishIfChanged();
    emit probeFinished();
}

void ServerReachability::systemChanged(const QList<ConnectivityResult>& results) {
    // Published at once with the last probe's answer, so a lost network need not wait for a probe
    // to time out.
    m_systemResults = results;
    publishIfChanged();
    // A change of network may have brought the server back or taken it away: ask it now.
    startDetached(probeNow());
}

// A failed probe outweighs the system. If the system reports {none} but the server answered, a
// local server gives {other} and a remote one {none}.
QList<ConnectivityResult> ServerReachability::combined() const {
    if (m_reachable && !*m_reachable) return {ConnectivityResult::none};
    if (!hasConnection(m_systemResults) && !m_serverIsLocal) return {ConnectivityResult::none};
    if (!hasConnection(m_systemResults)) return {ConnectivityResult::other};
    return m_systemResults;
}

void ServerReachability::publishIfChanged() {
    if (!m_reachable) return;
    const QList<ConnectivityResult> now = combined();
    const bool online = hasConnection(now);
    // Only the online state is compared, so a move from wifi to ethernet emits nothing.
    if (m_published == online) return;
    const bool first = !m_published;
    m_published = online;
    // The first answer is no change for anyone who assumed a connection until then.
    if (first && online) return;
    emit connectivityChanged(now);
}
