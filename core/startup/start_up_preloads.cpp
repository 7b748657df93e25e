#include "core/startup/start_up_preloads.h"

#include <vector>

namespace {
std::vector<std::function<void()>>& preloads() {
    static std::vector<std::function<void()>> registered;
    return registered;
}
}  // namespace

bool addStartUpPreload(std::function<void()> start) {
    if (!start) return false;
    preloads().push_back(std::move(start));
    return true;
}

void startStartUpPreloads() {
    for (const auto& start : preloads()) start();
}
