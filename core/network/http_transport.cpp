#include "core/network/http_transport.h"

#include "core/platform/service_library.h"

HttpTransport::HttpTransport(TransportOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {}

// The exchange goes with the transport, and the replies it is waiting for with it.
HttpTransport::~HttpTransport() = default;

QCoro::Task<ApiReply> HttpTransport::send(SentRequest request) {
    if (!m_exchange) {
        const ServiceLibrary* services = serviceLibrary();
        if (!services) {
            throw TransportError(TransportErrorKind::Unknown, std::move(request),
                                 QStringLiteral("The network library could not be loaded."));
        }
        m_exchange = services->httpExchange(m_options);
    }
    co_return co_await m_exchange->send(std::move(request));
}
