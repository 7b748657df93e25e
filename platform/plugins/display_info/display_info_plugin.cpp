#include "platform/plugins/native_plugins.h"

// Registered for the host's table; it has no effect: the application reads its screens through Qt.
void registerDisplayInfoPlugin(KestrelPluginRegistrarRef) {}
