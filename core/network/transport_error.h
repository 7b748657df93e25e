#pragma once

#include "core/network/api_body.h"
#include "core/network/request_session.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <exception>
#include <optional>
#include <string>
#include <utility>

// The kind of a failed exchange with the server.
enum class TransportErrorKind {
    ConnectionTimeout,
    SendTimeout,
    ReceiveTimeout,
    BadCertificate,
    // The server answered with a status outside 200 to 299; the reply is attached.
    BadResponse,
    Cancelled,
    // The server could not be reached.
    ConnectionError,
    Unknown,
};

// The request as it went out: enough to send it again, with the session it belongs to. No request is made without
// its session.
struct SentRequest {
    explicit SentRequest(RequestSession session) : session(std::move(session)) {}

    RequestSession session;
    QByteArray method;
    QUrl url;
    // The path as the caller gave it, relative to the base URL ("marketing/leads/").
    QString relativePath;
    QList<std::pair<QByteArray, QByteArray>> headers;
    // The signed bytes for JSON and text bodies; empty for multipart (kept in `body`).
    QByteArray payload;
    ApiBody body;

    QByteArray header(const QByteArray& name) const;
    void setHeader(const QByteArray& name, const QByteArray& value);
    void removeHeader(const QByteArray& name);
    // The caller's relative path, or the URL's path when there is none.
    QString path() const { return relativePath.isEmpty() ? url.path() : relativePath; }
};

// What became of the token refresh that a 401 started, for a 401 the interceptor hands on.
enum class SessionRefresh {
    // No refresh was tried (not a 401, or a 401 of the refresh path itself).
    notTried,
    // No refresh token is stored: nothing can renew the session.
    noRefreshToken,
    // The server answered the refresh with a refusal (a 4xx other than 408 and 429): the session is over.
    refused,
    // The refresh could not be made or its reply could not be used (network, 5xx, an unusable token pair): a
    // passing failure that says nothing about the session.
    failed,
    // The request's session had ended when its 401 came: nothing of the session running now was used for it.
    sessionEnded,
};

// What ApiClient throws. Its what() names the kind, the method and the URL, never headers or bodies.
class TransportError : public std::exception {
  public:
    TransportError(TransportErrorKind kind, SentRequest request, QString message = {}, QString underlying = {},
                   std::optional<ApiReply> response = std::nullopt);

    TransportErrorKind kind() const { return m_kind; }
    const SentRequest& request() const { return m_request; }
    const std::optional<ApiReply>& response() const { return m_response; }
    // The transport's own description, and the error underneath it (for the kind Unknown).
    const QString& message() const { return m_message; }
    const QString& underlying() const { return m_underlying; }
    std::optional<int> statusCode() const;
    SessionRefresh sessionRefresh() const { return m_sessionRefresh; }
    void setSessionRefresh(SessionRefresh outcome) { m_sessionRefresh = outcome; }

    const char* what() const noexcept override { return m_what.c_str(); }

  private:
    TransportErrorKind m_kind;
    SentRequest m_request;
    QString m_message;
    QString m_underlying;
    std::optional<ApiReply> m_response;
    SessionRefresh m_sessionRefresh = SessionRefresh::notTried;
    std::string m_what;
};

QString transportErrorKindName(TransportErrorKind kind);
