/*
 * Matches a location against the rows one segment at a time. match splits off the query, cuts path
 * and pattern with the same segmentsOf, and takes the first row in insertion order with the same
 * number of segments and no mismatch. The decoded parameters, the query and the extra value then
 * go into the RouteArgs meant for the row's page factory.
 */
#include "shell/router/route_table.h"

#include <QUrl>

std::pair<QString, QString> splitLocation(const QString& location) {
    QString rest = location;
    // Cut first, so a "?" inside the fragment starts no query: "/a#b?c" gives "/a" and an empty
    // query.
    const qsizetype hash = rest.indexOf(QLatin1Char('#'));
    if (hash >= 0) rest.truncate(hash);
    const qsizetype mark = rest.indexOf(QLatin1Char('?'));
    if (mark < 0) return {rest, QString()};
    return {rest.left(mark), rest.mid(mark + 1)};
}

namespace {

QStringList segmentsOf(QString path) {
    if (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    return path.split(QLatin1Char('/'));
}

}  // namespace

RouteTable& RouteTable::add(QString pattern, RouteFrame frame, PageFactory build) {
    return add(RouteRow{std::move(pattern), frame, std::move(build)});
}

RouteTable& RouteTable::add(RouteRow row) {
    m_rows.push_back(std::move(row));
    return *this;
}

std::optional<RouteMatch> RouteTable::match(const QString& location, const QVariant& extra) const {
    const auto [path, queryText] = splitLocation(location);
    if (!path.startsWith(QLatin1Char('/'))) return std::nullopt;
    const QStringList segments = segmentsOf(path);
    for (const RouteRow& row : m_rows) {
        const QStringList wanted = segmentsOf(row.pattern);
        if (wanted.size() != segments.size()) continue;
        QMap<QString, QString> params;
        bool ok = true;
        for (qsizetype i = 0; i < wanted.size() && ok; ++i) {
            // Decoding comes after splitting, so "a%2Fb" stays one segment and arrives as "a/b".
            if (wanted[i].startsWith(QLatin1Char(':'))) {
                if (segments[i].isEmpty()) ok = false;
                else params.insert(wanted[i].mid(1), QUrl::fromPercentEncoding(segments[i].toUtf8()));
            } else {
                ok = wanted[i] == segments[i];
            }
        }
        if (!ok) continue;
        RouteMatch m;
        // Points into m_rows: adding a row later can move the rows and leave this pointer
        // dangling.
        m.row = &row;
        m.args.location = location;
        m.args.path = path;
        m.args.params = std::move(params);
        m.args.query = QUrlQuery(queryText);
        m.args.extra = extra;
        return m;
    }
    return std::nullopt;
}
