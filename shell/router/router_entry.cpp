#include "shell/router/router_entry.h"

#include "core/theme/root_content.h"
#include "shell/router/app_router.h"
#include "shell/router/app_routes.h"
#include "shell/router/router_window.h"

AppRouter& routerEntry() {
    // Lives for the run; its view is owned by the widget that embeds it.
    static AppRouter* router = new AppRouter(appRouteTable(), QStringLiteral("/splash"));
    return *router;
}

void installRouterAsRootContent() {
    installRootContent([](QWidget* parent) -> QWidget* { return new RouterWindow(&routerEntry(), parent); });
}

namespace {
[[maybe_unused]] const bool routerInstalled = (installRouterAsRootContent(), true);
}  // namespace
