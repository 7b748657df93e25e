#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTcpServer>

#include <functional>
#include <vector>

class QTcpSocket;

// One request as the raw server read it off the socket.
struct RawArrival {
    QByteArray method;
    QByteArray target;
    QByteArray head;
    QByteArray body;

    QByteArray header(const QByteArray& name) const;
};

// What the raw server does with a request once it has read it whole.
struct RawAnswer {
    enum class Then { keepOpen, close, reset };

    // Written as they are: status line, headers and body, however wrong.
    QByteArray bytes;
    Then then = Then::close;

    static RawAnswer http(int status, const QList<std::pair<QByteArray, QByteArray>>& headers, QByteArray body,
                          bool withLength = true);
    // Closes or resets the connection without writing a byte.
    static RawAnswer drop(Then how);
};

// A bare HTTP/1.1 server on a loopback address for replies no HTTP library would send: broken chunking,
// resets, bombs, redirects to another host. Every request it reads is recorded before it is answered.
class RawHttpServer : public QTcpServer {
  public:
    using Handler = std::function<RawAnswer(const RawArrival&)>;

    explicit RawHttpServer(Handler handler, const QHostAddress& address = QHostAddress::LocalHost);
    ~RawHttpServer() override;

    // "http://ADDRESS:PORT".
    QString origin() const;
    const std::vector<RawArrival>& arrivals() const { return m_arrivals; }
    // Connections accepted, whether or not a whole request came over them.
    int connections() const { return m_connections; }

  private:
    void serve(QTcpSocket* socket);

    Handler m_handler;
    std::vector<RawArrival> m_arrivals;
    QList<QPointer<QTcpSocket>> m_open;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    int m_connections = 0;
};

// Whether 127.0.0.2 can be listened on here; it stands for a second host in the redirect cases.
bool secondLoopbackAvailable();
