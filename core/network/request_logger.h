#pragma once

#include "core/network/transport_error.h"

#include <QString>
#include <QUrl>

// The HTTP request logger: a request line and its headers, a response line and its headers, and a line for
// each failure. It never writes a body; the values of "Authorization", "X-Request-Signature", cookies and any
// header or query parameter that names a token, password, secret or key are replaced by "<redacted>".
namespace requestLog {

QString requestLine(const SentRequest& request);
QString responseLine(const SentRequest& request, const ApiReply& reply);
QString errorLine(const TransportError& error);

bool isSecretName(const QString& name);
QByteArray redactedValue(const QByteArray& name, const QByteArray& value);
QString redactedUrl(const QUrl& url);

}  // namespace requestLog

// Where the request logger's lines go: logInfo.
void logHttpLine(const QString& line);
