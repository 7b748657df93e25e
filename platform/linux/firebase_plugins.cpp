#include "platform/plugins/native_plugins.h"

// The push platform's kit belongs to the host program; the application never initialises a push app, so its two
// plug-ins register nothing.
void registerFirebaseAppCheckPlugin(KestrelPluginRegistrarRef) {}
void registerFirebaseCorePlugin(KestrelPluginRegistrarRef) {}
