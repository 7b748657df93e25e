/*
 * Reduces a link to a bare path and looks that path up in an ordered list of text rules. The
 * one-argument map fetches the server origin and hands over to the two-argument map, which filters
 * out placeholder links and catches exceptions around mapLink. mapLink builds a full address,
 * takes its path, drops a language segment and returns the route of the first rule that fits.
 * Query and fragment play no part in the choice.
 */
#include "shell/router/route_mapper.h"

#include "core/logging/logging.h"
#include "core/settings/app_settings.h"

#include <QUrl>

#include <exception>

namespace {

// With exact set, the whole path must equal text; otherwise text may occur anywhere in the path.
// Longer texts therefore have to stand before their own beginnings, "/marketing/campaigns/create"
// before "/marketing/campaigns", and the bare "marketing" comes last because it also occurs in the
// longer marketing paths.
struct MapRule {
    bool exact;
    const char* text;
    const char* route;
};

// Tested in order; the first that holds gives the route.
constexpr MapRule kRules[] = {
    {false, "/partner/pharmacy", "/partner/pharmacy"},
    {false, "dashboards/pharmacy", "/partner/pharmacy"},
    {false, "/partner/laboratory", "/partner/laboratory"},
    {false, "dashboards/laboratory", "/partner/laboratory"},
    {false, "/partner/radiology", "/partner/radiology"},
    {false, "dashboards/radiology", "/partner/radiology"},
    {false, "/partner/hospital", "/partner/hospital"},
    {false, "dashboards/hospital", "/partner/hospital"},
    {false, "/partner/doctor", "/partner/doctor"},
    {false, "dashboards/doctor", "/partner/doctor"},
    {false, "/partner/aggregator", "/partner/aggregator"},
    {false, "dashboards/aggregator", "/partner/aggregator"},
    {false, "/marketing/users/follow-up", "/marketing/users/follow-up"},
    {false, "users/follow-up", "/marketing/users/follow-up"},
    {false, "/marketing/dashboard", "/marketing/dashboard"},
    {true, "/marketing", "/marketing/dashboard"},
    {false, "/marketing/pipeline", "/marketing/pipeline"},
    {false, "/marketing/leads", "/marketing/pipeline"},
    {false, "/marketing/routing", "/marketing/routing"},
    {false, "/marketing/inventory", "/marketing/inventory"},
    {false, "/marketing/performance", "/marketing/performance"},
    {false, "/marketing/campaigns/create", "/marketing/campaigns/create"},
    {false, "/marketing/campaigns", "/marketing/campaigns"},
    {false, "/marketing/import-wizard", "/marketing/import-wizard"},
    {false, "/supplier/dashboard", "/supplier/dashboard"},
    {false, "/supplier/procurement", "/supplier/procurement"},
    {false, "/supplier/team", "/supplier/team"},
    {false, "/b2b/catalog", "/b2b/catalog"},
    {false, "/distributor/dashboard", "/distributor/dashboard"},
    {false, "/supervisor/matrix", "/supervisor/matrix"},
    {false, "/supervisor/team-activities", "/supervisor/team-activities"},
    {false, "/supervisor/intelligence", "/supervisor/intelligence"},
    {false, "/b2b/network", "/b2b/network"},
    {false, "/profile/edit", "/profile/edit"},
    {false, "/notifications", "/notifications"},
    {false, "marketing", "/marketing/dashboard"},
};

// Drops one leading "/ar" or "/en" segment (case-sensitive), leaving the rest of the path.
QString withoutLanguageSegment(const QString& path) {
    for (const char* lang : {"/ar", "/en"}) {
        const QLatin1String prefix(lang);
        if (!path.startsWith(prefix)) continue;
        if (path.size() == prefix.size()) return QStringLiteral("/");
        // The slash after the prefix proves a whole segment: "/ar/partner/doctor" becomes
        // "/partner/doctor", while "/archive" is left as it is.
        if (path.at(prefix.size()) == QLatin1Char('/')) return QStringLiteral("/") + path.mid(prefix.size() + 1);
    }
    return path;
}

std::optional<QString> mapLink(const QString& input, const QString& serverOrigin) {
    const QString text = input.trimmed();
    QString address;
    if (text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://"))) {
        address = text;
    } else {
        address = serverOrigin;
        if (!text.startsWith(QLatin1Char('/'))) address += QLatin1Char('/');
        address += text;
    }
    const QUrl url(address, QUrl::TolerantMode);
    if (!url.isValid()) return std::nullopt;

    QString path = withoutLanguageSegment(url.path());
    // A full link that names only a host has an empty path here; it becomes "/", which no rule
    // matches, so the result is none.
    if (!path.startsWith(QLatin1Char('/'))) path.prepend(QLatin1Char('/'));
    logInfo(QStringLiteral("RouteMapper sanitized path: ") + path);

    for (const MapRule& rule : kRules) {
        const QLatin1String needle(rule.text);
        if (rule.exact ? path == needle : path.contains(needle)) return QString::fromLatin1(rule.route);
    }
    return std::nullopt;
}

}  // namespace

// Missing or empty links return before the settings are read.
std::optional<QString> RouteMapper::map(const std::optional<QString>& link) {
    if (!link || link->isEmpty()) return std::nullopt;
    return map(link, AppSettings::instance().serverOrigin());
}

// A padded " # " passes the placeholder test but still gives none: trimmed and joined to an origin
// without a path, it leaves just "/".
std::optional<QString> RouteMapper::map(const std::optional<QString>& link, const QString& serverOrigin) {
    // Compared before trimming, as the server sends them.
    if (!link || link->isEmpty() || *link == QLatin1String("#") || *link == QLatin1String("null")) return std::nullopt;
    try {
        return mapLink(*link, serverOrigin);
    } catch (...) {
        // A failure is reported and then looks like a link that no rule matches, so callers have
        // one outcome to handle.
        reportError(std::current_exception());
        return std::nullopt;
    }
}
