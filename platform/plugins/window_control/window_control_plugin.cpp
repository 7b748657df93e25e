/*
 * Installs window control that looks up the view's top-level window on each call, so later
 * reparenting counts and a destroyed view gives none.
 */
#include "platform/plugins/native_plugins.h"
#include "platform/plugins/registrar_window.h"
#include "platform/plugins/window_control/qt_window_control.h"

#include <memory>

void registerWindowControlPlugin(KestrelPluginRegistrarRef registrar) {
    QPointer<QWidget> view = viewWidgetOf(registrar);
    WindowControl::install(
        std::make_shared<QtWindowControl>([view]() -> QWidget* { return view ? view->window() : nullptr; }));
}
