/*
 * Holds the fixed tables behind the territory ids; the governorate list is built on the first call
 * and shared by reference afterwards.
 */
#include "tools/dev-backend/dev_territory.h"

const std::vector<DevGovernorate>& devGovernorates() {
    // clang-format off
    static const std::vector<DevGovernorate> governorates = {
        {1, "Sanaa", "أمانة العاصمة", 15.3694, 44.1910}, {2, "Aden", "عدن", 12.7855, 45.0187},
        {3, "Taiz", "تعز", 13.5795, 44.0209},             {4, "Hadramawt", "حضرموت", 14.5425, 49.1242},
        {5, "Ibb", "إب", 13.9667, 44.1833},               {6, "Hodeidah", "الحديدة", 14.7978, 42.9545}};
    // clang-format on
    return governorates;
}

// One region index reads both arrays, so their order has to agree.
const char* const kDevRegionNames[kDevRegionsPerGovernorate] = {"Central", "North", "South"};
const char* const kDevRegionNamesAr[kDevRegionsPerGovernorate] = {"الوسط", "الشمال", "الجنوب"};
