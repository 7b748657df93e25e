#pragma once

#include "core/network/transport_error.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

class HttpExchange;

struct TransportOptions {
    std::chrono::milliseconds connectTimeout{30000};
    // Zero: no limit.
    std::chrono::milliseconds sendTimeout{30000};
    std::chrono::milliseconds receiveTimeout{30000};
    qint64 maxReplyBytes = 32LL * 1024 * 1024;
    // A server certificate that the system's validation rejected is accepted only when the base64 SHA-256 of its
    // DER bytes equals this pin; empty refuses every such certificate.
    QString pinnedCertificateDigest;
};

// Sends one prepared request over the network and gives the reply of a status from 200 to 299; every other
// outcome throws a TransportError. The network client is made on the first request, not with the transport.
class HttpTransport : public QObject {
    Q_OBJECT
  public:
    explicit HttpTransport(TransportOptions options, QObject* parent = nullptr);
    ~HttpTransport() override;

    QCoro::Task<ApiReply> send(SentRequest request);

    const TransportOptions& options() const { return m_options; }

  private:
    TransportOptions m_options;
    std::unique_ptr<HttpExchange> m_exchange;
};
