#pragma once

#include "LoopbackServerThread.h"
#include "comms/MailAccount.h"

#include <memory>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>

class QObject;
class QThread;
class QTcpSocket;

// A small SMTP server on 127.0.0.1 for mail tests. It runs in a thread of its own (the mail
// client blocks the thread that sends), listens on a free port and speaks enough SMTP for a
// client: EHLO/HELO, AUTH PLAIN and LOGIN (offered when a login is required), MAIL, RCPT,
// DATA, RSET, NOOP, QUIT. Every connection is recorded: the envelope, the login and the
// message as it arrived (dot-stuffing undone). It can be told to refuse one step with 550, or
// to say nothing at all after accepting the connection. With TLS it offers STARTTLS or speaks
// TLS from the first byte, with a self-signed certificate for 127.0.0.1 made at start
// (caFile() is the file a client trusts it by).
class SmtpFixture
{
public:
    enum class Refuse { Nothing, Mail, Rcpt, Data, Message };
    enum class Tls { None, StartTls, Implicit };

    struct Session
    {
        QByteArray hello; // the EHLO/HELO argument
        QByteArray authMechanism;
        QByteArray authUser;
        QByteArray authPassword;
        bool authenticated = false;
        QByteArray mailFrom; // inside the brackets
        QList<QByteArray> rcptTo; // accepted recipients, inside the brackets
        QByteArray message; // the data as the server took it
        bool delivered = false; // the message was accepted (250 after the final dot)
        bool encrypted = false; // MAIL came over TLS
        bool quit = false;
    };

    SmtpFixture();
    ~SmtpFixture();
    SmtpFixture(const SmtpFixture &) = delete;
    SmtpFixture &operator=(const SmtpFixture &) = delete;

    bool isListening() const { return port() != 0; }
    // An account for this server without TLS, sending as "kasa@rovidud.test".
    MailAccount plainAccount() const;
    quint16 port() const { return m_server ? m_server->port() : 0; }

    void setRefuse(Refuse step);
    // Offers AUTH PLAIN LOGIN and takes mail only after this login (535 for another one).
    void requireLogin(const QByteArray &user, const QByteArray &password);
    // Accepts connections and never answers (not even the greeting).
    void setSilent(bool silent);
    // False when this machine's Qt has no TLS backend (the certificate is then not made).
    bool setTls(Tls mode);
    // The server's certificate (PEM), for the client to trust; empty before setTls.
    QString caFile() const { return m_caFile; }

    QList<Session> sessions() const;
    // The sessions whose message was accepted.
    QList<Session> delivered() const;

    // A received message taken apart, for checking what a reader would see.
    struct Part
    {
        QMap<QByteArray, QByteArray> headers; // lower-case names, values unfolded
        QByteArray body; // transfer encoding undone
        QString fileName; // of an attachment (RFC 2231 or plain)
        QByteArray contentType() const; // without parameters, lower case
    };
    struct Mail
    {
        QMap<QByteArray, QByteArray> headers;
        QList<Part> parts; // the single part itself when the message is not multipart
        QString header(const QByteArray &name) const; // RFC 2047 words decoded
    };
    static Mail parse(const QByteArray &message);
    // RFC 2047 "B" and "Q" words decoded (blanks between two words dropped).
    static QString decodeWords(const QByteArray &value);

private:
    void onConnection(QTcpSocket *socket);
    void onData(QTcpSocket *socket);
    void handleLine(QTcpSocket *socket, int index, const QByteArray &line);
    void reply(QTcpSocket *socket, const QByteArray &text);
    void startTls(QTcpSocket *socket);

    std::unique_ptr<LoopbackServerThread> m_server; // made last, ended first
    mutable QMutex m_mutex;
    Refuse m_refuse = Refuse::Nothing;
    QByteArray m_user;
    QByteArray m_password;
    bool m_silent = false;
    Tls m_tls = Tls::None;
    QByteArray m_certificate; // PEM
    QByteArray m_key; // PEM
    QString m_caFile;
    QString m_folder;
    QList<Session> m_sessions;
};
