/*
 * Turns requests, replies and transport failures into log text, masking credentials on the way.
 * The three line builders pass each URL through redactedUrl and each header list through
 * headerLines, and both of these let isSecretName decide what to hide. The builders only return
 * text; logHttpLine is the step that writes it.
 */
#include "core/network/request_logger.h"

#include "core/logging/logging.h"

#include <QUrlQuery>

namespace requestLog {

namespace {

const QByteArray redacted = QByteArrayLiteral("<redacted>");

// Each header opens with its own line break and indent, so the result can be appended straight to
// a first line; an empty list adds nothing.
QString headerLines(const QList<std::pair<QByteArray, QByteArray>>& headers) {
    QString out;
    for (const auto& [name, value] : headers)
        out += QStringLiteral("\n  ") + QString::fromLatin1(name) + QStringLiteral(": ") +
               QString::fromUtf8(redactedValue(name, value));
    return out;
}

}  // namespace

// Matches by substring in lower case, so "X-Access-Token" is hidden, and so is "keyword", because
// it contains "key".
bool isSecretName(const QString& name) {
    const QString lower = name.toLower();
    for (const char* word : {"authorization", "signature", "token", "password", "secret", "cookie", "refresh", "access",
                             "key", "session"}) {
        if (lower.contains(QLatin1String(word))) return true;
    }
    return false;
}

QByteArray redactedValue(const QByteArray& name, const QByteArray& value) {
    return isSecretName(QString::fromLatin1(name)) ? redacted : value;
}

QString redactedUrl(const QUrl& url) {
    QUrl copy = url.adjusted(QUrl::RemoveUserInfo);
    if (!copy.hasQuery()) return copy.toString();
    QUrlQuery query(copy);
    QUrlQuery cleaned;
    // Fully encoded items keep an "&" inside a value as "%26", so it cannot split into a second
    // parameter when the query is rebuilt.
    for (const auto& [key, value] : query.queryItems(QUrl::FullyEncoded))
        cleaned.addQueryItem(key, isSecretName(key) ? QString::fromLatin1(redacted) : value);
    copy.setQuery(cleaned);
    return copy.toString();
}

QString requestLine(const SentRequest& request) {
    return QStringLiteral("--> ") + QString::fromLatin1(request.method) + QLatin1Char(' ') + redactedUrl(request.url) +
           headerLines(request.headers);
}

QString responseLine(const SentRequest& request, const ApiReply& reply) {
    return QStringLiteral("<-- ") + QString::number(reply.statusCode) + QLatin1Char(' ') +
           QString::fromLatin1(request.method) + QLatin1Char(' ') + redactedUrl(request.url) +
           headerLines(reply.headers);
}

QString errorLine(const TransportError& error) {
    QString line = QStringLiteral("<-- ERROR [") + transportErrorKindName(error.kind()) + QStringLiteral("] ") +
                   QString::fromLatin1(error.request().method) + QLatin1Char(' ') + redactedUrl(error.request().url);
    // With a reply attached, its status and headers are logged and the message is left out.
    if (error.response()) {
        line += QStringLiteral(" status ") + QString::number(error.response()->statusCode) +
                headerLines(error.response()->headers);
    } else if (!error.message().isEmpty()) {
        line += QStringLiteral(": ") + error.message();
    }
    return line;
}

}  // namespace requestLog

void logHttpLine(const QString& line) { logInfo(line); }
