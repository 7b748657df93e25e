/*
 * Gathers the Qt and rlottie implementations of the platform services into one constant table of
 * function pointers. The linked accessor and the C entry point hand out that same table, so both
 * kinds of caller reach the same functions.
 */
#include "platform/services/service_table.h"

#include "core/offline/server_reachability.h"
#include "platform/services/picture_fetch.h"
#include "platform/services/qt_connectivity_monitor.h"
#include "platform/services/qt_geolocation.h"
#include "platform/services/qt_http_exchange.h"
#include "platform/services/rlottie_animation.h"
#include "platform/services/server_probe.h"

namespace {

std::unique_ptr<HttpExchange> makeHttpExchange(const TransportOptions& options) {
    return std::make_unique<QtHttpExchange>(options);
}

// The probe runs with its default limit of 4 seconds. It takes a copy of origin, so the host can
// still be read here in whatever order the arguments are evaluated.
std::shared_ptr<ConnectivityMonitor> makeServerConnectivity(QUrl origin) {
    return std::make_shared<ServerReachability>(std::make_shared<QtConnectivityMonitor>(), serverProbe(origin),
                                                isLoopbackHost(origin.host()));
}

std::shared_ptr<Geolocation> makeGeolocation() { return std::make_shared<QtGeolocation>(); }

const ServiceLibrary kServices{
    .httpExchange = &makeHttpExchange,
    .fetchPicture = &fetchPicture,
    .serverConnectivity = &makeServerConnectivity,
    .geolocation = &makeGeolocation,
    .loadAnimation = &loadLottieAnimation,
};

}  // namespace

const ServiceLibrary& linkedServiceLibrary() { return kServices; }

// The library's entry (kServiceLibraryEntry), for the bundle's app.so.
extern "C" __attribute__((visibility("default"))) const ServiceLibrary* trellonServiceLibrary() { return &kServices; }
