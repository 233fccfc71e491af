#pragma once

#include <QString>

// What a design asks of the mail export through "SetMailExportInfo(a,b,c,d)": the recipient,
// the subject, the sender address and the message text. "." means not given: the export then
// takes the report's own values.
struct MailExportInfo
{
    static QString notGiven() { return QStringLiteral("."); }
    static bool isGiven(const QString &value) { return value != notGiven(); }

    QString recipient = notGiven();
    QString subject = notGiven();
    QString fromAddress = notGiven();
    QString fromName = notGiven();
    QString body = notGiven();

    void reset() { *this = MailExportInfo(); }
};
