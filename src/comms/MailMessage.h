#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// One mail: the recipients, subject, text and attached files, and the message it becomes on
// the wire (MIME: UTF-8 text, RFC 2047 subject and names, attachments in Base64 with their
// file names and content types). The sender is filled from the mail account when it is sent.
struct MailMessage
{
    QString to; // one or more addresses, separated by ";" or ","; "Name <address>" is allowed
    QString subject;
    QString body;
    QStringList attachments; // paths of the files to attach
    QString fromAddress;
    QString fromName;

    // The bare addresses of `to`, in order, blanks and empty entries left out.
    QStringList recipients() const;

    // The message as sent: headers and parts with CR LF line ends. False, with the reason in
    // Turkish, when an address is not usable or an attachment cannot be read.
    bool build(QByteArray *out, QString *reason,
               const QDateTime &date = QDateTime::currentDateTime()) const;

    // An address that can go into an envelope and a header as it is: ASCII, one "@" with
    // text on both sides, no blanks, control characters, brackets, quotes or separators.
    static bool isUsableAddress(const QString &address);
    // A header text: ASCII stays as it is; otherwise RFC 2047 "B" words in UTF-8, each at
    // most 75 characters, never cutting a character, joined by folding (CR LF and a blank).
    static QByteArray encodeHeaderText(const QString &text);
    // The content type of a file by its extension ("application/pdf" for ".pdf"),
    // "application/octet-stream" when unknown.
    static QByteArray contentType(const QString &fileName);
};
