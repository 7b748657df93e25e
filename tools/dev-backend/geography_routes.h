#pragma once

class DevBackend;

// The territory lists behind every geography selector: "marketing/geography/?type=governorate",
// "marketing/regions/?governorate_id=" and "marketing/sub-regions/?region_id=", each a bare JSON array of areas
// (no envelope). The ids are the ones the seeded leads carry.
void registerGeographyRoutes(DevBackend& backend);
