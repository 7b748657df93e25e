#pragma once

class DevBackend;

// The distributor's dashboard, switches and payout claims, and the franchise downline with its hiring and
// management, over one seeded distributor network.
void registerDistributionRoutes(DevBackend& backend);
