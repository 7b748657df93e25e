/*
 * Answers HTTP requests from the routes a test sets and keeps a record of what arrived.
 * handleRequest() turns a request into a RecordedRequest, looks for an exact route and then for a
 * prefix, and passes the handler's FakeResponse to answer(). That writes the reply at once, or
 * keeps the responder until a timer or a gate releases it. Routes and requestsTo() put paths
 * through fullPath() and methods into upper case, so both meet the recorded form. Replies are sent
 * from the event loop, which a test must keep running while it waits.
 */
#include "tests/support/fake_rest_service.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <stdexcept>

QByteArray RecordedRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        // The first match wins when a header is repeated. An absent header and an empty one both
        // give empty bytes; hasHeader() tells them apart.
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray& name) const {
    for (const auto& pair : headers) {
        if (pair.first.compare(name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

nlohmann::ordered_json RecordedRequest::json() const {
    // The last argument turns exceptions off: a body that does not parse comes back as a discarded
    // value, which the next line turns into null.
    auto parsed = nlohmann::ordered_json::parse(body.begin(), body.end(), nullptr, false);
    return parsed.is_discarded() ? nlohmann::ordered_json() : parsed;
}

FakeResponse FakeResponse::json(int status, const nlohmann::ordered_json& body) {
    return raw(status, QByteArray::fromStdString(body.dump()), "application/json");
}

FakeResponse FakeResponse::confirmingEveryAction(const RecordedRequest& request) {
    nlohmann::ordered_json results = nlohmann::ordered_json::array();
    const nlohmann::ordered_json body = request.json();
    // The body must be an object with "actions", and each action must have an "id": operator[] on
    // a const value cannot add a missing key. The results keep the order of the actions.
    for (const auto& action : body["actions"]) results.push_back({{"id", action["id"]}, {"success", true}});
    return json(200, {{"status", "success"}, {"data", results}});
}

FakeResponse FakeResponse::text(int status, QByteArray body, QByteArray contentType) {
    return raw(status, std::move(body), std::move(contentType));
}

FakeResponse FakeResponse::raw(int status, QByteArray body, QByteArray contentType) {
    FakeResponse response;
    response.status = status;
    response.body = std::move(body);
    response.headers.append({"Content-Type", std::move(contentType)});
    return response;
}

FakeResponse FakeResponse::empty(int status) {
    FakeResponse response;
    // Carries no Content-Type, but writeResponse() still sends a Content-Length of 0.
    response.status = status;
    return response;
}

FakeResponse FakeResponse::never() {
    FakeResponse response;
    response.silent = true;
    return response;
}

FakeResponse& FakeResponse::withHeader(QByteArray name, QByteArray value) {
    // Appends and does not replace: a Content-Type added to a json() reply stands beside the one
    // already there.
    headers.append({std::move(name), std::move(value)});
    return *this;
}

FakeResponse& FakeResponse::after(int milliseconds) {
    delayMs = milliseconds;
    return *this;
}

FakeResponse& FakeResponse::heldBy(std::shared_ptr<ReplyGate> replyGate) {
    gate = std::move(replyGate);
    return *this;
}

FakeRestService::FakeRestService() { start(); }

FakeRestService::FakeRestService(const QSslCertificate& certificate, const QSslKey& key) : m_tls(true) {
    sslSetup(certificate, key);
    start();
}

FakeRestService::~FakeRestService() = default;

void FakeRestService::start() {
    // Port 0 lets the system pick a free port, so several services can run at once; listen()
    // returns the chosen port, or 0 when it fails.
    m_port = listen(QHostAddress::LocalHost, 0);
    if (m_port == 0) throw std::runtime_error("the fake REST service could not listen on 127.0.0.1");
}

QString FakeRestService::origin() const {
    return (m_tls ? QStringLiteral("https://127.0.0.1:") : QStringLiteral("http://127.0.0.1:")) +
           QString::number(m_port);
}

QString FakeRestService::fullPath(const QString& path) {
    // For example, "mobile/sync/" becomes "/api/mobile/sync/", while "/status" stays as it is.
    return path.startsWith(QLatin1Char('/')) ? path : QStringLiteral("/api/") + path;
}

void FakeRestService::route(const QByteArray& method, const QString& path, Handler handler) {
    // Setting the same method and path again replaces the earlier handler.
    m_routes[{method.toUpper(), fullPath(path)}] = std::move(handler);
}

void FakeRestService::route(const QByteArray& method, const QString& path, FakeResponse response) {
    // Each request gets its own copy of the response, but the copies share one gate, so opening it
    // releases them all.
    route(method, path, [response](const RecordedRequest&) { return response; });
}

void FakeRestService::routeSequence(const QByteArray& method, const QString& path,
                                    std::vector<FakeResponse> responses) {
    // The list and the position are shared pointers because the lambda's own captures are const
    // and a std::function may be copied; every copy then advances the same sequence.
    auto remaining = std::make_shared<std::vector<FakeResponse>>(std::move(responses));
    auto next = std::make_shared<std::size_t>(0);
    route(method, path, [remaining, next](const RecordedRequest&) {
        // With two responses, the requests take indexes 0, 1, 1 and so on. The list must hold at
        // least one response, as size() - 1 is unsigned and wraps at zero.
        const std::size_t at = std::min(*next, remaining->size() - 1);
        ++*next;
        return (*remaining)[at];
    });
}

void FakeRestService::routePrefix(const QByteArray& method, const QString& prefix, Handler handler) {
    m_prefixRoutes[{method.toUpper(), fullPath(prefix)}] = std::move(handler);
}

void FakeRestService::clearRoutes() {
    m_routes.clear();
    m_prefixRoutes.clear();
}

std::vector<RecordedRequest> FakeRestService::requestsTo(const QByteArray& method, const QString& path) const {
    std::vector<RecordedRequest> out;
    const QString full = fullPath(path);
    for (const auto& request : m_requests) {
        if (request.method == method.toUpper() && request.path == full) out.push_back(request);
    }
    return out;
}

namespace {

QByteArray methodName(QHttpServerRequest::Method method) {
    switch (method) {
        case QHttpServerRequest::Method::Get:
            return "GET";
        case QHttpServerRequest::Method::Put:
            return "PUT";
        case QHttpServerRequest::Method::Delete:
            return "DELETE";
        case QHttpServerRequest::Method::Post:
            return "POST";
        case QHttpServerRequest::Method::Head:
            return "HEAD";
        case QHttpServerRequest::Method::Options:
            return "OPTIONS";
        case QHttpServerRequest::Method::Patch:
            return "PATCH";
        case QHttpServerRequest::Method::Connect:
            return "CONNECT";
        case QHttpServerRequest::Method::Trace:
            return "TRACE";
        default:
            return "UNKNOWN";
    }
}

void writeResponse(QHttpServerResponder& responder, QTcpSocket* socket, const FakeResponse& response) {
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(response.status));
    for (const auto& [name, value] : response.headers) responder.writeHeader(name, value);
    // With a declaredLength of 100 and a 10-byte body, the client is told to expect 90 bytes that
    // never come.
    responder.writeHeader("Content-Length", QByteArray::number(response.declaredLength.value_or(response.body.size())));
    responder.writeBody(response.body);
    // Closing the connection ends the wait for the missing bytes; left open, the client would go
    // on waiting for them.
    if (response.declaredLength && socket) socket->disconnectFromHost();
}

}  // namespace

bool FakeRestService::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    RecordedRequest recorded;
    recorded.method = methodName(request.method());
    // Fully encoded, so a route for a path with a space has to be given with "%20" to match.
    recorded.path = request.url().path(QUrl::FullyEncoded);
    recorded.query = request.query();
    for (const auto& [name, value] : request.headers()) recorded.headers.append({name, value});
    recorded.body = request.body();
    // Recorded before the handler runs and before any reply, so a test can wait for a request to
    // arrive while its reply is still held. A handler that looks at requests() finds its own
    // request there.
    m_requests.push_back(recorded);

    FakeResponse response = FakeResponse::json(404, {{"detail", "Not found."}});
    if (const auto it = m_routes.find({recorded.method, recorded.path}); it != m_routes.end()) {
        response = it->second(recorded);
    } else {
        const Handler* best = nullptr;
        // Starts below any real length, so the first matching prefix is taken and only a longer
        // one displaces it. For "/api/a/b/c", the prefix "/api/a/b/" beats "/api/a/".
        qsizetype bestLength = -1;
        for (const auto& [key, handler] : m_prefixRoutes) {
            if (key.first == recorded.method && recorded.path.startsWith(key.second) &&
                key.second.size() > bestLength) {
                best = &handler;
                bestLength = key.second.size();
            }
        }
        if (best) response = (*best)(recorded);
    }
    answer(makeResponder(request, socket), socket, response);
    // True tells the server the request is dealt with; that holds for the 404 too, which has
    // already been answered here.
    return true;
}

void FakeRestService::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    answer(makeResponder(request, socket), socket, FakeResponse::json(404, {{"detail", "Not found."}}));
}

void FakeRestService::answer(QHttpServerResponder&& responder, QTcpSocket* socket, const FakeResponse& response) {
    // Only a reply with nothing to wait for is written within the call. A gate that is already
    // open does not hold it back.
    if (!response.silent && response.delayMs <= 0 && (!response.gate || response.gate->isOpen())) {
        writeResponse(responder, socket, response);
        return;
    }
    // The responder outlives this call: held until it answers, or until the service goes.
    auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
    m_held.push_back(held);
    // Silence comes before any delay or gate: the responder stays in m_held and nothing is
    // scheduled.
    if (response.silent) return;
    // The client may drop the connection before the reply is due; the guard then turns null and
    // the write is skipped.
    QPointer<QTcpSocket> guard(socket);
    if (response.gate && !response.gate->isOpen()) {
        // The connection is single-shot so that opening the gate again does not write a second
        // reply, and `this` as context drops it when the service goes. The captured response keeps
        // the gate alive until then.
        connect(response.gate.get(), &ReplyGate::opened, this, [held, guard, response] {
            if (guard) writeResponse(*held, guard, response);
        }, Qt::SingleShotConnection);
        // A reply that waited on a closed gate goes out as soon as it opens; its delayMs is not
        // applied. The timer below serves replies with no gate or with one already open.
        return;
    }
    QTimer::singleShot(response.delayMs, this, [held, guard, response] {
        if (guard) writeResponse(*held, guard, response);
    });
}
