/*
 * Marks pages with a dynamic property and looks for that mark up the parent chain, starting from
 * the widget an overlay is anchored to.
 */
#include "features/marketing/ui/workspace_texts.h"

#include "shell/router/app_router.h"
#include "shell/ui/window_overlay.h"

#include <QVariant>
#include <QWidget>

namespace {
// A widget without this property yields an invalid QVariant, which reads as false, so unmarked
// pages need no setup.
constexpr char kProperty[] = "showsWorkspaceTexts";

bool marked(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->property(kProperty).toBool()) return true;
    }
    return false;
}

bool insideRouterView(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const RouterView*>(w)) return true;
    }
    return false;
}
}  // namespace

void markShowsWorkspaceTexts(QWidget* page) { page->setProperty(kProperty, true); }

bool pageBeneathShowsWorkspaceTexts(const QWidget* widget) {
    const WindowOverlay* overlay = WindowOverlay::of(widget);
    const QWidget* anchor = overlay ? overlay->anchor() : nullptr;
    if (!anchor) return false;
    // Opened from the frame around a page (its app bar, the quick actions): the page on top is beneath it.
    if (insideRouterView(anchor)) {
        // With no current page the search falls through to the anchor's own parents.
        if (const QWidget* top = AppRouter::of(anchor)->currentPage()) return marked(top);
    }
    return marked(anchor);
}
