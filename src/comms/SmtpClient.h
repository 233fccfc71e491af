#pragma once

#include "MailAccount.h"

#include <QString>

struct MailMessage;

// Sends one mail through the account's SMTP server with libcurl: smtp:// or smtps://, STARTTLS
// when the account asks for it (never falling back to plain text then), the login when the
// account has a user, MAIL FROM, one RCPT TO per recipient and the MIME message.
//
// send() blocks the calling thread until the server has taken the message, refused it, or a
// time-out ran out; run it on a worker thread when a window must stay alive meanwhile. Each
// call uses a handle of its own, so clients in different threads do not meet. A send is a
// success only when the server accepted the whole message for every recipient: a refused
// recipient fails the whole send.
class SmtpClient
{
public:
    struct Result
    {
        bool ok = false;
        bool timedOut = false;
        int replyCode = 0; // the server's last reply code; 0 when it never answered
        QString reason; // Turkish, for the person at the desk; empty on success
    };

    static constexpr int DefaultConnectTimeoutMs = 10000;
    static constexpr int DefaultReadTimeoutMs = 30000;
    static constexpr int DefaultTotalTimeoutMs = 300000;

    explicit SmtpClient(MailAccount account);

    // Time to establish the connection.
    void setConnectTimeout(int ms) { m_connectTimeoutMs = ms; }
    // Longest wait for a reply of the server or for data to move (whole seconds, rounded up).
    void setReadTimeout(int ms) { m_readTimeoutMs = ms; }
    // The whole send; 0: no limit beyond the other two.
    void setTotalTimeout(int ms) { m_totalTimeoutMs = ms; }

    // The account's sender goes into the message (its own sender fields are ignored).
    Result send(const MailMessage &message) const;

    // "smtp://host:port" or "smtps://host:port".
    QString url() const;

private:
    MailAccount m_account;
    int m_connectTimeoutMs = DefaultConnectTimeoutMs;
    int m_readTimeoutMs = DefaultReadTimeoutMs;
    int m_totalTimeoutMs = DefaultTotalTimeoutMs;
};
