#pragma once

#include <QObject>
#include <QTcpServer>

class QTcpSocket;

// Stands in front of a loopback server on a port of its own. Stopped, it refuses every connection as a server that
// is gone does; started again on the same port, it serves as before, and nothing but the next request can tell.
class TcpRelay : public QObject {
public:
    explicit TcpRelay(quint16 target);
    // Listens on `port` (any free one when 0) and keeps it for a later start.
    bool start(quint16 port = 0);
    // Closes the port and drops every connection it carries.
    void stop();
    quint16 port() const { return m_port; }

private:
    void relay(QTcpSocket* in);

    QTcpServer m_listener;
    quint16 m_target;
    quint16 m_port = 0;
};
