#include "ErrorReporter.h"

#include "CoreServices.h"
#include "IniFile.h"
#include "ProgramContext.h"
#include "SettingsStore.h"
#include "UiSeam.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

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

bool ErrorReporter::ErrorReport(const QString &text)
{
    const QString safe = redactSecrets(text);
    // a switch that cannot be read (database gone) keeps its default: the report is not lost
    auto on = [this](const QString &key) {
        bool ok = true;
        const QString v = m_settings.ConfigRead(errorSection, key, QStringLiteral("1"), &ok);
        return (ok ? v : QStringLiteral("1")) == QLatin1String("1");
    };
    const bool shown = on(QStringLiteral("Error Mesajlarini Goster"));
    if (shown) {
        const CoreServices *cs = CoreServices::current();
        m_ui.message(UiSeam::Kind::Error, (m_context.foreignLanguage && cs) ? cs->tr(safe) : safe);
    }
    if (on(QStringLiteral("Error Mesajlarini Kaydet")))
        writeLog(safe);
    return shown;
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

namespace {

// A token of SQL text, as far as the mask needs to know it.
struct Token
{
    enum Kind { Word, Literal, Open, Close, Comma, Operator, End, Other };
    Kind kind;
    int start;
    int end; // one past the last character
    QString word; // upper-cased word (quoted names without their quotes)
};

QVector<Token> tokens(const QString &s)
{
    QVector<Token> out;
    int i = 0;
    const int n = s.size();
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const int start = i;
        if (c == QLatin1Char('\'')) {
            ++i;
            while (i < n) {
                if (s.at(i) == QLatin1Char('\'')) {
                    if (i + 1 < n && s.at(i + 1) == QLatin1Char('\'')) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            out.append({Token::Literal, start, i, {}});
        } else if (c == QLatin1Char('"')) {
            const int close = s.indexOf(QLatin1Char('"'), i + 1);
            i = close < 0 ? n : close + 1;
            out.append({Token::Word, start, i, s.mid(start + 1, i - start - 2).toUpper()});
        } else if (c.isLetterOrNumber() || c == QLatin1Char('_')) {
            while (i < n && (s.at(i).isLetterOrNumber() || s.at(i) == QLatin1Char('_')))
                ++i;
            out.append({Token::Word, start, i, s.mid(start, i - start).toUpper()});
        } else if (c == QLatin1Char('(')) {
            out.append({Token::Open, start, ++i, {}});
        } else if (c == QLatin1Char(')')) {
            out.append({Token::Close, start, ++i, {}});
        } else if (c == QLatin1Char(',')) {
            out.append({Token::Comma, start, ++i, {}});
        } else if (c == QLatin1Char(';')) {
            out.append({Token::End, start, ++i, {}});
        } else if (QStringLiteral("=<>!").contains(c)) {
            while (i < n && QStringLiteral("=<>!").contains(s.at(i)))
                ++i;
            out.append({Token::Operator, start, i, {}});
        } else {
            out.append({Token::Other, start, ++i, {}});
        }
    }
    return out;
}

bool isSecretName(const Token &t)
{
    return t.kind == Token::Word && ErrorReporter::mentionsSecret(t.word);
}

// Words that end the term a column name begins.
bool endsTerm(const Token &t)
{
    static const QStringList words = {
        QStringLiteral("AND"),   QStringLiteral("OR"),       QStringLiteral("WHERE"),
        QStringLiteral("SET"),   QStringLiteral("FROM"),     QStringLiteral("VALUES"),
        QStringLiteral("ORDER"), QStringLiteral("GROUP"),    QStringLiteral("HAVING"),
        QStringLiteral("LIMIT"), QStringLiteral("RETURNING"), QStringLiteral("UNION"),
        QStringLiteral("INTO"),  QStringLiteral("SELECT"),
    };
    return t.kind == Token::Word && words.contains(t.word);
}

// The literals that stand for a password: those compared with or given to a password column
// ("SIFRESI='x'", "SIFRESI IN ('x')", "'x'=SIFRESI"), and those an INSERT lists in a password
// column's place. Other literals (a user code, a name) stay as they are.
QVector<int> secretLiterals(const QVector<Token> &t)
{
    QVector<int> out;
    const int n = t.size();
    for (int i = 0; i < n; ++i) {
        if (!isSecretName(t[i]))
            continue;
        if (i >= 2 && t[i - 1].kind == Token::Operator && t[i - 2].kind == Token::Literal)
            out << i - 2;
        int depth = 0;
        for (int j = i + 1; j < n; ++j) {
            const Token &x = t[j];
            if (x.kind == Token::Open) {
                ++depth;
            } else if (x.kind == Token::Close) {
                if (depth == 0)
                    break;
                --depth;
            } else if ((x.kind == Token::Comma && depth == 0) || x.kind == Token::End
                       || (depth == 0 && endsTerm(x))) {
                break;
            } else if (x.kind == Token::Literal) {
                out << j;
            }
        }
    }
    // INSERT INTO t (columns) VALUES (values)[, (values)...]
    for (int i = 0; i + 3 < n; ++i) {
        if (!(t[i].kind == Token::Word && t[i].word == QLatin1String("INSERT")))
            continue;
        int j = i + 1;
        while (j < n && t[j].kind != Token::Open && !endsTerm(t[j]) && t[j].kind != Token::End)
            ++j; // INTO and the table name
        if (j < n && t[j].kind == Token::Word && t[j].word == QLatin1String("INTO"))
            ++j;
        while (j < n && t[j].kind != Token::Open && t[j].kind != Token::End
               && !(t[j].kind == Token::Word && t[j].word == QLatin1String("VALUES")))
            ++j;
        if (j >= n || t[j].kind != Token::Open)
            continue;
        QVector<bool> secretColumn {false};
        for (++j; j < n && t[j].kind != Token::Close; ++j) {
            if (t[j].kind == Token::Comma)
                secretColumn << false;
            else if (isSecretName(t[j]))
                secretColumn.last() = true;
        }
        if (!secretColumn.contains(true) || ++j >= n
            || !(t[j].kind == Token::Word && t[j].word == QLatin1String("VALUES")))
            continue;
        ++j;
        while (j < n && t[j].kind == Token::Open) {
            int depth = 0;
            int column = 0;
            for (++j; j < n; ++j) {
                const Token &x = t[j];
                if (x.kind == Token::Open) {
                    ++depth;
                } else if (x.kind == Token::Close) {
                    if (depth == 0)
                        break;
                    --depth;
                } else if (x.kind == Token::Comma && depth == 0) {
                    ++column;
                } else if (x.kind == Token::Literal && column < secretColumn.size()
                           && secretColumn[column]) {
                    out << j;
                }
            }
            ++j; // past the closing bracket
            if (j < n && t[j].kind == Token::Comma)
                ++j;
        }
        i = j - 1;
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

QString unquoted(const QString &text, const Token &literal);

// A literal that itself names a password (a settings key such as 'HOTEL SQL Numeric Pswd
// Encrypted') says that the statement carries one without saying in which column: then every
// other literal of it counts as secret; the naming literals stay readable.
QVector<int> literalsBesideSecretNames(const QString &text, const QVector<Token> &t)
{
    QVector<int> others;
    bool named = false;
    for (int i = 0; i < t.size(); ++i) {
        if (t[i].kind != Token::Literal)
            continue;
        if (ErrorReporter::mentionsSecret(unquoted(text, t[i])))
            named = true;
        else
            others << i;
    }
    return named ? others : QVector<int>();
}

QVector<int> passwordLiterals(const QString &text, const QVector<Token> &t)
{
    QVector<int> out = secretLiterals(t) + literalsBesideSecretNames(text, t);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

QString unquoted(const QString &text, const Token &literal)
{
    QString v = text.mid(literal.start + 1, literal.end - literal.start - 1);
    if (v.endsWith(QLatin1Char('\'')))
        v.chop(1);
    return v.replace(QStringLiteral("''"), QStringLiteral("'"));
}

// Replaces the given literals of a text by '***' and adds their values to the list.
QString maskLiterals(const QString &text, const QVector<Token> &t, const QVector<int> &which,
                     QStringList *values)
{
    QString out = text;
    for (int k = which.size() - 1; k >= 0; --k) {
        const Token &lit = t[which[k]];
        if (values)
            *values << unquoted(text, lit);
        out.replace(lit.start, lit.end - lit.start, QStringLiteral("'***'"));
    }
    return out;
}

} // namespace

QString ErrorReporter::redactSecrets(const QString &text, const QString &statement)
{
    if (!mentionsSecret(text) && !mentionsSecret(statement))
        return text;

    // the password values the statement carries, to be hidden wherever they appear
    QStringList values;
    const QVector<Token> statementTokens = tokens(statement);
    maskLiterals(statement, statementTokens, passwordLiterals(statement, statementTokens), &values);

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

    const QVector<Token> textTokens = tokens(out);
    const bool hintOnly = mentionsSecret(statement) && literalValues(statement).isEmpty()
                          && statementTokens.size() <= 1;
    if (hintOnly) {
        // told only that the text is about a password, not which value it is: every literal
        QVector<int> all;
        for (int i = 0; i < textTokens.size(); ++i) {
            if (textTokens[i].kind == Token::Literal)
                all << i;
        }
        out = maskLiterals(out, textTokens, all, &values);
    } else {
        out = maskLiterals(out, textTokens, passwordLiterals(out, textTokens), &values);
    }

    // the values themselves elsewhere (the server's row details), longest first
    std::sort(values.begin(), values.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &v : qAsConst(values)) {
        if (v.size() >= 2 && v != QLatin1String("***"))
            out.replace(v, QStringLiteral("***"));
    }
    return out;
}
