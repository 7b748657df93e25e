#pragma once

class DevBackend;

// The supervisor's team feed over the marketing routes' seeded visits: "marketing/team/activities/" (20 a page,
// the team's headline numbers, a free-text search and the "pending" filter) and the coaching of one visit,
// which is stored on the visit itself.
void registerSupervisionRoutes(DevBackend& backend);
