#pragma once

class DevBackend;

// The partner facilities' marketing dashboards: each partner account reads its own facility's figures.
void registerPartnersRoutes(DevBackend& backend);
