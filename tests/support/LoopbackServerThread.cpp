/*
 * Runs a QTcpServer in a thread of its own. The constructor starts the thread, moves a context
 * object into it, and makes the server start listening there through a blocking call, so port() is
 * valid once construction returns. The destructor deletes the context's children (the server and
 * any sockets) in that thread, then stops the thread and deletes both objects.
 */
#include "LoopbackServerThread.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

LoopbackServerThread::LoopbackServerThread(const QString &name, const MakeServer &make,
                                           const OnConnection &onConnection)
{
    m_thread = new QThread;
    m_thread->setObjectName(name);
    m_context = new QObject;
    m_context->moveToThread(m_thread);
    m_thread->start();
    // The blocking call waits until the lambda has run in the new thread, so it must not be called
    // from that thread.
    QMetaObject::invokeMethod(
        m_context,
        [this, make, onConnection] {
            // The factory can return a subclass. Either way, the server's parent is the context.
            QTcpServer *server = make ? make(m_context) : new QTcpServer(m_context);
            QObject::connect(server, &QTcpServer::newConnection, server, [server, onConnection] {
                // One signal can stand for several connections, so all pending ones are handed
                // over.
                while (QTcpSocket *socket = server->nextPendingConnection())
                    onConnection(socket);
            });
            // Port 0 lets the system choose. If listen fails, m_port stays 0.
            if (server->listen(QHostAddress::LocalHost, 0))
                m_port = server->serverPort();
        },
        Qt::BlockingQueuedConnection);
}

LoopbackServerThread::~LoopbackServerThread()
{
    QMetaObject::invokeMethod(
        m_context, [this] { qDeleteAll(m_context->children()); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    // The context is deleted only after the thread has ended, so no event of it is still running.
    delete m_context;
    delete m_thread;
}
