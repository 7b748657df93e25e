/*
 * Makes the desktop launcher the application's UrlLauncher; the registrar plays no part in it.
 */
#include "platform/plugins/native_plugins.h"
#include "platform/plugins/url_launcher/desktop_url_launcher.h"

#include <memory>

void registerUrlLauncherPlugin(KestrelPluginRegistrarRef) {
    UrlLauncher::install(std::make_shared<DesktopUrlLauncher>());
}
