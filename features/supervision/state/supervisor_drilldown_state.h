#pragma once

#include "features/supervision/data/agent_portfolio.h"
#include "features/supervision/data/doctor_portfolio_row.h"
#include "features/supervision/data/tenant_facility_row.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The value sent as "dimension" with a drilldown request.
namespace DrilldownDimension {
inline const QString specialty = QStringLiteral("specialty");
inline const QString geography = QStringLiteral("geography");
inline const QString agent = QStringLiteral("agent");
}  // namespace DrilldownDimension

// What a copy of SupervisorDrilldownState changes; fields not given keep their value.
struct SupervisorDrilldownChanges {
    std::optional<QString> dimension;
    std::optional<QString> key;
    std::shared_ptr<const std::vector<DoctorPortfolioRow>> doctors;
    std::shared_ptr<const std::vector<TenantFacilityRow>> facilities;
    std::optional<AgentPortfolio> agentPortfolio;
    std::optional<QString> errorMessage;
    bool clearError = false;
    // The portfolio has no "given as absent": an agent load that starts or fails drops it explicitly.
    bool clearAgentPortfolio = false;
};

// The one state of the three drilldown sheets. dimension and key name the latest load, so a sheet can tell
// whether what it sees belongs to it.
struct SupervisorDrilldownState {
    bool isLoading = false;
    QString dimension;
    QString key;
    // Rows are shared by every state copied from one result.
    std::shared_ptr<const std::vector<DoctorPortfolioRow>> doctors = emptyDoctors();
    std::shared_ptr<const std::vector<TenantFacilityRow>> facilities = emptyFacilities();
    std::optional<AgentPortfolio> agentPortfolio;
    std::optional<QString> errorMessage;

    using Changes = SupervisorDrilldownChanges;
    // isLoading has no default; a field not given keeps its value.
    SupervisorDrilldownState copyWith(bool isLoading, Changes changes = {}) const;

    static std::shared_ptr<const std::vector<DoctorPortfolioRow>> emptyDoctors();
    static std::shared_ptr<const std::vector<TenantFacilityRow>> emptyFacilities();
};
