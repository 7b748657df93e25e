// A stand-in plug-in library: its registration function only records that it ran, under the registrar's name.
#include "platform/plugins/native_plugins.h"
#include "tests/runner/windows/standin_engine.h"

#include <string>

extern "C" TRELLON_PLUGIN_API void STANDIN_REGISTER_FUNCTION(KestrelPluginRegistrarRef registrar) {
    kestrelStandinRecord((std::string("plugin ") + kestrelPluginRegistrarGetName(registrar)).c_str());
}
