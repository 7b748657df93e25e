#pragma once

#include <QString>

#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

class DevBackend;

// The marketing workspace's endpoints over one seeded data set shared by every account: campaigns with their
// analytics, a few hundred leads over every stage with visits, the dashboard figures, the smart route, the car
// inventory and sample requests, the audience drilldown, territory intelligence, directives, activity
// discussions and the ambassador figures; and the queued endpoints "leads/", "leads/:id/check_in/" and
// "marketing/sample-requests/", reached one by one (multipart check-ins) or through the offline queue's batch
// "mobile/sync/".
void registerMarketingRoutes(DevBackend& backend);

// Puts a lead made by another area (a platform user turned into a target) at the top of the shared pipeline, the
// given fields over the seeded defaults; answers its id, or "" before the marketing routes are registered.
QString addDevPipelineLead(const DevBackend& backend, const nlohmann::ordered_json& fields);

// A logged visit of the shared pipeline with the lead it belongs to.
std::optional<std::pair<nlohmann::ordered_json, nlohmann::ordered_json>> findDevVisit(const DevBackend& backend, qint64 visitId);
