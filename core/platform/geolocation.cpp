#include "core/platform/geolocation.h"

namespace {
std::shared_ptr<Geolocation>& geolocationSlot() {
    static std::shared_ptr<Geolocation> installed;
    return installed;
}
}  // namespace

std::shared_ptr<Geolocation> Geolocation::installed() { return geolocationSlot(); }

void Geolocation::install(std::shared_ptr<Geolocation> geolocation) { geolocationSlot() = std::move(geolocation); }
