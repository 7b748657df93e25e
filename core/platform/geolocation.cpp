#include "core/platform/geolocation.h"

namespace {
std::shared_ptr<Geolocation>& slot() {
    static std::shared_ptr<Geolocation> installed;
    return installed;
}
}  // namespace

std::shared_ptr<Geolocation> Geolocation::installed() { return slot(); }

void Geolocation::install(std::shared_ptr<Geolocation> geolocation) { slot() = std::move(geolocation); }
