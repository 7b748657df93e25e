#include "shell/router/route_args.h"

#include <QRegularExpression>

std::optional<qint64> RouteArgs::intParam(const QString& name) const {
    // ASCII digits only: no sign, no blanks, no "0x"; the conversion then refuses what does not fit in 64 bits.
    static const QRegularExpression decimal(QStringLiteral("^[0-9]{1,19}$"));
    const QString value = params.value(name);
    if (!decimal.match(value).hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 id = value.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return id;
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
