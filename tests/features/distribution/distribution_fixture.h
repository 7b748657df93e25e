#pragma once

// The distribution controllers against a fresh fake REST service, with every state they publish recorded.

#include "core/async/async_helpers.h"
#include "features/distribution/data/distributor_repository.h"
#include "features/distribution/state/distribution_entries.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_backend_test.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

using Json = nlohmann::ordered_json;


inline Json successWith(Json data) { return {{"status", "success"}, {"data", std::move(data)}}; }

// A dashboard reply with one clinic, one supplier, a balance and an agreement of the given SaaS percent.
inline Json dashboardReply(double balance = 500, double saasPercent = 30) {
    return successWith({{"agreement", {{"saas_commission_percent", saasPercent}}},
                        {"clinics_data", Json::array({{{"id", 7}, {"name", "Clinic A"}}})},
                        {"my_suppliers", Json::array({{{"id", 3}, {"name", "Supplier A"}}})},
                        {"available_balance", balance},
                        {"saas_comm", "1200.5"}});
}

inline Json treeReply(qint64 rootId, std::vector<qint64> children = {}) {
    Json kids = Json::array();
    for (qint64 id : children) kids.push_back({{"id", id}, {"name", "Agent " + std::to_string(id)}});
    return successWith({{"id", rootId}, {"name", "Root"}, {"children", kids}});
}

class DistributionTest : public FakeBackendTest {
protected:
    void SetUp() override { startFakeBackend(QStringLiteral("distribution-test-secret")); }

    void TearDown() override {
        distributor.reset();
        franchise.reset();
        recorder.reset();
        // Let any request still in flight end against the service before it goes.
        settle(50);
        stopFakeBackend();
    }

    void useDistributor() {
        distributor = distributorEntry();
        watch();
    }

    // The franchise entry starts its two loads at once: let them end before the case goes on.
    void useFranchise() {
        franchise = franchiseEntry();
        watch();
        // Both loads publish their start before anyone listens, so two publishes are their two ends.
        waitUntil([this] { return franchiseStates.size() >= 2; });
        franchiseStates.clear();
    }

    void watch() {
        if (!recorder) recorder = std::make_unique<QObject>();
        if (distributor && !m_watchingDistributor) {
            m_watchingDistributor = true;
            QObject::connect(distributor.get(), &DistributorController::stateChanged, recorder.get(),
                             [this](const auto&, const DistributorDashboardState& s) { distributorStates.push_back(s); });
        }
        if (franchise && !m_watchingFranchise) {
            m_watchingFranchise = true;
            QObject::connect(franchise.get(), &FranchiseController::stateChanged, recorder.get(),
                             [this](const auto&, const FranchiseState& s) { franchiseStates.push_back(s); });
        }
    }

    template <class T>
    T run(QCoro::Task<T> task) {
        return async::waitFor(std::move(task));
    }

    void waitUntil(const std::function<bool()>& done, int limitMs = 5000) { runEventsUntil(done, limitMs); }

    void settle(int ms) { runEventsFor(ms); }

    bool m_watchingDistributor = false;
    bool m_watchingFranchise = false;
    std::shared_ptr<DistributorController> distributor;
    std::shared_ptr<FranchiseController> franchise;
    std::unique_ptr<QObject> recorder;
    std::vector<DistributorDashboardState> distributorStates;
    std::vector<FranchiseState> franchiseStates;
};
