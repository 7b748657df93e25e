/*
 * Turns a server's media path into a loadable address, by default with the origin from
 * AppSettings.
 */
#include "shell/home/media_url.h"

#include "core/settings/app_settings.h"

std::optional<QString> resolveMediaUrl(const std::optional<QString>& path) {
    return resolveMediaUrl(path, AppSettings::instance().serverOrigin());
}

std::optional<QString> resolveMediaUrl(const std::optional<QString>& path, QString serverOrigin) {
    if (!path || path->isEmpty()) return std::nullopt;
    if (path->startsWith(QLatin1String("http"))) return *path;
    while (serverOrigin.endsWith(QLatin1Char('/'))) serverOrigin.chop(1);
    // No slash is added, so the path must bring its own.
    return serverOrigin + *path;
}
