#pragma once

#include "core/async/serial_queue.h"
#include "core/network/http_transport.h"
#include "core/network/transport_error.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <memory>

// First in the ApiClient's chain. Before a request leaves it adds the session and tracing headers and, for
// every method but GET, a timestamp and an HMAC-SHA256 signature over timestamp + "." + the exact bytes
// sent. On a 401 it refreshes the access token through "token/refresh/" and re-sends the request once.
// Outgoing requests and failures are each handled one at a time, in arrival order, in two queues.
class AuthInterceptor {
  public:
    // The longest access or refresh token a refresh reply may hand over, in characters.
    static constexpr qsizetype longestToken = 16 * 1024;

    AuthInterceptor(QUrl baseUrl, QString signingSecret, TransportOptions refreshOptions);
    ~AuthInterceptor();

    // The request with its headers added and, when signed, its payload fixed. Throws when the session cannot
    // be read.
    QCoro::Task<SentRequest> onRequest(SentRequest request);
    // The reply of the re-sent request after a successful refresh, or the re-sent request's own failure;
    // otherwise throws the given error, marked with what became of the refresh (TransportError::sessionRefresh).
    QCoro::Task<ApiReply> onError(TransportError error);

    bool isRefreshing() const { return m_refreshing; }

  private:
    QUrl m_baseUrl;
    QByteArray m_signingSecret;
    std::unique_ptr<HttpTransport> m_refreshClient;
    SerialQueue m_requests;
    SerialQueue m_failures;
    bool m_refreshing = false;
};
