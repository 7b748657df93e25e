/*
 * Sends one HTTP request through Qt and turns the outcome into an ApiReply or a TransportError.
 * send builds the request, wraps a body in a OneShotBody and suspends until the reply finishes.
 * Meanwhile signal handlers collect the body in a shared Watch and restart one timer as the
 * exchange moves through its phases. The handlers do not throw: they set a flag, and the code
 * after the wait turns the flags, Qt's error and the status into the result. Only 2xx statuses are
 * returned; other statuses are thrown with the decoded reply attached.
 */
#include "platform/services/qt_http_exchange.h"

#include "core/network/reply_decoder.h"
#include "core/offline/connectivity_monitor.h"
#include "platform/services/certificate_pin.h"

#include <QCoro/QCoroSignal>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <cstring>

#include <memory>

namespace {

// The phase selects the time limit that is running and, when it passes, the kind of timeout error
// that send throws.
enum class Phase { connecting, sending, receiving };

// What the handlers learn while send is suspended. They hold it by shared_ptr, so it stays valid
// for them even after send has ended.
struct Watch {
    Phase phase = Phase::connecting;
    bool timedOut = false;
    bool tooLarge = false;
    bool certificateRefused = false;
    QByteArray body;
};

QByteArray quotedParameter(const QString& text) {
    QString escaped = text;
    // Backslashes are doubled first; in the other order the backslash just put before a quote
    // would be doubled too. The name a"b becomes "a\"b" with its outer quotes. Line breaks are
    // then removed, as one would end the header line early.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    escaped.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    return '"' + escaped.toUtf8() + '"';
}

// The form as multipart/form-data bytes and the content type that names its boundary. The bytes are made here
// rather than by QHttpMultiPart so that they go out through the same one-shot body as every other payload.
std::pair<QByteArray, QByteArray> encodeMultipart(const MultipartBody& form) {
    // The 32 hex digits of a random UUID make it practically impossible for the boundary to occur
    // inside a file's bytes.
    const QByteArray boundary = "trellon-" + QUuid::createUuid().toByteArray(QUuid::Id128);
    QByteArray bytes;
    // The empty line ends a part's headers, and the line break after the body belongs to the
    // delimiter that follows, not to the content.
    const auto part = [&](const QByteArray& disposition, const QByteArray& contentType, const QByteArray& body) {
        bytes += "--" + boundary + "\r\nContent-Disposition: " + disposition + "\r\n";
        if (!contentType.isEmpty()) bytes += "Content-Type: " + contentType + "\r\n";
        bytes += "\r\n" + body + "\r\n";
    };
    for (const MultipartField& field : form.fields())
        part("form-data; name=" + quotedParameter(field.name), QByteArray(), field.value.toUtf8());
    for (const MultipartFile& file : form.files()) {
        part("form-data; name=" + quotedParameter(file.fieldName) + "; filename=" + quotedParameter(file.fileName),
             file.contentType.isEmpty() ? QByteArrayLiteral("application/octet-stream") : file.contentType.toUtf8(),
             file.bytes);
    }
    // The two extra hyphens mark the end of the form; a form without parts consists of this line
    // alone.
    bytes += "--" + boundary + "--\r\n";
    return {bytes, "multipart/form-data; boundary=\"" + boundary + "\""};
}

// A request body that can be read once and never rewound. Qt sends a request again on its own when the
// connection closes before a reply (once for every method); with a body it cannot rewind, that second send
// fails instead of reaching the server a second time.
class OneShotBody : public QIODevice {
  public:
    OneShotBody(QByteArray bytes, QObject* parent) : QIODevice(parent), m_bytes(std::move(bytes)) {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    // QIODevice may have buffered bytes that m_read already counts as taken, so its own count is
    // added; atEnd looks at the buffer for the same reason.
    qint64 bytesAvailable() const override { return m_bytes.size() - m_read + QIODevice::bytesAvailable(); }
    bool atEnd() const override { return m_read >= m_bytes.size() && QIODevice::bytesAvailable() == 0; }

  protected:
    // For a sequential device -1 means the end and 0 only that nothing was read this time. Ten
    // bytes read with a maxSize of 4 come out as 4, 4 and 2, then -1.
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 count = std::min<qint64>(maxSize, m_bytes.size() - m_read);
        if (count <= 0) return m_read >= m_bytes.size() ? -1 : 0;
        std::memcpy(data, m_bytes.constData() + m_read, static_cast<std::size_t>(count));
        m_read += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    QByteArray m_bytes;
    qint64 m_read = 0;
};

// The content codings Qt decodes for us; a body in any other arrives as Qt received it, still encoded.
bool isReadableEncoding(const QByteArray& header) {
    // Codings may be stacked, and a single unknown one makes the body unreadable: "gzip, zstd"
    // fails at its second part. A missing header gives one empty part and passes.
    for (const QByteArray& part : header.split(',')) {
        const QByteArray coding = part.trimmed().toLower();
        if (coding.isEmpty() || coding == "identity" || coding == "gzip" || coding == "x-gzip" || coding == "deflate")
            continue;
#if QT_CONFIG(brotli)
        if (coding == "br") continue;
#endif
        return false;
    }
    return true;
}

// The numbers are Qt's enum values, not HTTP statuses: a 404 arrives as ContentNotFoundError, 203,
// a 500 as InternalServerError, 401, and a 400 as ProtocolInvalidOperationError, which lies
// outside both ranges.
bool isHttpStatusError(QNetworkReply::NetworkError error) {
    const int code = static_cast<int>(error);
    // Qt's error codes for replies that carry an HTTP status of their own.
    return error == QNetworkReply::NoError || (code >= 201 && code <= 299) || (code >= 401 && code <= 499) ||
           error == QNetworkReply::ProtocolInvalidOperationError;
}

// send reports a failed connection to the connectivity monitor for ConnectionError and
// ConnectionTimeout, so moving a case between kinds also changes when the monitor is told.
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

// send can resume inside the reply's finished signal, where deleting the reply at once would pull
// it from under its own emission.
struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const {
        if (reply) reply->deleteLater();
    }
};

}  // namespace

QtHttpExchange::QtHttpExchange(TransportOptions options)
    : m_options(std::move(options)), m_network(std::make_unique<QNetworkAccessManager>()) {
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

QtHttpExchange::~QtHttpExchange() = default;

// The request is taken by value because the coroutine needs it after suspending; each error thrown
// takes it along, so it must not be read once it has been moved.
QCoro::Task<ApiReply> QtHttpExchange::send(SentRequest request) {
    QNetworkRequest outgoing(request.url);
    // A 3xx is a reply like any other: following it would take the token, signature and body to whatever host
    // the Location names.
    outgoing.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto& [name, value] : request.headers) outgoing.setRawHeader(name, value);

    QNetworkReply* raw = nullptr;
    // GET and HEAD go out without a body, so a payload given with them is not sent.
    if (request.method == "GET" || request.method == "HEAD") {
        raw = m_network->sendCustomRequest(outgoing, request.method);
    } else {
        QByteArray bytes = request.payload;
        if (request.body.isMultipart()) {
            auto [form, contentType] = encodeMultipart(request.body.multipart());
            bytes = std::move(form);
            // Replaces a Content-Type taken from the request's headers, since only this one names
            // the boundary in use.
            outgoing.setRawHeader("Content-Type", contentType);
        }
        // Streamed as it is, with its length known, so Qt keeps no rewindable copy to send again.
        outgoing.setHeader(QNetworkRequest::ContentLengthHeader, bytes.size());
        outgoing.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        // The body has no parent until the reply exists. Qt reads from it during the upload, so it
        // then belongs to the reply and is deleted with it.
        auto* body = new OneShotBody(std::move(bytes), nullptr);
        raw = m_network->sendCustomRequest(outgoing, request.method, body);
        body->setParent(raw);
    }
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(raw);
    QPointer<QNetworkReply> guard(raw);

    // Copied so that neither the handlers nor the code after the wait read m_options.
    const TransportOptions options = m_options;
    auto watch = std::make_shared<Watch>();
    auto* timer = new QTimer(raw);
    timer->setSingleShot(true);
    // Enters a phase and starts its limit from zero, so repeated calls measure time without
    // progress, not the total. With a receive limit of 30 seconds, a reply that delivers data
    // every 20 seconds does not time out. A limit of zero stops the timer, or the previous phase's
    // limit would go on running.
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
    const bool hasBody = request.method != "GET" && request.method != "HEAD" &&
                         (request.body.isMultipart() || !request.payload.isEmpty());
    arm(Phase::connecting);

    QObject::connect(timer, &QTimer::timeout, raw, [watch, raw] {
        // Flags are set before abort, which emits finished itself: send may resume and read them
        // inside that call.
        watch->timedOut = true;
        raw->abort();
    });
    // The end of the TLS handshake ends the connecting phase. Plain http has no such signal; there
    // the upload, the sent request or the first headers move the phase on.
    QObject::connect(raw, &QNetworkReply::encrypted, raw,
                     [arm, hasBody] { arm(hasBody ? Phase::sending : Phase::receiving); });
    QObject::connect(raw, &QNetworkReply::uploadProgress, raw, [arm, watch](qint64 sent, qint64 total) {
        // A late progress signal must not turn the phase back to sending once the reply is
        // awaited.
        if (watch->phase == Phase::receiving) return;
        // With 200 of 500 bytes sent the sending limit starts afresh; at 500 of 500 the wait for
        // the reply begins. An unknown total stays in the sending phase.
        arm(total > 0 && sent >= total ? Phase::receiving : Phase::sending);
    });
    QObject::connect(raw, &QNetworkReply::requestSent, raw, [arm] { arm(Phase::receiving); });
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [arm, watch, raw, options] {
        arm(Phase::receiving);
        const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
        // Refuses an oversized reply by its announced length, before its body is collected. A
        // reply that announces none, or that grows when decompressed, is caught by the count in
        // the readyRead handler.
        if (length.isValid() && length.toLongLong() > options.maxReplyBytes) {
            watch->tooLarge = true;
            raw->abort();
        }
    });
    QObject::connect(raw, &QNetworkReply::readyRead, raw, [arm, watch, raw, options] {
        // Taken over as it arrives, so the limit applies to the bytes actually received.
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
        // During an unfinished handshake the configuration may not hold the peer's certificate
        // yet; the first error then supplies it.
        if (certificate.isNull() && !errors.isEmpty()) certificate = errors.first().certificate();
        const QUrl url = raw->url();
        if (verifyServerCertificate(certificate, url.host(), url.port(443), options.pinnedCertificateDigest)) {
            // Has to be called while this signal is being handled; otherwise Qt ends the handshake
            // with an error.
            raw->ignoreSslErrors();
        } else {
            watch->certificateRefused = true;
        }
    });

    // A reply that has already finished emits no further signal, and awaiting it would never end.
    if (!raw->isFinished()) co_await qCoro(raw, &QNetworkReply::finished);
    // The timer is a child of the reply, so with the guard null neither may be touched. The
    // unique_ptr also has to let go of its pointer, or its deleter would call deleteLater on a
    // destroyed object.
    if (!guard) {
        // The network manager went away with its replies.
        (void)reply.release();
        throw TransportError(TransportErrorKind::Cancelled, std::move(request), QStringLiteral("Reply destroyed"));
    }
    timer->stop();
    // Picks up bytes still unread when the reply finished; after a size abort they are left out.
    if (!watch->tooLarge) watch->body += raw->readAll();

    // The flags are checked before Qt's error because an abort leaves OperationCanceledError
    // behind, which would read as Cancelled.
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
    // Thrown without a report to the connectivity monitor, since reaching this point means that a
    // server did answer.
    if (watch->certificateRefused || error == QNetworkReply::SslHandshakeFailedError) {
        throw TransportError(TransportErrorKind::BadCertificate, std::move(request), raw->errorString());
    }

    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int statusCode = status.toInt();
    const bool successStatus = statusCode >= 200 && statusCode <= 299;
    // RemoteHostClosedError is left out here: a success status whose body was cut off gets its own
    // message further down.
    if (status.isValid() && successStatus && error != QNetworkReply::NoError &&
        error != QNetworkReply::RemoteHostClosedError) {
        // A success status whose body Qt could not read (a failed or refused decompression, an unknown
        // encoding) carries an error of the HTTP range: it is no HTTP status of its own.
        throw TransportError(TransportErrorKind::Unknown, std::move(request), raw->errorString(),
                             QStringLiteral("QNetworkReply error %1").arg(static_cast<int>(error)));
    }
    // Takes in every status that Qt read to the end. A 302 comes with NoError, as redirects are
    // not followed, and is thrown as BadResponse just like a 404.
    if (status.isValid() && isHttpStatusError(error)) {
        ApiReply reply;
        reply.statusCode = statusCode;
        for (const auto& pair : raw->rawHeaderPairs()) reply.headers.append({pair.first, pair.second});
        const QByteArray contentType = raw->rawHeader("Content-Type");
        if (successStatus) {
            // These statuses have no body whatever their headers say.
            if (statusCode == 204 || statusCode == 205) co_return reply;
            if (!isReadableEncoding(raw->rawHeader("Content-Encoding"))) {
                throw TransportError(TransportErrorKind::Unknown, std::move(request),
                                     QStringLiteral("The reply body is in a content coding this client cannot read."),
                                     QStringLiteral("Content-Encoding"));
            }
            // A body that does not decode turns even a 200 into an error, so callers are not
            // handed a half-read value as success.
            DecodedBody decoded = replyDecoder::decode(watch->body, contentType);
            if (!decoded.problem.isEmpty()) {
                throw TransportError(TransportErrorKind::Unknown, std::move(request), decoded.problem,
                                     QStringLiteral("FormatException"));
            }
            reply.body = std::move(decoded.value);
            co_return reply;
        }
        // No decoding problem is looked at here: the status is the error to report, and the body
        // only adds to it.
        reply.body = replyDecoder::decodeLenient(watch->body, contentType);
        throw TransportError(TransportErrorKind::BadResponse, std::move(request), QString(), QString(),
                             std::move(reply));
    }
    // The status arrived but the body did not in full, so the bytes collected so far are dropped.
    if (status.isValid() && error == QNetworkReply::RemoteHostClosedError) {
        throw TransportError(TransportErrorKind::Unknown, std::move(request),
                             QStringLiteral("The connection closed before the reply was complete."),
                             raw->errorString());
    }
    // What is left has no usable HTTP status. HostNotFoundError, for example, becomes
    // ConnectionError and is reported below, while a cancelled request is thrown without a report.
    const TransportErrorKind kind = kindOfNetworkError(error);
    // The server may be gone: the connectivity monitor checks at once rather than at its next interval.
    if (kind == TransportErrorKind::ConnectionError || kind == TransportErrorKind::ConnectionTimeout)
        ConnectivityMonitor::reportFailedConnection();
    throw TransportError(kind, std::move(request), raw->errorString(),
                         QStringLiteral("QNetworkReply error %1").arg(static_cast<int>(error)));
}
