#include "core/network/path_segment.h"

#include <QUrl>

QString encodePathSegment(const QString& value) {
    // A segment of only dots would be read as "this" or "parent" folder.
    if (value == QStringLiteral(".")) return QStringLiteral("%2E");
    if (value == QStringLiteral("..")) return QStringLiteral("%2E%2E");
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}
