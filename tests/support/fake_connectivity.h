#pragma once

#include "core/offline/connectivity_monitor.h"

// A connectivity switch: online is {wifi}, offline is {none}. Changing it emits the change as the platform's
// service would.
class FakeConnectivity : public ConnectivityMonitor {
public:
    explicit FakeConnectivity(bool online = true);

    QCoro::Task<QList<ConnectivityResult>> checkConnectivity() override;

    // Emits the change when the state differs.
    void setOnline(bool online);
    void setResults(QList<ConnectivityResult> results, bool emitChange = true);
    const QList<ConnectivityResult>& results() const { return m_results; }
    int checks() const { return m_checks; }

    // Makes a new switch the process's connectivity service; uninstall() removes it.
    static std::shared_ptr<FakeConnectivity> install(bool online = true);
    static void uninstall() { ConnectivityMonitor::install(nullptr); }

private:
    QList<ConnectivityResult> m_results;
    int m_checks = 0;
};
