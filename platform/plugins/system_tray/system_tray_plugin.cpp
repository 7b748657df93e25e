#include "platform/plugins/native_plugins.h"

// Registered for the host's table; it has no effect: the application keeps no tray icon.
void registerSystemTrayPlugin(KestrelPluginRegistrarRef) {}
