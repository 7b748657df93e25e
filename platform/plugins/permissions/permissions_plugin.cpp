#include "platform/plugins/native_plugins.h"

// Registered for the host's table; it has no effect: the desktop asks for no run-time permissions.
void registerPermissionsPlugin(KestrelPluginRegistrarRef) {}
