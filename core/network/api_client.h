#pragma once

// The one HTTP client of the REST service. Every repository talks to the server through it.
//
//   auto client = ServiceLocator::instance().get<ApiClient>();
//   ApiReply reply = co_await client->get("marketing/leads/", apiQuery({{"page", 1}, {"stage", "new"}}));
//   ApiReply made = co_await client->post("marketing/leads/", nlohmann::ordered_json{{"facility_name",
//   name.toStdString()}}); co_await client->del("marketing/leads/" + encodePathSegment(id) + "/");
//
//   MultipartBody form;
//   form.addValue("notes", notes).addFile("photo", "visit.jpg", jpegBytes, "image/jpeg");
//   co_await client->post("leads/42/check_in/", form);
//
// A call without a session goes out under the session running at the call (RequestSession::current()); work that
// must stay with one account across many requests (a flush) reads a snapshot and gives it to each:
//
//   const RequestSession session = co_await RequestSession::read();
//   co_await client->post(session, "mobile/sync/", batch);
//
// Either way a request whose session ended before it left is not sent (a TransportError of the kind Cancelled),
// and its 401 after the session ended is handed back untouched.
//
// Paths are relative to the base URL (server origin + "/api/"). A reply with a status from 200 to 299 comes
// back as an ApiReply whatever its body says; any other status and every transport failure throw a
// TransportError. Repositories catch it and throw mapApiFailure(std::current_exception()) (api_failure.h).

#include "core/network/api_body.h"
#include "core/network/api_failure.h"
#include "core/network/path_segment.h"
#include "core/network/request_session.h"
#include "core/network/transport_error.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>

class AuthInterceptor;
class HttpTransport;

// Fixed when the client is created. createApiClient fills it from the settings; tests build their own.
struct ApiClientOptions {
    // Scheme and host (and port) of the REST service, without a trailing "/".
    QString serverOrigin;
    // Base64 SHA-256 of the server certificate's DER bytes; empty pins nothing.
    QString pinnedCertificateDigest;
    // HMAC key of the request signatures (UTF-8).
    QString signingSecret;
    std::chrono::milliseconds connectTimeout{30000};
    std::chrono::milliseconds sendTimeout{30000};
    std::chrono::milliseconds receiveTimeout{30000};
    // The interceptor's own client for "token/refresh/" and the re-send after it.
    std::chrono::milliseconds refreshConnectTimeout{15000};
    std::chrono::milliseconds refreshReceiveTimeout{15000};
    // Replies above this size fail instead of filling memory.
    qint64 maxReplyBytes = 32LL * 1024 * 1024;
};

class ApiClient : public QObject {
    Q_OBJECT
  public:
    explicit ApiClient(ApiClientOptions options, QObject* parent = nullptr);
    ~ApiClient() override;

    QCoro::Task<ApiReply> get(QString path, QUrlQuery query = {});
    QCoro::Task<ApiReply> post(QString path, ApiBody body = {});
    QCoro::Task<ApiReply> put(QString path, ApiBody body = {});
    QCoro::Task<ApiReply> patch(QString path, ApiBody body = {});
    QCoro::Task<ApiReply> del(QString path, ApiBody body = {});
    // Any method ("GET", "POST", "PUT", "PATCH", "DELETE").
    QCoro::Task<ApiReply> request(QString path, ApiBody body, QByteArray method, QUrlQuery query = {});

    // The same, under a given session.
    QCoro::Task<ApiReply> get(RequestSession session, QString path, QUrlQuery query = {});
    QCoro::Task<ApiReply> post(RequestSession session, QString path, ApiBody body = {});
    QCoro::Task<ApiReply> request(RequestSession session, QString path, ApiBody body, QByteArray method,
                                  QUrlQuery query = {});

    // The server origin followed by "/api/".
    QUrl baseUrl() const;
    // The full URL of a path relative to the base; a "?query" inside the path is kept and the given query
    // items follow it.
    QUrl resolve(const QString& path, const QUrlQuery& query = {}) const;

    const ApiClientOptions& options() const { return m_options; }
    AuthInterceptor& interceptor() { return *m_interceptor; }

  private:
    ApiClientOptions m_options;
    HttpTransport* m_transport = nullptr;
    std::unique_ptr<AuthInterceptor> m_interceptor;
};

// The client of the application, configured from AppSettings. Logs its base URL.
std::shared_ptr<ApiClient> createApiClient();
