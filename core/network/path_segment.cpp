#include "core/network/path_segment.h"

#include "core/l10n/bilingual.h"
#include "core/network/api_failure.h"

#include <QUrl>

QString encodePathSegment(const QString& value) {
    // A segment of only dots would be read as "this" or "parent" folder.
    if (value == QStringLiteral(".")) return QStringLiteral("%2E");
    if (value == QStringLiteral("..")) return QStringLiteral("%2E%2E");
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString requestPathSegment(const QString& value) {
    if (value.isEmpty()) {
        throw ApiFailure(ErrorType::validation, tr2(QStringLiteral("This record has no id, so nothing was sent."),
                                                    QStringLiteral("هذا السجل بلا معرّف، لذلك لم يُرسَل شيء.")));
    }
    return encodePathSegment(value);
}
