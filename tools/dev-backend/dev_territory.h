#pragma once

#include <vector>

// The territory every seeded record lives in: six governorates, three regions in each and two sub-regions in
// each region. Ids nest by digits, so a lead's ids and the geography lists always agree: region = governorate * 10
// + 1..3, sub-region = region * 10 + 1..2.
struct DevGovernorate {
    int id;
    const char* en;
    const char* ar;
    double lat;
    double lng;
};

const std::vector<DevGovernorate>& devGovernorates();

constexpr int kDevRegionsPerGovernorate = 3;
constexpr int kDevSubRegionsPerRegion = 2;
// By region index 0..2.
extern const char* const kDevRegionNames[kDevRegionsPerGovernorate];
extern const char* const kDevRegionNamesAr[kDevRegionsPerGovernorate];
