#pragma once

#include "tests/support/fake_rest_service.h"

class DevBackend;

// The fake REST service answering with a backend's routes. Requests that no backend route takes fall through to
// the service's own routes (and its 404).
class DevBackendServer : public FakeRestService {
    Q_OBJECT
public:
    explicit DevBackendServer(DevBackend& backend);

    // Listens on this loopback port as well; 0 keeps only the service's own free port. Returns the port serving,
    // 0 when it could not listen.
    quint16 listenOn(quint16 port);
    QString originOf(quint16 port) const;

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    DevBackend& m_backend;
};
