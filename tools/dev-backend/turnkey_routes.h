#pragma once

class DevBackend;

// The tenant workspaces a partner has deployed, their proxy dashboards, and the deployment, ward, department
// and hiring endpoints that change them.
void registerTurnkeyRoutes(DevBackend& backend);
