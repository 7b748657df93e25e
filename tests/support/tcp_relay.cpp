/*
 * Forwards bytes both ways between a client and a loopback port through a pair of sockets for each
 * accepted connection. Either side's disconnect is passed on to the other, and stop() cuts the
 * pairs while m_port keeps its value for a restart.
 */
#include "tests/support/tcp_relay.h"

#include <QTcpSocket>

TcpRelay::TcpRelay(quint16 target) : m_target(target) {
    connect(&m_listener, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* in = m_listener.nextPendingConnection()) relay(in);
    });
}

bool TcpRelay::start(quint16 port) {
    if (!m_listener.listen(QHostAddress::LocalHost, port)) return false;
    m_port = m_listener.serverPort();
    return true;
}

void TcpRelay::stop() {
    m_listener.close();
    for (auto* socket : findChildren<QTcpSocket*>()) socket->abort();
}

void TcpRelay::relay(QTcpSocket* in) {
    // An accepted socket belongs to the listener, where findChildren() in stop() would not reach
    // it.
    in->setParent(this);
    auto* out = new QTcpSocket(this);
    out->connectToHost(QHostAddress::LocalHost, m_target);
    // What arrives before the far side has answered waits in the socket and goes once it is connected.
    connect(in, &QTcpSocket::readyRead, out, [in, out] {
        if (out->state() == QAbstractSocket::ConnectedState) out->write(in->readAll());
    });
    // Sends what the client wrote while this connection was still being made.
    connect(out, &QTcpSocket::connected, out, [in, out] { out->write(in->readAll()); });
    connect(out, &QTcpSocket::readyRead, in, [in, out] { in->write(out->readAll()); });
    connect(in, &QTcpSocket::disconnected, out, [out] { out->disconnectFromHost(); });
    connect(out, &QTcpSocket::disconnected, in, [in] { in->disconnectFromHost(); });
}
