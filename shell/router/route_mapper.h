#pragma once

#include <QString>

#include <optional>

// Turns a server link or an unknown location into one of the app's routes (always a route without
// parameters), or none when it cannot tell. Relative links are read against the server origin; the host of a
// full link is not checked. Pure apart from logging; never throws.
//
//   RouteMapper::map(QStringLiteral("/ar/partner/pharmacy"))  -> "/partner/pharmacy"
//   RouteMapper::map(QStringLiteral("/marketing/leads/58/"))  -> "/marketing/pipeline"
class RouteMapper {
public:
    // Uses the configured server origin.
    static std::optional<QString> map(const std::optional<QString>& link);
    static std::optional<QString> map(const std::optional<QString>& link, const QString& serverOrigin);
};
