#pragma once

#include <QString>

// The SMTP account mail leaves through: where the server is, how the connection is secured,
// the login and the sender shown to the recipient. MailSettings keeps it in the settings
// store; SmtpClient uses it without asking where it came from.
struct MailAccount
{
    // How the connection is secured: plain (port 25), plain upgraded by STARTTLS before the
    // login (port 587, refused when the server does not offer it) or TLS from the first byte
    // (smtps, port 465).
    enum class Security { None = 0, StartTls = 1, Tls = 2 };

    QString server;
    int port = 587;
    Security security = Security::StartTls;
    QString user; // empty: the server takes mail without a login
    QString password;
    QString senderAddress; // empty: the user name when it is an address
    QString senderName;
    // Certificates (PEM) a TLS server is checked against instead of the system's, for a
    // server signed by the company's own authority; empty: the system's store.
    QString caFile;

    // The sender's address as sent: the setting, else the user name when it holds an "@".
    QString fromAddress() const
    {
        if (!senderAddress.trimmed().isEmpty())
            return senderAddress.trimmed();
        return user.contains(QLatin1Char('@')) ? user.trimmed() : QString();
    }
    static int defaultPort(Security security)
    {
        return security == Security::Tls ? 465 : security == Security::StartTls ? 587 : 25;
    }
};
