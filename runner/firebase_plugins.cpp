#include "platform/plugins/native_plugins.h"

// The push platform's kit is compiled into the program; the application never initialises a push app, so its
// two plug-ins register nothing with the engine.
void registerFirebaseAppCheckPlugin(KestrelPluginRegistrarRef) {}
void registerFirebaseCorePlugin(KestrelPluginRegistrarRef) {}
