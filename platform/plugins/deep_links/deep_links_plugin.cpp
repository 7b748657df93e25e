#include "platform/plugins/native_plugins.h"

// Registered for the host's table; it has no effect: deep links arrive through the router's own start arguments on the
// desktop.
void registerDeepLinksPlugin(KestrelPluginRegistrarRef) {}
