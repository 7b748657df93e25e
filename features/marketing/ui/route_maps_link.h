#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct Lead;

// The maps links of the smart route, on the host of the "maps_host" setting.

// A stop's position as it may go into a link: two decimal numbers, latitude within ±90 and longitude within
// ±180, joined by a comma without blanks. None for anything else, so a record cannot add to or rewrite a link.
std::optional<QString> routeStopPosition(const QString& gpsCoordinates);

// The usable positions of the stops, in route order (stops without one are skipped, not counted).
QStringList routePositions(const QList<Lead>& stops);

// The stops a directions link holds: eleven when the first stop is the origin (nine between it and the
// destination), ten when the device is the origin, so the link never carries more than nine waypoints.
inline constexpr int kRouteStopsFromFirstStop = 11;
inline constexpr int kRouteStopsFromDevice = 10;

// The link that opens the route: none without positions; the search link for a single position; otherwise the
// driving directions from the device's position (through every kept stop, the last as destination) or, without
// one, from the first kept stop.
std::optional<QString> routeMapsLink(const QStringList& positions, const std::optional<QString>& deviceOrigin);
