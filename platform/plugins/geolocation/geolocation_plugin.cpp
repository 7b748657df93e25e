#include "platform/plugins/geolocation/qt_geolocation.h"
#include "platform/plugins/native_plugins.h"

#include <memory>

void registerGeolocationPlugin(KestrelPluginRegistrarRef) { Geolocation::install(std::make_shared<QtGeolocation>()); }
