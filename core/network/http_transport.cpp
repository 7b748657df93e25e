#include "core/network/http_transport.h"

#include "core/network/reply_decoder.h"

#include <QCoro/QCoroSignal>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>

#include <memory>

namespace {

enum class Phase { connecting, sending, receiving };

struct Watch {
    Phase phase = Phase::connecting;
    bool timedOut = false;
    bool tooLarge = false;
    bool certificateRefused = false;
    QByteArray body;
};

QHttpMultiPart* buildMultipart(const MultipartBody& form) {
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    const auto quoted = [](const QString& text) {
        QString escaped = text;
        escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        escaped.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        return QLatin1Char('"') + escaped + QLatin1Char('"');
    };
    for (const MultipartField& field : form.fields()) {
        QHttpPart part;
        part.setRawHeader("Content-Disposition", ("form-data; name=" + quoted(field.name)).toUtf8());
        part.setBody(field.value.toUtf8());
        multipart->append(part);
    }
    for (const MultipartFile& file : form.files()) {
        QHttpPart part;
        part.setRawHeader(
            "Content-Disposition",
            ("form-data; name=" + quoted(file.fieldName) + "; filename=" + quoted(file.fileName)).toUtf8());
        part.setRawHeader("Content-Type", file.contentType.isEmpty() ? QByteArrayLiteral("application/octet-stream")
                                                                     : file.contentType.toUtf8());
        part.setBody(file.bytes);
        multipart->append(part);
    }
    return multipart;
}

bool isHttpStatusError(QNetworkReply::NetworkError error) {
    const int code = static_cast<int>(error);
    // Qt's error codes for replies that carry an HTTP status of their own.
    return error == QNetworkReply::NoError || (code >= 201 && code <= 299) || (code >= 401 && code <= 499) ||
           error == QNetworkReply::ProtocolInvalidOperationError;
}

TransportErrorKind kindOfNetworkError(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::OperationCanceledError:
            return TransportErrorKind::Cancelled;
        case QNetworkReply::TimeoutError:
            return TransportErrorKind::ConnectionTimeout;
        case QNetworkReply::SslHandshakeFailedError:
            return TransportErrorKind::BadCertificate;
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::UnknownNetworkError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyConnectionClosedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::ProxyTimeoutError:
        case QNetworkReply::UnknownProxyError:
            return TransportErrorKind::ConnectionError;
        default:
            return TransportErrorKind::Unknown;
    }
}

struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const {
        if (reply) reply->deleteLater();
    }
};

}  // namespace

HttpTransport::HttpTransport(TransportOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_network(new QNetworkAccessManager(this)) {}

QCoro::Task<ApiReply> HttpTransport::send(SentRequest request) {
    QNetworkRequest outgoing(request.url);
    for (const auto& [name, value] : request.headers) outgoing.setRawHeader(name, value);

    QNetworkReply* raw = nullptr;
    if (request.body.isMultipart()) {
        QHttpMultiPart* multipart = buildMultipart(request.body.multipart());
        raw = m_network->sendCustomRequest(outgoing, request.method, multipart);
        multipart->setParent(raw);
    } else if (!request.payload.isEmpty()) {
        raw = m_network->sendCustomRequest(outgoing, request.method, request.payload);
    } else {
        raw = m_network->sendCustomRequest(outgoing, request.method);
    }
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(raw);
    QPointer<QNetworkReply> guard(raw);

    const TransportOptions options = m_options;
    auto watch = std::make_shared<Watch>();
    auto* timer = new QTimer(raw);
    timer->setSingleShot(true);
    const auto arm = [watch, timer, options](Phase phase) {
        watch->phase = phase;
        const auto limit = phase == Phase::connecting ? options.connectTimeout
                           : phase == Phase::sending  ? options.sendTimeout
                                                      : options.receiveTimeout;
        if (limit.count() > 0)
            timer->start(limit);
        else
            timer->stop();
    };
    const bool hasBody = request.body.isMultipart() || !request.payload.isEmpty();
    arm(Phase::connecting);

    QObject::connect(timer, &QTimer::timeout, raw, [watch, raw] {
        watch->timedOut = true;
        raw->abort();
    });
    QObject::connect(raw, &QNetworkReply::encrypted, raw,
                     [arm, hasBody] { arm(hasBody ? Phase::sending : Phase::receiving); });
    QObject::connect(raw, &QNetworkReply::uploadProgress, raw, [arm, watch](qint64 sent, qint64 total) {
        if (watch->phase == Phase::receiving) return;
        arm(total > 0 && sent >= total ? Phase::receiving : Phase::sending);
    });
    QObject::connect(raw, &QNetworkReply::requestSent, raw, [arm] { arm(Phase::receiving); });
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [arm, watch, raw, options] {
        arm(Phase::receiving);
        const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > options.maxReplyBytes) {
            watch->tooLarge = true;
            raw->abort();
        }
    });
    QObject::connect(raw, &QNetworkReply::readyRead, raw, [arm, watch, raw, options] {
        watch->body += raw->readAll();
        if (watch->body.size() > options.maxReplyBytes) {
            watch->tooLarge = true;
            watch->body.clear();
            raw->abort();
            return;
        }
        arm(Phase::receiving);
    });
    QObject::connect(raw, &QNetworkReply::sslErrors, raw, [watch, raw, options](const QList<QSslError>& errors) {
        QSslCertificate certificate = raw->sslConfiguration().peerCertificate();
        if (certificate.isNull() && !errors.isEmpty()) certificate = errors.first().certificate();
        const QUrl url = raw->url();
        if (options.acceptRejectedCertificate &&
            options.acceptRejectedCertificate(certificate, url.host(), url.port(443))) {
            raw->ignoreSslErrors();
        } else {
            watch->certificateRefused = true;
        }
    });

    if (!raw->isFinished()) co_await qCoro(raw, &QNetworkReply::finished);
    if (!guard) {
        // The network manager went away with its replies.
        (void)reply.release();
        throw TransportError(TransportErrorKind::Cancelled, std::move(request), QStringLiteral("Reply destroyed"));
    }
    timer->stop();
    if (!watch->tooLarge) watch->body += raw->readAll();

    if (watch->tooLarge) {
        throw TransportError(TransportErrorKind::Unknown, std::move(request),
                             QStringLiteral("The reply is larger than %1 bytes.").arg(options.maxReplyBytes),
                             QStringLiteral("reply size limit"));
    }
    if (watch->timedOut) {
        const TransportErrorKind kind = watch->phase == Phase::connecting ? TransportErrorKind::ConnectionTimeout
                                        : watch->phase == Phase::sending  ? TransportErrorKind::SendTimeout
                                                                          : TransportErrorKind::ReceiveTimeout;
        throw TransportError(kind, std::move(request), QStringLiteral("No reply within the time limit"));
    }
    const QNetworkReply::NetworkError error = raw->error();
    if (watch->certificateRefused || error == QNetworkReply::SslHandshakeFailedError) {
        throw TransportError(TransportErrorKind::BadCertificate, std::move(request), raw->errorString());
    }

    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && isHttpStatusError(error)) {
        ApiReply reply;
        reply.statusCode = status.toInt();
        for (const auto& pair : raw->rawHeaderPairs()) reply.headers.append({pair.first, pair.second});
        const QByteArray contentType = raw->rawHeader("Content-Type");
        if (reply.statusCode >= 200 && reply.statusCode <= 299) {
            DecodedBody decoded = replyDecoder::decode(watch->body, contentType);
            if (!decoded.problem.isEmpty()) {
                throw TransportError(TransportErrorKind::Unknown, std::move(request), decoded.problem,
                                     QStringLiteral("FormatException"));
            }
            reply.body = std::move(decoded.value);
            co_return reply;
        }
        reply.body = replyDecoder::decodeLenient(watch->body, contentType);
        throw TransportError(TransportErrorKind::BadResponse, std::move(request), QString(), QString(),
                             std::move(reply));
    }
    if (status.isValid() && error == QNetworkReply::RemoteHostClosedError) {
        throw TransportError(TransportErrorKind::Unknown, std::move(request),
                             QStringLiteral("The connection closed before the reply was complete."),
                             raw->errorString());
    }
    const TransportErrorKind kind = kindOfNetworkError(error);
    throw TransportError(kind, std::move(request), raw->errorString(),
                         QStringLiteral("QNetworkReply error %1").arg(static_cast<int>(error)));
}
