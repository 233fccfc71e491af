/*
 * Serves scripted HTTP replies on a LoopbackServerThread. Connections arrive in the server thread
 * through onConnection. onData gathers each socket's bytes until the headers and the
 * Content-Length body are complete, then parses one request and records it. It then takes the next
 * reply and writes it, optionally after timer delays. m_mutex guards the reply queue, the default
 * reply and the recorded requests, which the test thread and the server thread both use.
 */
#include "LocalHttpServer.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The dynamic property on each socket holds the bytes not yet parsed, so a request split over
// several readyRead signals is put back together.
const char *const BufferProperty = "localHttpBuffer";

// Codes not listed get "Status" as their phrase; the number in the status line still carries the
// code.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

} // namespace

// Returns the first match in the order the headers arrived.
QByteArray LocalHttpServer::Request::header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

bool LocalHttpServer::Request::hasHeader(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

LocalHttpServer::LocalHttpServer()
{
    // No factory is passed, so LoopbackServerThread makes a plain QTcpServer.
    m_server = std::make_unique<LoopbackServerThread>(
        QStringLiteral("LocalHttpServer"), nullptr,
        [this](QTcpSocket *socket) { onConnection(socket); });
}

LocalHttpServer::~LocalHttpServer()
{
    // Ends the server thread before the mutex and lists are destroyed, because its handlers still
    // lock m_mutex.
    m_server.reset();
}

QString LocalHttpServer::baseUrl() const
{
    // When nothing listens, port() is 0, which gives ":0".
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void LocalHttpServer::enqueue(const Reply &reply)
{
    QMutexLocker lock(&m_mutex);
    m_queue.append(reply);
}

void LocalHttpServer::setDefaultReply(const Reply &reply)
{
    QMutexLocker lock(&m_mutex);
    m_defaultReply = reply;
}

QList<LocalHttpServer::Request> LocalHttpServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

// Binding to port 0 lets the system choose a free port, and getsockname reads which one it chose.
// The descriptor is left open on success and closed only on failure. The function returns 0 on any
// error.
quint16 LocalHttpServer::unusedPort()
{
    // A socket bound to the port and kept until the process ends, never listening: connections
    // are refused, and no other process (a test running beside this one) can take the port.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        ::close(fd);
        return 0;
    }
    return ntohs(address.sin_port);
}

LocalHttpServer::Reply LocalHttpServer::nextReply()
{
    QMutexLocker lock(&m_mutex);
    // Scripted replies are served first in, first out. After the queue runs out, the default reply
    // answers every request.
    return m_queue.isEmpty() ? m_defaultReply : m_queue.takeFirst();
}

void LocalHttpServer::onConnection(QTcpSocket *socket)
{
    // Reparenting to the context means the server's shutdown deletes sockets that are still open.
    socket->setParent(m_server->context());
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { onData(socket); });
    // Closed connections free their socket from the socket's own thread.
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

void LocalHttpServer::onData(QTcpSocket *socket)
{
    QByteArray buffer = socket->property(BufferProperty).toByteArray() + socket->readAll();
    socket->setProperty(BufferProperty, buffer);
    // Without the blank line that ends the headers, the code waits for more data.
    const int headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;

    Request request;
    // The lines are split on "\n" alone; trimmed later drops the "\r".
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    // For example, "GET /a?b=1 HTTP/1.1" gives method "GET", path "/a" and query "b=1".
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    const QByteArray target = requestLine.value(1);
    const int q = target.indexOf('?');
    request.path = q < 0 ? target : target.left(q);
    request.query = q < 0 ? QByteArray() : target.mid(q + 1);
    qsizetype contentLength = 0;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        // Lines without a colon, or starting with one, are skipped.
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
            contentLength = value.toLongLong();
    }
    // For example, headerEnd 100 with Content-Length 5 needs at least 109 bytes in the buffer.
    if (buffer.size() < headerEnd + 4 + contentLength)
        return; // the body is still coming
    request.body = buffer.mid(headerEnd + 4, contentLength);
    socket->setProperty(BufferProperty, QByteArray());
    // Only one request is handled per connection. Later bytes are no longer read, and bytes past
    // the body are dropped.
    QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
    {
        QMutexLocker lock(&m_mutex);
        m_requests.append(request);
    }

    const Reply reply = nextReply();
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' '
        + reasonPhrase(reply.status) + "\r\n";
    for (const auto &h : reply.headers)
        head += h.first + ": " + h.second + "\r\n";
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";

    // The socket can be deleted (disconnect, then deleteLater) before a delayed step runs, so both
    // steps check the guard first.
    const QPointer<QTcpSocket> guarded(socket);
    auto sendBody = [guarded, body = reply.body] {
        if (!guarded)
            return;
        guarded->write(body);
        guarded->disconnectFromHost();
    };
    auto sendHead = [guarded, head, sendBody, bodyDelay = reply.bodyDelayMs] {
        if (!guarded)
            return;
        guarded->write(head);
        if (bodyDelay > 0) {
            // Flushing pushes the head to the client before the pause, so the delay falls between
            // head and body.
            guarded->flush();
            // Using the socket as the timer's context drops the pending body if the socket is
            // deleted first.
            QTimer::singleShot(bodyDelay, guarded.data(), sendBody);
        } else {
            sendBody();
        }
    };
    if (reply.delayMs > 0)
        QTimer::singleShot(reply.delayMs, socket, sendHead);
    else
        sendHead();
}
