/*
 * Keeps a list of results as the current state; each check is counted and answered from that list,
 * and a change replaces the list and then signals it.
 */
#include "tests/support/fake_connectivity.h"

namespace {
QList<ConnectivityResult> resultsFor(bool online) {
    return {online ? ConnectivityResult::wifi : ConnectivityResult::none};
}
}  // namespace

FakeConnectivity::FakeConnectivity(bool online) : m_results(resultsFor(online)) {}

QCoro::Task<QList<ConnectivityResult>> FakeConnectivity::checkConnectivity() {
    ++m_checks;
    // A copy: co_return of a member lvalue would move the member out (QCoro's return_value takes it by U&&).
    const QList<ConnectivityResult> current = m_results;
    co_return current;
}

void FakeConnectivity::setOnline(bool online) {
    // Compares being connected, not the lists, so going online while already connected keeps the
    // present list and emits nothing.
    if (hasConnection(m_results) == online) return;
    setResults(resultsFor(online));
}

void FakeConnectivity::setResults(QList<ConnectivityResult> results, bool emitChange) {
    // Stored before the signal, so a slot that asks for the results sees the new ones.
    m_results = std::move(results);
    if (emitChange) emit connectivityChanged(m_results);
}

std::shared_ptr<FakeConnectivity> FakeConnectivity::install(bool online) {
    auto monitor = std::make_shared<FakeConnectivity>(online);
    ConnectivityMonitor::install(monitor);
    return monitor;
}
