#pragma once

#include "features/distribution/data/distributor_dashboard_data.h"
#include "features/distribution/data/franchise_agent_node.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The distributor's dashboard as every screen sees it; the controller replaces it whole through copyWith.
struct DistributorDashboardState {
    bool isLoading = false;
    bool isSubmitting = false;
    std::optional<DistributorAgreement> agreement;
    QList<OnboardedFacility> clinics;
    QList<NetworkPartner> myPartners;
    QList<NetworkPartner> suppliers;
    QList<NetworkPartner> pharmacies;
    QList<NetworkPartner> labs;
    QList<NetworkPartner> rads;
    QList<SubDistributor> subDistributors;
    QList<PayoutRecord> payoutsLedger;
    // The downline as the dashboard load last read it (screens show the franchise state's tree).
    std::shared_ptr<const FranchiseAgentNode> tree;
    double saasComm = 0.0;
    double posComm = 0.0;
    double supComm = 0.0;
    double grossCommission = 0.0;
    double pendingPayoutTotal = 0.0;
    double availableBalance = 0.0;
    std::optional<QString> error;
    std::optional<QString> successMessage;

    // A value left unset keeps the current one; the flags drop their text even when one is given beside them.
    struct Changes {
        std::optional<bool> isLoading;
        std::optional<bool> isSubmitting;
        // The whole dashboard data at once, as a load reads it.
        std::optional<DistributorDashboardData> data;
        std::shared_ptr<const FranchiseAgentNode> tree;
        std::optional<QString> error;
        std::optional<QString> successMessage;
        bool clearError = false;
        bool clearSuccess = false;
    };

    DistributorDashboardState copyWith(Changes changes) const;
};
