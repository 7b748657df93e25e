/*
 * Tracks the first frame with two flags and a queue of waiting work. The release tells the host
 * and then runs the queue in the order it was filled; work handed in later runs directly. The
 * state is plain globals without a lock, so the calls belong on one thread.
 */
#include "core/startup/app_host.h"

#include <QCoreApplication>
#include <QTimer>

#include <vector>

namespace {
bool g_held = false;
bool g_released = false;

std::vector<std::function<void()>>& waitingForRelease() {
    static std::vector<std::function<void()>> work;
    return work;
}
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
    std::vector<std::function<void()>> work;
    // Emptied before running: g_released is already true, so work added by a callback runs at once
    // and cannot disturb this loop.
    work.swap(waitingForRelease());
    for (const auto& run : work) run();
}

void afterFirstFrameReleased(std::function<void()> work) {
    if (!work) return;
    if (g_released) {
        work();
        return;
    }
    waitingForRelease().push_back(std::move(work));
}

void afterFirstFrameOut(std::function<void()> work) {
    if (!work) return;
    afterFirstFrameReleased([work = std::move(work)]() mutable {
        QTimer::singleShot(0, QCoreApplication::instance(), std::move(work));
    });
}

bool isFirstFrameReleased() { return g_released; }

bool isFirstFrameHeld() { return g_held; }

void resetFirstFrameForTesting() {
    g_held = false;
    g_released = false;
    waitingForRelease().clear();
}
