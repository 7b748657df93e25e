/*
 * Implements header access on a sent request and the exception that carries a failed exchange.
 * Header names are compared without regard to case throughout. The exception keeps the request and
 * any reply, and composes its description once, on construction.
 */
#include "core/network/transport_error.h"

// The first match wins; an absent header and one with an empty value both give an empty array.
QByteArray SentRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return {};
}

// An existing header keeps its position and the spelling of its name; only the value changes.
void SentRequest::setHeader(const QByteArray& name, const QByteArray& value) {
    for (auto& [key, existing] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            existing = value;
            return;
        }
    }
    headers.append({name, value});
}

// Drops every entry with that name, where header() and setHeader() stop at the first.
void SentRequest::removeHeader(const QByteArray& name) {
    headers.removeIf([&](const auto& pair) { return pair.first.compare(name, Qt::CaseInsensitive) == 0; });
}

QString transportErrorKindName(TransportErrorKind kind) {
    switch (kind) {
        case TransportErrorKind::ConnectionTimeout:
            return QStringLiteral("connection timeout");
        case TransportErrorKind::SendTimeout:
            return QStringLiteral("send timeout");
        case TransportErrorKind::ReceiveTimeout:
            return QStringLiteral("receive timeout");
        case TransportErrorKind::BadCertificate:
            return QStringLiteral("bad certificate");
        case TransportErrorKind::BadResponse:
            return QStringLiteral("bad response");
        case TransportErrorKind::Cancelled:
            return QStringLiteral("cancelled");
        case TransportErrorKind::ConnectionError:
            return QStringLiteral("connection error");
        case TransportErrorKind::Unknown:
            return QStringLiteral("unknown");
    }
    return {};
}

// The text is stored as a member because what() returns a pointer into it. It is built from the
// members, since the parameters have already been moved from. A reply with status 404 adds " ->
// 404" at the end.
TransportError::TransportError(TransportErrorKind kind, SentRequest request, QString message, QString underlying,
                               std::optional<ApiReply> response)
    : m_kind(kind),
      m_request(std::move(request)),
      m_message(std::move(message)),
      m_underlying(std::move(underlying)),
      m_response(std::move(response)) {
    QString text = QStringLiteral("TransportError [") + transportErrorKindName(m_kind) + QStringLiteral("] ") +
                   QString::fromLatin1(m_request.method) + QLatin1Char(' ') +
                   m_request.url.toString(QUrl::RemoveUserInfo);
    if (m_response) text += QStringLiteral(" -> ") + QString::number(m_response->statusCode);
    m_what = text.toStdString();
}

// Empty when no reply is attached, so a caller can tell that case from any status number.
std::optional<int> TransportError::statusCode() const {
    if (!m_response) return std::nullopt;
    return m_response->statusCode;
}
