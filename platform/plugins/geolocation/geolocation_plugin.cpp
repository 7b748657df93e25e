#include "core/platform/geolocation.h"
#include "core/platform/service_library.h"
#include "platform/plugins/native_plugins.h"

void registerGeolocationPlugin(KestrelPluginRegistrarRef) {
    // Made on the first question: Qt Positioning loads with it.
    Geolocation::installLater([]() -> std::shared_ptr<Geolocation> {
        const ServiceLibrary* services = serviceLibrary();
        return services ? services->geolocation() : nullptr;
    });
}
