/*
 * Builds the probe that tells a reachable server from an unreachable one, and recognises hosts on
 * this machine. The probe suspends until its HEAD request finishes, then reads the reply: an HTTP
 * status settles it as reachable, and without one isConnectionFailure sorts the network error.
 */
#include "platform/services/server_probe.h"

#include <QCoro/QCoroNetworkReply>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace {

// Errors outside this list count as contact with a server: a failed TLS handshake, for example,
// lands in the default case.
bool isConnectionFailure(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::TimeoutError:
        case QNetworkReply::OperationCanceledError:  // our own limit
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::UnknownNetworkError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::ProxyTimeoutError:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

ServerReachability::Probe serverProbe(QUrl origin, std::chrono::milliseconds limit) {
    auto network = std::make_shared<QNetworkAccessManager>();
    return [network, origin, limit]() -> QCoro::Task<bool> {
        if (!origin.isValid() || origin.host().isEmpty()) co_return false;
        QUrl root = origin;
        root.setPath(QStringLiteral("/"));
        root.setQuery(QString());
        QNetworkRequest request(root);
        // A redirect is already an answer; following it would test another address instead of the
        // origin.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setTransferTimeout(static_cast<int>(limit.count()));
        // The coroutine may resume inside the reply's own finished signal, where Qt forbids
        // deleting the reply directly.
        std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(network->head(request),
                                                                        [](QNetworkReply* r) { r->deleteLater(); });
        co_await reply.get();
        const QNetworkReply::NetworkError error = reply->error();
        const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        co_return answered || !isConnectionFailure(error);
    };
}
