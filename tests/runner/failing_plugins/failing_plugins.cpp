// A stand-in plug-in library for a host that runs the real application library: every registration does
// nothing, except that one of them installs a root content that cannot be built, so the application's first view
// fails while it is being built.
#include "core/theme/root_content.h"
#include "platform/plugins/native_plugins.h"

#include <stdexcept>

void registerDeepLinksPlugin(KestrelPluginRegistrarRef) {}
void registerConnectivityPlugin(KestrelPluginRegistrarRef) {}
void registerFileOpenDialogPlugin(KestrelPluginRegistrarRef) {}
void registerSecureStoragePlugin(KestrelPluginRegistrarRef) {}
void registerRealtimeMediaPlugin(KestrelPluginRegistrarRef) {}
void registerGeolocationPlugin(KestrelPluginRegistrarRef) {}
void registerLocalUserVerificationPlugin(KestrelPluginRegistrarRef) {}
void registerPermissionsPlugin(KestrelPluginRegistrarRef) {}
void registerDisplayInfoPlugin(KestrelPluginRegistrarRef) {}
void registerSystemTrayPlugin(KestrelPluginRegistrarRef) {}
void registerUrlLauncherPlugin(KestrelPluginRegistrarRef) {}

// The plug-ins register after the application library's own set-up and before its entry, so this replaces the
// router that the library installed as its root content.
void registerWindowControlPlugin(KestrelPluginRegistrarRef) {
    installRootContent([](QWidget*) -> QWidget* { throw std::runtime_error("the root content cannot be built"); });
}
