/*
 * Looks up the widget for a registrar's view by its native window id, null if absent.
 */
#include "platform/plugins/registrar_window.h"

QPointer<QWidget> viewWidgetOf(KestrelPluginRegistrarRef registrar) {
    KestrelViewRef view = registrar ? kestrelPluginRegistrarGetView(registrar) : nullptr;
    if (!view) return nullptr;
    return QWidget::find(static_cast<WId>(kestrelViewGetWindow(view)));
}
