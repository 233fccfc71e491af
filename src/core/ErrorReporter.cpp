#include "ErrorReporter.h"

#include "CoreServices.h"
#include "IniFile.h"
#include "ProgramContext.h"
#include "SettingsStore.h"
#include "UiSeam.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString errorSection = QStringLiteral("Error Handling");

const QRegularExpression &secretWord()
{
    static const QRegularExpression re(QStringLiteral("[sş][iıİI]fre|passw|pswd|pwd|parola"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &quotedLiteral()
{
    static const QRegularExpression re(QStringLiteral("'((?:[^']|'')*)'"));
    return re;
}

// The literal values of a text, quotes undoubled.
QStringList literalValues(const QString &text)
{
    QStringList values;
    auto it = quotedLiteral().globalMatch(text);
    while (it.hasNext()) {
        QString v = it.next().captured(1);
        v.replace(QStringLiteral("''"), QStringLiteral("'"));
        values << v;
    }
    return values;
}

} // namespace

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
    // a switch that cannot be read (database gone) keeps its default: the report is not lost
    auto on = [this](const QString &key) {
        bool ok = true;
        const QString v = m_settings.ConfigRead(errorSection, key, QStringLiteral("1"), &ok);
        return (ok ? v : QStringLiteral("1")) == QLatin1String("1");
    };
    if (on(QStringLiteral("Error Mesajlarini Goster"))) {
        const CoreServices *cs = CoreServices::current();
        m_ui.message(UiSeam::Kind::Error, (m_context.foreignLanguage && cs) ? cs->tr(safe) : safe);
    }
    if (on(QStringLiteral("Error Mesajlarini Kaydet")))
        writeLog(safe);
}

bool ErrorReporter::writeLog(const QString &text)
{
    const QString path = logPath();
    const QDateTime now = m_context.now();
    const QString day = now.toString(QStringLiteral("dd.MM.yyyy"));
    IniFile ini(path);
    bool ok = ini.load();
    if (ok) {
        // an INI value is one line
        QString value = text;
        value.replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
        ini.setValue(day,
                     now.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" : ")
                         + m_context.userCode,
                     value);
        ok = ini.save();
    }
    if (!ok) {
        // set the unwritable log aside so that the next report starts a new one; a second
        // rotation on the same day gets a number
        const QString folder = QFileInfo(path).absolutePath() + QLatin1Char('/');
        QString rotated = folder + day + QStringLiteral("ErrorLog.Txt");
        for (int n = 2; QFileInfo::exists(rotated) && n < 100; ++n)
            rotated = folder + day + QLatin1Char('-') + QString::number(n)
                + QStringLiteral("ErrorLog.Txt");
        QDir().rename(path, rotated); // a file, or a folder standing in its place; failure ignored
    }
    return ok;
}

bool ErrorReporter::mentionsSecret(const QString &text)
{
    return secretWord().match(text).hasMatch();
}

QString ErrorReporter::redactSecrets(const QString &text, const QString &statement)
{
    if (!mentionsSecret(text) && !mentionsSecret(statement))
        return text;

    // values the statement (or the text) carries, to be hidden wherever they appear
    QStringList values = literalValues(statement) + literalValues(text);

    // the server quotes the statement around the error position (a line followed by a caret
    // line) and may cut it inside a literal: drop both lines
    static const QRegularExpression caret(QStringLiteral("^\\s*\\^\\s*$"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    QStringList kept;
    for (const QString &line : lines) {
        if (caret.match(line).hasMatch()) {
            if (!kept.isEmpty())
                kept.removeLast();
            continue;
        }
        kept << line;
    }
    QString out = kept.join(QLatin1Char('\n'));

    // connection string items
    static const QRegularExpression connPwd(QStringLiteral("((?:Password|Pwd)\\s*=)[^;]*"),
                                            QRegularExpression::CaseInsensitiveOption);
    out.replace(connPwd, QStringLiteral("\\1***"));
    // every quoted literal; an unterminated one to the end
    static const QRegularExpression literal(QStringLiteral("'(?:[^']|'')*(?:'|$)"));
    out.replace(literal, QStringLiteral("'***'"));
    // the values themselves elsewhere (the server's row details), longest first
    std::sort(values.begin(), values.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &v : qAsConst(values)) {
        if (v.size() >= 2 && v != QLatin1String("***"))
            out.replace(v, QStringLiteral("***"));
    }
    return out;
}
