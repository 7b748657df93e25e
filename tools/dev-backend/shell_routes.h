#pragma once

class DevBackend;

// The notifications of every account: "marketing/notifications/" (paged, by category), the unread count, and
// marking one or all read.
void registerShellRoutes(DevBackend& backend);
