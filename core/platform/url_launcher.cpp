/*
 * Keeps the process's one launcher in a function-local slot, null until install fills it, and
 * decides from a link's validity and scheme whether it may be launched.
 */
#include "core/platform/url_launcher.h"

namespace {
std::shared_ptr<UrlLauncher>& urlLauncherSlot() {
    static std::shared_ptr<UrlLauncher> installed;
    return installed;
}
}  // namespace

std::shared_ptr<UrlLauncher> UrlLauncher::installed() { return urlLauncherSlot(); }

void UrlLauncher::install(std::shared_ptr<UrlLauncher> launcher) { urlLauncherSlot() = std::move(launcher); }

bool isLaunchableUrl(const QUrl& url) {
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    // A relative link can be valid yet has no scheme, so it is refused.
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("tel") ||
           scheme == QLatin1String("mailto");
}
