/*
 * Gathers the route functions of all areas and calls them in turn on one backend. Seven areas are
 * included unconditionally, so the build fails without their headers; the other five are looked up
 * with __has_include and take part only when found.
 */
#include "tools/dev-backend/route_registry.h"

#include "tools/dev-backend/auth_routes.h"
#include "tools/dev-backend/dev_backend.h"
#include "tools/dev-backend/geography_routes.h"
#include "tools/dev-backend/outreach_routes.h"
#include "tools/dev-backend/sync_routes.h"

// One line per area. An area whose routes are still being written joins as soon as its header exists.
#if __has_include("tools/dev-backend/shell_routes.h")
#include "tools/dev-backend/shell_routes.h"
// Carries the result of the header check down to the function below, so that the call is compiled
// only where its declaration was included. Each optional area needs the include, the macro and the
// guarded call to agree.
#define TRELLON_DEV_SHELL_ROUTES 1
#endif
#if __has_include("tools/dev-backend/marketing_routes.h")
#include "tools/dev-backend/marketing_routes.h"
#define TRELLON_DEV_MARKETING_ROUTES 1
#endif
#if __has_include("tools/dev-backend/supervision_routes.h")
#include "tools/dev-backend/supervision_routes.h"
#define TRELLON_DEV_SUPERVISION_ROUTES 1
#endif
#include "tools/dev-backend/supplier_routes.h"
#include "tools/dev-backend/territory_routes.h"
#include "tools/dev-backend/turnkey_routes.h"
#if __has_include("tools/dev-backend/distribution_routes.h")
#include "tools/dev-backend/distribution_routes.h"
#define TRELLON_DEV_DISTRIBUTION_ROUTES 1
#endif
#if __has_include("tools/dev-backend/partners_routes.h")
#include "tools/dev-backend/partners_routes.h"
#define TRELLON_DEV_PARTNERS_ROUTES 1
#endif

// Which areas get registered is settled at compile time. An optional header that is present also
// needs its source file in the build, or the call fails to link.
void registerDevBackendRoutes(DevBackend& backend) {
    registerAuthRoutes(backend);
    registerGeographyRoutes(backend);
    registerSyncRoutes(backend);
#ifdef TRELLON_DEV_SHELL_ROUTES
    registerShellRoutes(backend);
#endif
#ifdef TRELLON_DEV_MARKETING_ROUTES
    registerMarketingRoutes(backend);
#endif
#ifdef TRELLON_DEV_SUPERVISION_ROUTES
    registerSupervisionRoutes(backend);
#endif
    registerTerritoryRoutes(backend);
    registerSupplierRoutes(backend);
    registerTurnkeyRoutes(backend);
    registerOutreachRoutes(backend);
#ifdef TRELLON_DEV_DISTRIBUTION_ROUTES
    registerDistributionRoutes(backend);
#endif
#ifdef TRELLON_DEV_PARTNERS_ROUTES
    registerPartnersRoutes(backend);
#endif
}
