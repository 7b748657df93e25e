#include "core/startup/app_host.h"

namespace {
bool g_held = false;
bool g_released = false;
}  // namespace

AppHostHooks& appHostHooks() {
    static AppHostHooks hooks;
    return hooks;
}

void holdFirstFrame() { g_held = true; }

void releaseFirstFrame() {
    if (g_released) return;
    g_released = true;
    g_held = false;
    if (appHostHooks().firstFrameReleased) appHostHooks().firstFrameReleased();
}

bool isFirstFrameReleased() { return g_released; }

void resetFirstFrameForTesting() {
    g_held = false;
    g_released = false;
}
