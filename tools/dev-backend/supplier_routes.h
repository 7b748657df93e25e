#pragma once

class DevBackend;

// The supplier's command centre and purchase orders, the B2B catalog with its orders, and the field team of
// every partner account, seeded per account and changed by the writes.
void registerSupplierRoutes(DevBackend& backend);
