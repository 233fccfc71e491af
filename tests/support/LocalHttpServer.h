#pragma once

#include "LoopbackServerThread.h"

#include <memory>

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>

class QObject;
class QThread;
class QTcpSocket;

// A tiny HTTP/1.1 server on 127.0.0.1 for tests of code that talks to outside services.
// It runs in a thread of its own (the code under test usually blocks the test's thread while it
// waits for the answer), listens on a free port, records every request and answers from a
// queue of scripted replies (the default reply when the queue is empty). Every answer closes
// its connection.
class LocalHttpServer
{
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct Request
    {
        QByteArray method;
        QByteArray path; // the request target before "?", as sent (not decoded)
        QByteArray query; // after "?", as sent (not decoded)
        Headers headers;
        QByteArray body;

        // The first header of that name (case-insensitive); empty when missing.
        QByteArray header(const QByteArray &name) const;
        bool hasHeader(const QByteArray &name) const;
    };

    struct Reply
    {
        int status = 200;
        QByteArray body;
        Headers headers; // besides Content-Length and Connection
        int delayMs = 0; // wait before answering at all
        int bodyDelayMs = 0; // send the status line and headers, then wait before the body
    };

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer &) = delete;
    LocalHttpServer &operator=(const LocalHttpServer &) = delete;

    bool isListening() const { return port() != 0; }
    quint16 port() const { return m_server ? m_server->port() : 0; }
    // "http://127.0.0.1:<port>"
    QString baseUrl() const;
    QString url(const QString &pathAndQuery) const { return baseUrl() + pathAndQuery; }

    void enqueue(const Reply &reply);
    void setDefaultReply(const Reply &reply);
    QList<Request> requests() const;

    // A loopback port nobody listens on (connections to it are refused).
    static quint16 unusedPort();

private:
    void onConnection(QTcpSocket *socket);
    void onData(QTcpSocket *socket);
    Reply nextReply();

    std::unique_ptr<LoopbackServerThread> m_server; // made last, ended first
    mutable QMutex m_mutex;
    QList<Reply> m_queue;
    Reply m_defaultReply;
    QList<Request> m_requests;
};
