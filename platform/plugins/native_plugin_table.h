#pragma once

#include "platform/plugins/native_plugins.h"

#include <array>

// The host programs register the native plug-ins in exactly this order, before the first frame. A row names the
// plug-in's registration name and where its registration function lies: in a plug-in library, in the program
// itself, or nowhere (the registrar is requested and nothing registers). One list serves both hosts: the Windows
// runner links its plug-in libraries and takes the functions as they are; the Linux host opens its plug-in library
// only once the application library is in, and looks the functions up by name.
#define TRELLON_NATIVE_PLUGIN_ROWS(IN_LIBRARY, IN_PROGRAM, NOTHING)  \
    IN_LIBRARY("deep_links", registerDeepLinksPlugin)                \
    IN_LIBRARY("connectivity", registerConnectivityPlugin)           \
    IN_LIBRARY("file_open_dialog", registerFileOpenDialogPlugin)     \
    IN_PROGRAM("firebase_app_check", registerFirebaseAppCheckPlugin) \
    IN_PROGRAM("firebase_core", registerFirebaseCorePlugin)          \
    IN_LIBRARY("secure_storage", registerSecureStoragePlugin)        \
    IN_LIBRARY("realtime_media", registerRealtimeMediaPlugin)        \
    IN_LIBRARY("geolocation", registerGeolocationPlugin)             \
    IN_LIBRARY("local_user_verification", registerLocalUserVerificationPlugin) \
    IN_LIBRARY("permissions", registerPermissionsPlugin)             \
    IN_LIBRARY("display_info", registerDisplayInfoPlugin)            \
    /* The crash reporter has no destination. */                     \
    NOTHING("crash_reporting")                                       \
    IN_LIBRARY("system_tray", registerSystemTrayPlugin)              \
    IN_LIBRARY("url_launcher", registerUrlLauncherPlugin)            \
    IN_LIBRARY("window_control", registerWindowControlPlugin)

using NativePluginRegistration = void (*)(KestrelPluginRegistrarRef registrar);

struct NativePluginEntry {
    const char* registrationName;
    // The registration function's name in the plug-in library; none for a row of the program or without one.
    const char* libraryFunction;
    // The program's own registration function; none for a row of the plug-in library or without one.
    NativePluginRegistration programFunction;
};

#define TRELLON_NATIVE_PLUGIN_BY_NAME(name, function) NativePluginEntry{name, #function, nullptr},
#define TRELLON_NATIVE_PLUGIN_OF_PROGRAM(name, function) NativePluginEntry{name, nullptr, &function},
#define TRELLON_NATIVE_PLUGIN_NOTHING(name) NativePluginEntry{name, nullptr, nullptr},
inline constexpr std::array kNativePlugins{TRELLON_NATIVE_PLUGIN_ROWS(
    TRELLON_NATIVE_PLUGIN_BY_NAME, TRELLON_NATIVE_PLUGIN_OF_PROGRAM, TRELLON_NATIVE_PLUGIN_NOTHING)};
#undef TRELLON_NATIVE_PLUGIN_BY_NAME
#undef TRELLON_NATIVE_PLUGIN_OF_PROGRAM
#undef TRELLON_NATIVE_PLUGIN_NOTHING

// Asks the engine for each plug-in's registrar in table order and hands it to the plug-in; the plug-in library's
// functions come from `functionNamed`. False, with nothing registered, when one of them is missing.
template <class GetRegistrar, class FunctionNamed>
bool registerNativePluginsByName(GetRegistrar&& registrarFor, FunctionNamed&& functionNamed) {
    std::array<NativePluginRegistration, kNativePlugins.size()> functions{};
    for (size_t i = 0; i < kNativePlugins.size(); ++i) {
        const NativePluginEntry& entry = kNativePlugins[i];
        functions[i] = entry.libraryFunction ? functionNamed(entry.libraryFunction) : entry.programFunction;
        if (entry.libraryFunction && !functions[i]) return false;
    }
    for (size_t i = 0; i < kNativePlugins.size(); ++i) {
        KestrelPluginRegistrarRef registrar = registrarFor(kNativePlugins[i].registrationName);
        if (functions[i]) functions[i](registrar);
    }
    return true;
}

// The same for a program that links its plug-in libraries: every function is at hand. A template, so that only a
// program that calls it needs the plug-in libraries' functions.
template <class GetRegistrar>
void registerNativePluginTable(GetRegistrar&& registrarFor) {
#define TRELLON_NATIVE_PLUGIN_LINKED(name, function) {name, &function},
#define TRELLON_NATIVE_PLUGIN_NOTHING(name) {name, nullptr},
    struct Linked {
        const char* registrationName;
        NativePluginRegistration function;
    };
    static constexpr Linked linked[] = {TRELLON_NATIVE_PLUGIN_ROWS(
        TRELLON_NATIVE_PLUGIN_LINKED, TRELLON_NATIVE_PLUGIN_LINKED, TRELLON_NATIVE_PLUGIN_NOTHING)};
#undef TRELLON_NATIVE_PLUGIN_LINKED
#undef TRELLON_NATIVE_PLUGIN_NOTHING
    for (const Linked& row : linked) {
        KestrelPluginRegistrarRef registrar = registrarFor(row.registrationName);
        if (row.function) row.function(registrar);
    }
}
