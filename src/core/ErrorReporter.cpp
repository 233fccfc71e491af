#include "ErrorReporter.h"

#include "CoreServices.h"
#include "IniFile.h"
#include "ProgramContext.h"
#include "SettingsStore.h"
#include "UiSeam.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

ErrorReporter::ErrorReporter(ProgramContext &context, SettingsStore &settings, UiSeam &ui)
    : m_context(context)
    , m_settings(settings)
    , m_ui(ui)
{
}

QString ErrorReporter::logPath() const
{
    return m_context.subFolder(QStringLiteral("Errors")) + QStringLiteral("ErrorLog.Txt");
}

void ErrorReporter::ErrorReport(const QString &text)
{
    const QString safe = redactSecrets(text);
    if (m_settings.ConfigRead(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Goster"), QStringLiteral("1"))
        == QLatin1String("1")) {
        const CoreServices *cs = CoreServices::current();
        m_ui.message(UiSeam::Kind::Error, (m_context.foreignLanguage && cs) ? cs->tr(safe) : safe);
    }
    if (m_settings.ConfigRead(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Kaydet"), QStringLiteral("1"))
        == QLatin1String("1"))
        writeLog(safe);
}

bool ErrorReporter::writeLog(const QString &text)
{
    const QString path = logPath();
    const QDateTime now = m_context.now();
    IniFile ini(path);
    bool ok = ini.load();
    if (ok) {
        QString value = text;
        value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        ini.setValue(now.toString(QStringLiteral("dd.MM.yyyy")),
                     now.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" : ") + m_context.userCode, value);
        ok = ini.save();
    }
    if (!ok) {
        const QString rotated = QFileInfo(path).absolutePath() + QLatin1Char('/')
                                + now.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("ErrorLog.Txt");
        QFile::rename(path, rotated);
    }
    return ok;
}

QString ErrorReporter::redactSecrets(const QString &text)
{
    static const QRegularExpression secretWord(QStringLiteral("SIFRE|PASSWORD|PSWD|PAROLA"),
                                               QRegularExpression::CaseInsensitiveOption);
    if (!secretWord.match(text).hasMatch())
        return text;
    // connection string items
    static const QRegularExpression connPwd(QStringLiteral("(Password\\s*=)[^;]*"), QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(connPwd, QStringLiteral("\\1***"));
    // every quoted literal of a statement that touches a password column
    static const QRegularExpression literal(QStringLiteral("'(?:[^']|'')*'"));
    out.replace(literal, QStringLiteral("'***'"));
    return out;
}
