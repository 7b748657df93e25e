/*
 * Climbs from the widget to its nearest RouterView, then checks whether that router's current page
 * is the widget or one of its ancestors.
 */
#include "shell/router/top_page.h"

#include "shell/router/app_router.h"

bool isOnTopPage(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const auto* view = qobject_cast<const RouterView*>(w);
        if (!view) continue;
        const AppRouter* router = view->router();
        if (!router) return true;
        const QWidget* top = router->currentPage();
        return top && (top == widget || top->isAncestorOf(widget));
    }
    return true;
}
