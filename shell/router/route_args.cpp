#include "shell/router/route_args.h"

#include <QRegularExpression>

std::optional<int> RouteArgs::intParam(const QString& name) const {
    static const QRegularExpression decimal(QStringLiteral("^[0-9]{1,9}$"));
    const QString value = params.value(name);
    if (!decimal.match(value).hasMatch()) return std::nullopt;
    return value.toInt();
}

QString RouteArgs::queryValue(const QString& name, const QString& fallback) const {
    if (!query.hasQueryItem(name)) return fallback;
    return query.queryItemValue(name, QUrl::FullyDecoded);
}

QString RouteArgs::extraText(const QString& fallback) const {
    if (!extra.isValid() || extra.isNull()) return fallback;
    // A non-text extra for a text route is a caller's mistake; it shows as the fallback rather than garbage.
    Q_ASSERT_X(extra.canConvert<QString>(), "RouteArgs::extraText", "extra value is not a text");
    if (extra.typeId() != QMetaType::QString) return fallback;
    return extra.toString();
}
