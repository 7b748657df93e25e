#pragma once

class DevBackend;

// The marketing workspace's endpoints over one seeded data set shared by every account: campaigns with their
// analytics, a few hundred leads over every stage with visits, the dashboard figures, the smart route, the car
// inventory and sample requests, the audience drilldown, territory intelligence, directives, activity
// discussions and the ambassador figures; and the queued endpoints "leads/", "leads/:id/check_in/" and
// "marketing/sample-requests/", reached one by one (multipart check-ins) or through the offline queue's batch
// "mobile/sync/".
void registerMarketingRoutes(DevBackend& backend);
