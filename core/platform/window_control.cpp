#include "core/platform/window_control.h"

namespace {
std::shared_ptr<WindowControl>& slot() {
    static std::shared_ptr<WindowControl> installed;
    return installed;
}
}  // namespace

std::shared_ptr<WindowControl> WindowControl::installed() { return slot(); }

void WindowControl::install(std::shared_ptr<WindowControl> control) { slot() = std::move(control); }
