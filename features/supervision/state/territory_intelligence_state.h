#pragma once

#include "features/marketing/data/territory_intelligence.h"

#include <QString>

#include <optional>

// What the territory screen shows: the last good snapshot survives a failed reload.
struct TerritoryIntelligenceState {
    bool isLoading = false;
    std::optional<TerritoryIntelligence> intelligence;
    std::optional<QString> errorMessage;

    // isLoading has no default; a value not given keeps the current one; clearError drops errorMessage even
    // when one is given.
    TerritoryIntelligenceState copyWith(bool isLoading, std::optional<TerritoryIntelligence> intelligence = {},
                                        std::optional<QString> errorMessage = {}, bool clearError = false) const;

    bool operator==(const TerritoryIntelligenceState&) const = default;
};
