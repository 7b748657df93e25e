#pragma once

#include "shell/ui/geography/geo_area.h"

#include <map>
#include <vector>

// What the app knows of the territory; replaced whole on every change.
struct GeographyState {
    bool isLoading = false;
    std::vector<GeoArea> governorates;
    std::map<int, std::vector<GeoArea>> regionsByGovernorate;
    std::map<int, std::vector<GeoArea>> subRegionsByRegion;

    bool operator==(const GeographyState&) const = default;
};
