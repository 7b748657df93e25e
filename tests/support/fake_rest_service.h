#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QUrlQuery>

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

class QTcpSocket;
class QHttpServerResponder;

// Holds back the replies that wait on it until the test opens it, so that a test sets the order in which
// overlapping replies arrive without relying on timing.
class ReplyGate : public QObject {
    Q_OBJECT
  public:
    void open() {
        m_open = true;
        emit opened();
    }
    bool isOpen() const { return m_open; }

  signals:
    void opened();

  private:
    bool m_open = false;
};

// One request as the fake service received it.
struct RecordedRequest {
    QByteArray method;
    // The full path ("/api/marketing/leads/"), still percent-encoded as it was sent.
    QString path;
    QUrlQuery query;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
    // The body parsed as JSON; null when it is not JSON.
    nlohmann::ordered_json json() const;
};

// What a route answers.
struct FakeResponse {
    int status = 200;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Announce this Content-Length, send `body` and close the connection: a reply cut short.
    std::optional<qint64> declaredLength;
    // Answer after this many milliseconds.
    int delayMs = 0;
    // Never answer; the connection stays open until the service is destroyed.
    bool silent = false;
    // Answer once this gate is open.
    std::shared_ptr<ReplyGate> gate;

    static FakeResponse json(int status, const nlohmann::ordered_json& body);
    static FakeResponse text(int status, QByteArray body, QByteArray contentType = "text/plain; charset=utf-8");
    // Bytes as they are, under any content type: for bodies that are not what they claim.
    static FakeResponse raw(int status, QByteArray body, QByteArray contentType = "application/json");
    static FakeResponse empty(int status);
    static FakeResponse never();
    FakeResponse& withHeader(QByteArray name, QByteArray value);
    FakeResponse& after(int milliseconds);
    FakeResponse& heldBy(std::shared_ptr<ReplyGate> gate);

    // The sync batch's reply of a server that applied every action of the request ("mobile/sync/").
    static FakeResponse confirmingEveryAction(const RecordedRequest& request);
};

// A REST service on 127.0.0.1 with an ephemeral port, for tests and tools. Routes are set per test by method
// and path; every request is recorded. A route path without a leading "/" is below "/api/", as the
// ApiClient's paths are. A request that matches no route gets 404 {"detail": "Not found."}.
class FakeRestService : public QAbstractHttpServer {
    Q_OBJECT
  public:
    using Handler = std::function<FakeResponse(const RecordedRequest&)>;

    // Plain HTTP.
    FakeRestService();
    // HTTPS with the given certificate and key.
    FakeRestService(const QSslCertificate& certificate, const QSslKey& key);
    ~FakeRestService() override;

    // "http://127.0.0.1:PORT" (https for TLS), the server origin the client is configured with.
    QString origin() const;
    quint16 port() const { return m_port; }

    void route(const QByteArray& method, const QString& path, Handler handler);
    void route(const QByteArray& method, const QString& path, FakeResponse response);
    // Answers in turn: each request takes the next response; the last one repeats.
    void routeSequence(const QByteArray& method, const QString& path, std::vector<FakeResponse> responses);
    // Every path that begins with the prefix and has no exact route; the longest prefix wins.
    void routePrefix(const QByteArray& method, const QString& prefix, Handler handler);
    void clearRoutes();

    const std::vector<RecordedRequest>& requests() const { return m_requests; }
    // The requests to one method and path (path as given to route).
    std::vector<RecordedRequest> requestsTo(const QByteArray& method, const QString& path) const;
    // A copy: later requests may move the recorded ones.
    RecordedRequest lastRequest() const { return m_requests.back(); }
    void clearRequests() { m_requests.clear(); }

  protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

  private:
    static QString fullPath(const QString& path);
    void start();
    void answer(QHttpServerResponder&& responder, QTcpSocket* socket, const FakeResponse& response);

    std::map<std::pair<QByteArray, QString>, Handler> m_routes;
    std::map<std::pair<QByteArray, QString>, Handler> m_prefixRoutes;
    std::vector<RecordedRequest> m_requests;
    std::vector<std::shared_ptr<QHttpServerResponder>> m_held;
    bool m_tls = false;
    quint16 m_port = 0;
};
