#include "core/network/api_client.h"

#include "core/logging/logging.h"
#include "core/network/api_failure.h"
#include "core/network/auth_interceptor.h"
#include "core/network/http_transport.h"
#include "core/network/request_logger.h"
#include "core/settings/app_settings.h"
#include "core/storage/secure_storage.h"

namespace {

TransportOptions mainTransportOptions(const ApiClientOptions& options) {
    TransportOptions transport;
    transport.connectTimeout = options.connectTimeout;
    transport.sendTimeout = options.sendTimeout;
    transport.receiveTimeout = options.receiveTimeout;
    transport.maxReplyBytes = options.maxReplyBytes;
    transport.pinnedCertificateDigest = options.pinnedCertificateDigest;
    return transport;
}

// The interceptor's own client: shorter limits and no send limit, but the same certificate rules as the main
// client, so a server trusted through its pin keeps its session and a refresh token never goes where the main
// client would not send a request.
TransportOptions refreshTransportOptions(const ApiClientOptions& options) {
    TransportOptions transport;
    transport.connectTimeout = options.refreshConnectTimeout;
    transport.sendTimeout = std::chrono::milliseconds{0};
    transport.receiveTimeout = options.refreshReceiveTimeout;
    transport.maxReplyBytes = options.maxReplyBytes;
    transport.pinnedCertificateDigest = options.pinnedCertificateDigest;
    return transport;
}

QString encodedQuery(const QUrlQuery& query) {
    QStringList items;
    // QUrlQuery leaves "+" as it is, which servers read as a space; every item is encoded here instead.
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded))
        items << QString::fromLatin1(QUrl::toPercentEncoding(key)) + QLatin1Char('=') +
                     QString::fromLatin1(QUrl::toPercentEncoding(value));
    return items.join(QLatin1Char('&'));
}

}  // namespace

ApiClient::ApiClient(ApiClientOptions options, QObject* parent)
    : QObject(parent),
      m_options(std::move(options)),
      m_transport(new HttpTransport(mainTransportOptions(m_options), this)),
      m_interceptor(
          std::make_unique<AuthInterceptor>(baseUrl(), m_options.signingSecret, refreshTransportOptions(m_options))) {}

ApiClient::~ApiClient() = default;

QUrl ApiClient::baseUrl() const {
    QString origin = m_options.serverOrigin.trimmed();
    while (origin.endsWith(QLatin1Char('/'))) origin.chop(1);
    return QUrl(origin + QStringLiteral("/api/"));
}

QUrl ApiClient::resolve(const QString& path, const QUrlQuery& query) const {
    QString relative = path;
    while (relative.startsWith(QLatin1Char('/'))) relative.remove(0, 1);
    QString inlineQuery;
    if (const qsizetype mark = relative.indexOf(QLatin1Char('?')); mark >= 0) {
        inlineQuery = relative.mid(mark + 1);
        relative.truncate(mark);
    }
    QUrl url(baseUrl().toString() + relative);
    QString full = inlineQuery;
    const QString extra = encodedQuery(query);
    if (!extra.isEmpty()) full += (full.isEmpty() ? QString() : QStringLiteral("&")) + extra;
    if (!full.isEmpty()) url.setQuery(full, QUrl::TolerantMode);
    return url;
}

QCoro::Task<ApiReply> ApiClient::get(QString path, QUrlQuery query) {
    return request(std::move(path), ApiBody(), QByteArrayLiteral("GET"), std::move(query));
}

QCoro::Task<ApiReply> ApiClient::post(QString path, ApiBody body) {
    return request(std::move(path), std::move(body), QByteArrayLiteral("POST"));
}

QCoro::Task<ApiReply> ApiClient::put(QString path, ApiBody body) {
    return request(std::move(path), std::move(body), QByteArrayLiteral("PUT"));
}

QCoro::Task<ApiReply> ApiClient::patch(QString path, ApiBody body) {
    return request(std::move(path), std::move(body), QByteArrayLiteral("PATCH"));
}

QCoro::Task<ApiReply> ApiClient::del(QString path, ApiBody body) {
    return request(std::move(path), std::move(body), QByteArrayLiteral("DELETE"));
}

// The session is taken here, at the call, before anything is awaited.
QCoro::Task<ApiReply> ApiClient::request(QString path, ApiBody body, QByteArray method, QUrlQuery query) {
    return request(RequestSession::current(), std::move(path), std::move(body), std::move(method), std::move(query));
}

QCoro::Task<ApiReply> ApiClient::get(RequestSession session, QString path, QUrlQuery query) {
    return request(std::move(session), std::move(path), ApiBody(), QByteArrayLiteral("GET"), std::move(query));
}

QCoro::Task<ApiReply> ApiClient::post(RequestSession session, QString path, ApiBody body) {
    return request(std::move(session), std::move(path), std::move(body), QByteArrayLiteral("POST"));
}

QCoro::Task<ApiReply> ApiClient::request(RequestSession session, QString path, ApiBody body, QByteArray method,
                                         QUrlQuery query) {
    SentRequest outgoing(std::move(session));
    outgoing.method = method.toUpper();
    outgoing.url = resolve(path, query);
    outgoing.relativePath = path;
    outgoing.setHeader("Accept", "application/json");
    // A multipart body brings its own content type with the boundary.
    if (!body.isMultipart()) outgoing.setHeader("Content-Type", "application/json");
    outgoing.payload = body.encoded();
    outgoing.body = std::move(body);

    std::optional<SentRequest> prepared;
    std::exception_ptr preparation;
    try {
        prepared = co_await m_interceptor->onRequest(outgoing);
    } catch (...) {
        preparation = std::current_exception();
    }
    if (!preparation && !prepared->session.holds()) {
        // Signed out, or another account signed in, while it was prepared: what it read may be the next session's.
        TransportError ended(TransportErrorKind::Cancelled, std::move(outgoing),
                             QStringLiteral("The session it was made under has ended."));
        logHttpLine(requestLog::errorLine(ended));
        throw ended;
    }
    if (preparation) {
        // The session could not be read: the request fails before it leaves. A keyring that does not answer is
        // for the user to mend, so its own words go on.
        try {
            std::rethrow_exception(preparation);
        } catch (const KeyringNoAnswer&) {
            logWarning(QStringLiteral("The request to ") + outgoing.path() +
                       QStringLiteral(" was not sent: the keyring did not answer."));
            throw;
        } catch (...) {
        }
        TransportError error(TransportErrorKind::Unknown, std::move(outgoing),
                             QStringLiteral("The request could not be prepared."), errorText(preparation));
        logHttpLine(requestLog::errorLine(error));
        throw error;
    }

    logHttpLine(requestLog::requestLine(*prepared));
    std::optional<TransportError> failure;
    try {
        ApiReply reply = co_await m_transport->send(*prepared);
        logHttpLine(requestLog::responseLine(*prepared, reply));
        co_return reply;
    } catch (const TransportError& error) {
        logHttpLine(requestLog::errorLine(error));
        failure = error;
    }
    // Throws the failure on unless a token refresh made a re-send succeed.
    ApiReply resent = co_await m_interceptor->onError(std::move(*failure));
    logHttpLine(requestLog::responseLine(*prepared, resent));
    co_return resent;
}

std::shared_ptr<ApiClient> createApiClient() {
    const AppSettings& settings = AppSettings::instance();
    ApiClientOptions options;
    options.serverOrigin = settings.serverOrigin();
    options.signingSecret = settings.signingSecret();
    options.pinnedCertificateDigest = settings.pinnedCertificateDigest();
    auto client = std::make_shared<ApiClient>(std::move(options));
    logInfo(QStringLiteral("Initializing HTTP Client with BaseURL: ") + client->baseUrl().toString());
    if (client->options().signingSecret.isEmpty())
        logWarning(QStringLiteral("No request-signing secret is configured; signed requests will be refused."));
    return client;
}
