#pragma once

class DevBackend;

// The supervisor's territory tools: the location lists of the geography selector (governorates, their regions
// and sub-regions) and the command matrix's drilldowns by specialty, governorate and field agent, over the same
// seeded leads as the marketing workspace (ids 1001 to 1320).
void registerTerritoryRoutes(DevBackend& backend);
