/*
 * Checks a record id and percent-encodes it as one segment of a request path. A bad id throws a
 * validation failure before a path can be built from it.
 */
#include "core/network/path_segment.h"

#include "core/l10n/bilingual.h"
#include "core/network/api_failure.h"

#include <QUrl>

namespace {

[[noreturn]] void refuseId() {
    throw ApiFailure(ErrorType::validation, tr2(QStringLiteral("This record has no id, so nothing was sent."),
                                                QStringLiteral("هذا السجل بلا معرّف، لذلك لم يُرسَل شيء.")));
}

// An empty text fails because no digit sets nonZero; "000" fails too, while "007" passes and keeps
// its zeros.
bool isNumberId(const QString& value) {
    bool nonZero = false;
    for (const QChar c : value) {
        if (c < u'0' || c > u'9') return false;
        nonZero = nonZero || c != u'0';
    }
    return nonZero;
}

}  // namespace

QString encodePathSegment(const QString& value) {
    // A segment of only dots would be read as "this" or "parent" folder by a reader that decodes no further.
    if (value == QStringLiteral(".")) return QStringLiteral("%2E");
    // Percent-encoding leaves dots as they are, so these two are written out by hand.
    if (value == QStringLiteral("..")) return QStringLiteral("%2E%2E");
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString requestPathSegment(const QString& value, PathIdForm form) {
    switch (form) {
        case PathIdForm::text:
            // Trimming serves the blank check only: " a/b" passes and becomes "%20a%2Fb".
            if (value.trimmed().isEmpty() || value.startsWith(u'.')) refuseId();
            break;
        case PathIdForm::number:
            if (!isNumberId(value)) refuseId();
            break;
    }
    return encodePathSegment(value);
}

QString requestPathSegment(qint64 id) {
    if (id < 1) refuseId();
    return QString::number(id);
}
