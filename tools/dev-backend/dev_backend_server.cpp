/*
 * Puts the backend's routes in front of the fake REST service's own. A request arrives in
 * handleRequest, which asks the backend whether a route takes its method and path. If so, it is
 * copied into a DevRequest, answered by DevBackend::handle and written back to the socket; if not,
 * the base class answers. The backend is only referenced and has to outlive the server.
 */
#include "tools/dev-backend/dev_backend_server.h"

#include "tools/dev-backend/dev_backend.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>

namespace {

QByteArray methodName(QHttpServerRequest::Method method) {
    switch (method) {
        case QHttpServerRequest::Method::Get: return "GET";
        case QHttpServerRequest::Method::Put: return "PUT";
        case QHttpServerRequest::Method::Delete: return "DELETE";
        case QHttpServerRequest::Method::Post: return "POST";
        case QHttpServerRequest::Method::Patch: return "PATCH";
        // HEAD, OPTIONS and the rest share one name, so they reach the base class unless a route
        // is registered as OTHER.
        default: return "OTHER";
    }
}

const QString kApiPrefix = QStringLiteral("/api/");

}  // namespace

DevBackendServer::DevBackendServer(DevBackend& backend) : m_backend(backend) {}

quint16 DevBackendServer::listenOn(quint16 port) {
    // The parameter hides the member function port(), hence the explicit this.
    if (port == 0) return this->port();
    return listen(QHostAddress::LocalHost, port);
}

QString DevBackendServer::originOf(quint16 port) const { return QStringLiteral("http://127.0.0.1:") + QString::number(port); }

bool DevBackendServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    // Still encoded, so that an id holding "/" stays one segment; the routes decode each segment.
    const QString fullPath = request.url().path(QUrl::FullyEncoded);
    const QByteArray method = methodName(request.method());
    if (!fullPath.startsWith(kApiPrefix) || !m_backend.hasRoute(method, fullPath.mid(kApiPrefix.size())))
        return FakeRestService::handleRequest(request, socket);

    DevRequest devRequest;
    devRequest.method = method;
    devRequest.path = fullPath.mid(kApiPrefix.size());
    devRequest.query = request.query();
    // When a header name comes twice, the later value replaces the earlier one.
    for (const auto& [name, value] : request.headers()) devRequest.headers[name.toLower()] = value;
    devRequest.body = request.body();

    DevReply reply;
    // A handler may throw, as nlohmann::json does on a value of the wrong type; the client then
    // gets a 500 reply.
    try {
        reply = m_backend.handle(std::move(devRequest));
    } catch (const std::exception& error) {
        reply = DevBackend::failure(500, QStringLiteral("Internal error: ") + QString::fromUtf8(error.what()));
    }

    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
    responder.writeHeader("Content-Type", reply.contentType);
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    responder.writeBody(reply.body);
    return true;
}
