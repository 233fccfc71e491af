#pragma once

#include <QString>

// What a design asks of the mail export through "SetMailExportInfo(a,b,c,d)": the recipient,
// the subject, the sender address and the message text. "." means not given: the export then
// takes the report's own values.
struct MailExportInfo
{
    // How the designer lists the function among the design functions.
    static QString functionSignature()
    {
        return QStringLiteral("function SetMailExportInfo(a,b,c,d:string):string");
    }
    static QString functionCategory() { return QStringLiteral("Morvani"); }
    static QString functionDescription()
    {
        return QStringLiteral(
            "Mail ile export etmek için parametreleri belirler. Alıcı Mail Adresi, "
            "Konu, Gönderen Mail Adresi, Gönderen Adı");
    }

    static QString notGiven() { return QStringLiteral("."); }
    static bool isGiven(const QString &value) { return value != notGiven(); }

    QString recipient = notGiven();
    QString subject = notGiven();
    QString fromAddress = notGiven();
    QString fromName = notGiven();
    QString body = notGiven();

    void reset() { *this = MailExportInfo(); }
};
