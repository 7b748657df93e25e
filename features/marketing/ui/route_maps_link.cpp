/*
 * Turns the stops' coordinate texts into one maps link. Each text is checked and normalised first,
 * the usable ones are collected in order, and the link builder then splits that list into origin,
 * waypoints and destination, leaving out positions beyond its limit.
 */
#include "features/marketing/ui/route_maps_link.h"

#include "core/models/lead.h"
#include "core/settings/app_settings.h"
#include "features/marketing/data/external_links.h"

#include <QRegularExpression>

std::optional<QString> routeStopPosition(const QString& gpsCoordinates) {
    static const QRegularExpression shape(
        QStringLiteral(R"(^\s*([+-]?\d{1,3}(?:\.\d+)?)\s*,\s*([+-]?\d{1,3}(?:\.\d+)?)\s*$)"));
    const QRegularExpressionMatch match = shape.match(gpsCoordinates);
    if (!match.hasMatch()) return std::nullopt;
    bool latitudeRead = false;
    bool longitudeRead = false;
    const double latitude = match.captured(1).toDouble(&latitudeRead);
    const double longitude = match.captured(2).toDouble(&longitudeRead);
    // The pattern alone admits up to three digits, so 95,31 matches it and is refused here.
    if (!latitudeRead || !longitudeRead || latitude < -90 || latitude > 90 || longitude < -180 || longitude > 180)
        return std::nullopt;
    // The matched digits are returned, not the parsed doubles, so no precision is lost: " 30.050 ,
    // 31.2 " becomes "30.050,31.2".
    return match.captured(1) + QLatin1Char(',') + match.captured(2);
}

QStringList routePositions(const QList<Lead>& stops) {
    QStringList positions;
    for (const Lead& stop : stops) {
        if (std::optional<QString> position = routeStopPosition(stop.gpsCoordinates)) positions << *position;
    }
    return positions;
}

std::optional<QString> routeMapsLink(const QStringList& positions, const std::optional<QString>& deviceOrigin) {
    if (positions.isEmpty()) return std::nullopt;
    if (positions.size() == 1) return mapsSearchLink(positions.front());

    QString origin;
    QStringList through;
    QString destination;
    if (deviceOrigin) {
        const QStringList kept = positions.mid(0, kRouteStopsFromDevice);
        origin = *deviceOrigin;
        through = kept.mid(0, kept.size() - 1);
        destination = kept.back();
    } else {
        // At least two positions are left here, so the count of waypoints below cannot turn
        // negative. With twelve, the twelfth is dropped, the first is the origin, the next nine
        // are waypoints and the eleventh is the destination.
        const QStringList kept = positions.mid(0, kRouteStopsFromFirstStop);
        origin = kept.front();
        through = kept.mid(1, kept.size() - 2);
        destination = kept.back();
    }
    QString link = QStringLiteral("https://") + AppSettings::instance().mapsHost() +
                   QStringLiteral("/maps/dir/?api=1&origin=") + origin + QStringLiteral("&destination=") +
                   destination + QStringLiteral("&travelmode=driving");
    // The waypoints are joined by a percent-encoded vertical bar.
    if (!through.isEmpty()) link += QStringLiteral("&waypoints=") + through.join(QStringLiteral("%7C"));
    return link;
}
