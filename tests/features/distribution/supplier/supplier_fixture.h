#pragma once

// The supplier controllers against a fresh fake REST service: the distribution fixture's client and service,
// and the states each controller publishes.

#include "features/distribution/state/supplier_entries.h"
#include "tests/features/distribution/distribution_fixture.h"

#include <vector>

class SupplierTest : public DistributionTest {
protected:
    void TearDown() override {
        procurement.reset();
        team.reset();
        workspace.reset();
        DistributionTest::TearDown();
    }

    // A workspace of its own, not the app-wide one, so no case sees another's figures.
    void useWorkspace() {
        workspace = std::make_shared<SupplierWorkspaceController>(client);
        QObject::connect(workspace.get(), &SupplierWorkspaceController::stateChanged, workspace.get(),
                         [this](const auto&, const SupplierWorkspaceState& s) { workspaceStates.push_back(s); });
    }

    // The entry starts a load at once: let it end before the case goes on.
    void useProcurement() {
        procurement = procurementEntry();
        QObject::connect(procurement.get(), &ProcurementController::stateChanged, procurement.get(),
                         [this](const auto&, const ProcurementState& s) { procurementStates.push_back(s); });
        waitUntil([this] { return !procurement->state().isLoading; });
        procurementStates.clear();
    }

    void useTeam() {
        team = supplierTeamEntry();
        QObject::connect(team.get(), &SupplierTeamController::stateChanged, team.get(),
                         [this](const auto&, const SupplierTeamState& s) { teamStates.push_back(s); });
        waitUntil([this] { return !team->state().isLoading; });
        teamStates.clear();
    }

    std::shared_ptr<SupplierWorkspaceController> workspace;
    std::shared_ptr<ProcurementController> procurement;
    std::shared_ptr<SupplierTeamController> team;
    std::vector<SupplierWorkspaceState> workspaceStates;
    std::vector<ProcurementState> procurementStates;
    std::vector<SupplierTeamState> teamStates;
};

inline Json purchaseOrdersReply(Json orders) {
    return {{"status", "success"}, {"data", {{"pending_purchase_orders", std::move(orders)}}}};
}

inline Json teamReply(Json reps) { return {{"status", "success"}, {"data", std::move(reps)}}; }
