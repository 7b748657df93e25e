/* Registration functions of the native plug-ins. Each takes the registrar that the engine hands out under the
 * plug-in's registration name. */
#ifndef TRELLON_NATIVE_PLUGINS_H_
#define TRELLON_NATIVE_PLUGINS_H_

#include "platform/engine/kestrel_engine.h"

#if defined(_WIN32)
#if defined(TRELLON_PLUGIN_BUILD)
#define TRELLON_PLUGIN_API __declspec(dllexport)
#else
#define TRELLON_PLUGIN_API
#endif
#else
#define TRELLON_PLUGIN_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

TRELLON_PLUGIN_API void registerDeepLinksPlugin(KestrelPluginRegistrarRef registrar);
TRELLON_PLUGIN_API void registerConnectivityPlugin(KestrelPluginRegistrarRef registrar);
TRELLON_PLUGIN_API void registerFileOpenDialogPlugin(KestrelPluginRegistrarRef registrar);
TRELLON_PLUGIN_API void registerSecureStoragePlugin(KestrelPluginRegistrarRef registrar);
TRELLON_PLUGIN_API void registerRealtimeMediaPlugin(KestrelPluginRegistrarRef registrar);
TRELLON_PLUGIN_API void registerGeolocationPlugin(KestrelPluginRegistrarRef registrar);
TRELLON_PLUGIN_API void registerLocalUserVerificationPlugin(KestrelPluginRegistrarRef registrar);
TRELLON_PLUGIN_API void registerPermissionsPlugin(KestrelPluginRegistrarRef registrar);
TRELLON_PLUGIN_API void registerDisplayInfoPlugin(KestrelPluginRegistrarRef registrar);
TRELLON_PLUGIN_API void registerSystemTrayPlugin(KestrelPluginRegistrarRef registrar);
TRELLON_PLUGIN_API void registerUrlLauncherPlugin(KestrelPluginRegistrarRef registrar);
TRELLON_PLUGIN_API void registerWindowControlPlugin(KestrelPluginRegistrarRef registrar);

/* The push platform's kit is compiled into the host program itself, so each host defines these two. */
void registerFirebaseAppCheckPlugin(KestrelPluginRegistrarRef registrar);
void registerFirebaseCorePlugin(KestrelPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif

#endif /* TRELLON_NATIVE_PLUGINS_H_ */
