/*
 * Picks the percent ceiling for a new agent's cut from the franchise matrix, then the
 * distributor's agreement, then a constant.
 */
#include "features/distribution/state/commission_cut_cap.h"

#include "core/models/json_io.h"
#include "features/distribution/state/distributor_dashboard_state.h"
#include "features/distribution/state/franchise_state.h"

namespace {
constexpr double kDefaultCap = 40.0;
}

double commissionCutCap(const FranchiseState& franchise, const DistributorDashboardState& distributor) {
    if (franchise.matrix && franchise.matrix->kpis.is_object()) {
        const auto& kpis = franchise.matrix->kpis;
        const auto it = kpis.find("saas_commission_percent");
        // Once the key is present the agreement is not consulted: " 12.5 " is trimmed and gives
        // 12.5, while "abc" or null gives 40.0.
        if (it != kpis.end()) {
            // Null has the text form "null", which is no number.
            const std::optional<QString> text = jsonio::textOf(*it);
            if (!text) return kDefaultCap;
            return jsonio::parseReal(text->trimmed().toStdString()).value_or(kDefaultCap);
        }
    }
    if (distributor.agreement) return distributor.agreement->saasCommissionPercent;
    return kDefaultCap;
}
