#pragma once

#include "platform/plugins/native_plugins.h"

#include <array>

// The host programs register the native plug-ins in exactly this order, before the first frame.
struct NativePluginEntry {
    const char* registrationName;
    // None for a plug-in whose registrar is requested and that registers nothing.
    void (*registerWith)(KestrelPluginRegistrarRef registrar);
};

inline constexpr std::array<NativePluginEntry, 15> kNativePlugins{{
    {"deep_links", registerDeepLinksPlugin},
    {"connectivity", registerConnectivityPlugin},
    {"file_open_dialog", registerFileOpenDialogPlugin},
    {"firebase_app_check", registerFirebaseAppCheckPlugin},
    {"firebase_core", registerFirebaseCorePlugin},
    {"secure_storage", registerSecureStoragePlugin},
    {"realtime_media", registerRealtimeMediaPlugin},
    {"geolocation", registerGeolocationPlugin},
    {"local_user_verification", registerLocalUserVerificationPlugin},
    {"permissions", registerPermissionsPlugin},
    {"display_info", registerDisplayInfoPlugin},
    // The crash reporter has no destination: the registrar is requested and nothing registers.
    {"crash_reporting", nullptr},
    {"system_tray", registerSystemTrayPlugin},
    {"url_launcher", registerUrlLauncherPlugin},
    {"window_control", registerWindowControlPlugin},
}};

// Asks the engine for each plug-in's registrar in table order and hands it to the plug-in.
template <class GetRegistrar>
void registerNativePluginTable(GetRegistrar&& registrarFor) {
    for (const NativePluginEntry& entry : kNativePlugins) {
        KestrelPluginRegistrarRef registrar = registrarFor(entry.registrationName);
        if (entry.registerWith) entry.registerWith(registrar);
    }
}
