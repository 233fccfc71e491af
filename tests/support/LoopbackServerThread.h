#pragma once

#include <QString>

#include <functional>

class QObject;
class QTcpServer;
class QTcpSocket;
class QThread;

// A TCP server on 127.0.0.1 living in a thread of its own, so that a client blocking the test's
// thread (a libcurl transfer) is still served. Connections are handed over in that thread;
// their sockets belong to `context()` and go with the server.
class LoopbackServerThread
{
public:
    using MakeServer = std::function<QTcpServer *(QObject *parent)>;
    using OnConnection = std::function<void(QTcpSocket *)>;

    LoopbackServerThread(const QString &name, const MakeServer &make, const OnConnection &onConnection);
    ~LoopbackServerThread();
    LoopbackServerThread(const LoopbackServerThread &) = delete;
    LoopbackServerThread &operator=(const LoopbackServerThread &) = delete;

    quint16 port() const { return m_port; } // 0 when not listening
    QObject *context() const { return m_context; } // lives in the server's thread

private:
    QThread *m_thread = nullptr;
    QObject *m_context = nullptr;
    quint16 m_port = 0;
};
