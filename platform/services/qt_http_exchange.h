#pragma once

#include "core/network/http_transport.h"
#include "core/platform/service_library.h"

#include <memory>

class QNetworkAccessManager;

// The HTTP exchange over QNetworkAccessManager: redirects are replies like any other, each phase of an exchange
// (connecting, sending, receiving) has its own limit, a reply larger than the limit is refused, and a certificate the
// system rejects is accepted only through the pinned digest. The manager and the replies it waits for go with it.
class QtHttpExchange : public HttpExchange {
  public:
    explicit QtHttpExchange(TransportOptions options);
    ~QtHttpExchange() override;

    QCoro::Task<ApiReply> send(SentRequest request) override;

  private:
    TransportOptions m_options;
    std::unique_ptr<QNetworkAccessManager> m_network;
};
