/*
 * Passes the static functions on to one process-wide slot, which holds a ready service or the
 * function that makes it.
 */
#include "core/platform/geolocation.h"

#include "core/platform/installed_service.h"

namespace {
InstalledService<Geolocation>& geolocationSlot() {
    static InstalledService<Geolocation> installed;
    return installed;
}
}  // namespace

// May run the maker given to installLater, on the calling thread.
std::shared_ptr<Geolocation> Geolocation::installed() { return geolocationSlot().get(); }

void Geolocation::install(std::shared_ptr<Geolocation> geolocation) { geolocationSlot().install(std::move(geolocation)); }

void Geolocation::installLater(std::function<std::shared_ptr<Geolocation>()> make) {
    geolocationSlot().installLater(std::move(make));
}
