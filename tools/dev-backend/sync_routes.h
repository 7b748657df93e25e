#pragma once

class DevBackend;

// The offline queue's endpoints: "mobile/sync/" replays a batch of queued writes through the backend's own
// routes under the sender's session and confirms each by its id; "mobile/sync/pull/" has nothing cached to give.
void registerSyncRoutes(DevBackend& backend);
