#pragma once

#include <QMap>
#include <QString>
#include <QUrlQuery>
#include <QVariant>

#include <optional>

// What a page gets from the router: the values of its location and the navigation's extra value. Pages take
// nothing else from the router.
struct RouteArgs {
    // The full location as navigated to (path and query).
    QString location;
    // The location's path, without query.
    QString path;
    // ":name" segments of the route, percent-decoded.
    QMap<QString, QString> params;
    QUrlQuery query;
    // The one extra value a "push" (or "go") may carry; invalid when none was given.
    QVariant extra;

    QString param(const QString& name) const { return params.value(name); }
    // A path parameter read as a decimal record id (any id a list can carry, up to 64 bits); none when it is
    // not one or does not fit.
    std::optional<qint64> intParam(const QString& name) const;
    // A query parameter, or the fallback when the query has none.
    QString queryValue(const QString& name, const QString& fallback = {}) const;
    // The extra value as a text, or the fallback when the navigation carried none.
    QString extraText(const QString& fallback) const;
};
