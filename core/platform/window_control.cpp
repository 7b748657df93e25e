/*
 * Keeps the process's shared window control in a function-local slot; installed() gives null until
 * install has been called.
 */
#include "core/platform/window_control.h"

namespace {
std::shared_ptr<WindowControl>& windowControlSlot() {
    static std::shared_ptr<WindowControl> installed;
    return installed;
}
}  // namespace

std::shared_ptr<WindowControl> WindowControl::installed() { return windowControlSlot(); }

void WindowControl::install(std::shared_ptr<WindowControl> control) { windowControlSlot() = std::move(control); }
