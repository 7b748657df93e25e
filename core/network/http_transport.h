#pragma once

#include "core/network/transport_error.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSslCertificate>

#include <chrono>
#include <functional>

class QNetworkAccessManager;

struct TransportOptions {
    std::chrono::milliseconds connectTimeout{30000};
    // Zero: no limit.
    std::chrono::milliseconds sendTimeout{30000};
    std::chrono::milliseconds receiveTimeout{30000};
    qint64 maxReplyBytes = 32LL * 1024 * 1024;
    // Asked for a certificate that the system's validation rejected; none refuses every such certificate.
    std::function<bool(const QSslCertificate&, const QString& host, int port)> acceptRejectedCertificate;
};

// Sends one prepared request over QNetworkAccessManager and gives the reply of a status from 200 to 299;
// every other outcome throws a TransportError.
class HttpTransport : public QObject {
    Q_OBJECT
  public:
    explicit HttpTransport(TransportOptions options, QObject* parent = nullptr);

    QCoro::Task<ApiReply> send(SentRequest request);

    const TransportOptions& options() const { return m_options; }

  private:
    TransportOptions m_options;
    QNetworkAccessManager* m_network;
};
