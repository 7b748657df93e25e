/*
 * Serves HTTP replies composed by the test over plain TCP sockets, so malformed bytes and abrupt
 * closes reach the client as given. Bytes from a connection gather under its socket in m_buffers
 * until serve() can cut a whole request out of them. That request is recorded in m_arrivals, then
 * passed to the handler, whose RawAnswer says what to write and what becomes of the connection.
 * Everything runs on socket signals, so the test has to keep an event loop turning.
 */
#include "tests/support/raw_http_server.h"

#include <QTcpSocket>

#include <sys/socket.h>

// Splitting on the line feed alone leaves a carriage return on the line, which trimmed() removes:
// "Content-Length: 5\r" yields "5". The first match wins, and an absent header gives an empty
// array.
QByteArray RawArrival::header(const QByteArray& name) const {
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

RawAnswer RawAnswer::http(int status, const QList<std::pair<QByteArray, QByteArray>>& headers, QByteArray body,
                          bool withLength) {
    RawAnswer answer;
    answer.bytes = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n";
    for (const auto& [name, value] : headers) answer.bytes += name + ": " + value + "\r\n";
    // The length is left out on request, so that a caller can give its own framing in the headers.
    if (withLength) answer.bytes += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    answer.bytes += "Connection: close\r\n\r\n" + body;
    return answer;
}

RawAnswer RawAnswer::drop(Then how) {
    RawAnswer answer;
    answer.then = how;
    return answer;
}

RawHttpServer::RawHttpServer(Handler handler, const QHostAddress& address) : m_handler(std::move(handler)) {
    // Port 0 lets the system pick a free port, which origin() then reports.
    listen(address, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection()) {
            ++m_connections;
            m_open.append(socket);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                m_buffers[socket] += socket->readAll();
                serve(socket);
            });
            connect(socket, &QObject::destroyed, this, [this, socket] { m_buffers.remove(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

RawHttpServer::~RawHttpServer() {
    for (const QPointer<QTcpSocket>& socket : m_open)
        if (socket) socket->abort();
}

QString RawHttpServer::origin() const {
    return QStringLiteral("http://") + serverAddress().toString() + QLatin1Char(':') + QString::number(serverPort());
}

void RawHttpServer::serve(QTcpSocket* socket) {
    QByteArray* buffer = &m_buffers[socket];
    // One read may hold several requests, or only part of one, so the loop runs until the buffer
    // has no complete request left.
    while (true) {
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0) return;
        RawArrival arrival;
        arrival.head = buffer->left(end);
        const QList<QByteArray> requestLine = arrival.head.left(arrival.head.indexOf("\r\n")).split(' ');
        arrival.method = requestLine.value(0);
        arrival.target = requestLine.value(1);
        const qsizetype length = arrival.header("Content-Length").toLongLong();
        // With the blank line found at 40 and a length of 5, the request takes 40 + 4 + 5 = 49
        // bytes; fewer means waiting for the next readyRead. Without a length header the
        // conversion gives 0, so there is no body.
        if (buffer->size() < end + 4 + length) return;
        arrival.body = buffer->mid(end + 4, length);
        buffer->remove(0, end + 4 + length);
        m_arrivals.push_back(arrival);

        const RawAnswer answer = m_handler(arrival);
        socket->write(answer.bytes);
        // Hands the bytes to the system now, because abort() below discards whatever Qt still
        // holds unwritten.
        socket->flush();
        switch (answer.then) {
            case RawAnswer::Then::keepOpen:
                break;
            case RawAnswer::Then::close:
                socket->disconnectFromHost();
                return;
            case RawAnswer::Then::reset: {
                // A zero linger turns the close into a reset.
                const linger hard{1, 0};
                ::setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard,
                             sizeof hard);
                socket->abort();
                return;
            }
        }
    }
}

bool secondLoopbackAvailable() {
    QTcpServer probe;
    return probe.listen(QHostAddress(QStringLiteral("127.0.0.2")), 0);
}
