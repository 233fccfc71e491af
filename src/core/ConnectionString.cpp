/*
 * Parses a connection string's text once, in the constructor, into parallel lists of keys and
 * values. The lookups then search those lists without regard to case. The driver name, host and
 * port are derived from the Provider and Data Source items. quoteValue and redacted turn values
 * back into text that this parser reads the same way.
 */
#include "ConnectionString.h"

#include <QRegularExpression>

ConnectionString::ConnectionString(const QString &text)
    : m_text(text)
{
    // Each pass reads one item starting at i: the key up to the next "=", then a quoted or a plain
    // value. It leaves i just past the ";" that ends the item, or at n when none follows.
    const int n = text.size();
    int i = 0;
    while (i < n) {
        const int eq = text.indexOf(QLatin1Char('='), i);
        const int semi = text.indexOf(QLatin1Char(';'), i);
        // A ";" before the next "=" means the item starting at i has no "=". For example, in
        // "abc;User ID=x" the text "abc" is skipped and parsing resumes at "User ID".
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            // an item without "=" carries nothing
            if (semi < 0)
                break;
            i = semi + 1;
            continue;
        }
        const QString key = text.mid(i, eq - i).trimmed();
        QString value;
        bool quoted = false;
        int k = eq + 1;
        // Blanks after "=" are skipped only to see whether the value opens with a quote. An
        // unquoted value is taken from just after the "=" and keeps them.
        while (k < n && text.at(k) == QLatin1Char(' '))
            ++k;
        if (k < n && (text.at(k) == QLatin1Char('"') || text.at(k) == QLatin1Char('\''))) {
            const QChar quote = text.at(k);
            int p = k + 1;
            while (p < n) {
                if (text.at(p) == quote) {
                    // A doubled quote inside stands for one quote character: Password='a''b' gives
                    // a'b.
                    if (p + 1 < n && text.at(p + 1) == quote) {
                        value += quote;
                        p += 2;
                        continue;
                    }
                    quoted = true;
                    ++p;
                    break;
                }
                value += text.at(p++);
            }
            if (quoted) {
                // Anything between the closing quote and the next ";" is dropped.
                const int next = text.indexOf(QLatin1Char(';'), p);
                i = next < 0 ? n : next + 1;
            }
        }
        if (!quoted) {
            // an opening quote without its closing one is an ordinary character
            const int next = text.indexOf(QLatin1Char(';'), eq + 1);
            value = text.mid(eq + 1, (next < 0 ? n : next) - eq - 1);
            i = next < 0 ? n : next + 1;
        }
        // An item with an empty key, such as "=x", is stepped over (i has already moved on) but
        // not kept.
        if (key.isEmpty())
            continue;
        // Duplicate keys are all kept, and item() and has() answer with the first one.
        m_keys << key;
        m_values << value;
    }
}

QString ConnectionString::quoteValue(const QString &value)
{
    // These are the cases the parser would read differently if written bare: a ";" would end the
    // value early, and a leading quote would open a quoted value.
    const bool needs = value.contains(QLatin1Char(';')) || value.startsWith(QLatin1Char('"'))
                       || value.startsWith(QLatin1Char('\'')) || value.startsWith(QLatin1Char(' '))
                       || value.endsWith(QLatin1Char(' '));
    if (!needs)
        return value;
    QString v = value;
    // Only double quotes are doubled, because the result is enclosed in double quotes. For
    // example, a;"b becomes "a;""b".
    v.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

QString ConnectionString::item(const QString &key) const
{
    for (int i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i].compare(key, Qt::CaseInsensitive) == 0)
            return m_values[i];
    }
    return {};
}

bool ConnectionString::has(const QString &key) const
{
    for (const QString &k : m_keys) {
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString ConnectionString::driverName() const
{
    // Matched by prefix, so "PostgreSQL", "SQLite3" or "SQLOLEDB.1" all map to a driver.
    const QString p = provider().trimmed().toUpper();
    if (p.startsWith(QLatin1String("SQLITE")))
        return QStringLiteral("QSQLITE");
    if (p.startsWith(QLatin1String("POSTGRES")) || p.startsWith(QLatin1String("SQLOLEDB")))
        return QStringLiteral("QPSQL");
    if (p.startsWith(QLatin1String("ODBC")) || p.startsWith(QLatin1String("MSDASQL")))
        return QStringLiteral("QODBC");
    return {};
}

QString ConnectionString::host() const
{
    QString ds = dataSource().trimmed();
    // The last ":" or "," splits off the port: "db.local:5433" gives host "db.local". When there
    // is no separator, or it stands at position 0, the whole text is the host.
    const int sep = ds.lastIndexOf(QRegularExpression(QStringLiteral("[:,]")));
    return sep > 0 ? ds.left(sep) : ds;
}

int ConnectionString::port() const
{
    const QString ds = dataSource().trimmed();
    const int sep = ds.lastIndexOf(QRegularExpression(QStringLiteral("[:,]")));
    // A missing separator or a port that is no number gives 0. For example, "db.local:5433" gives
    // 5433.
    return sep > 0 ? ds.mid(sep + 1).toInt() : 0;
}

QString ConnectionString::redacted() const
{
    QString out;
    for (int i = 0; i < m_keys.size(); ++i) {
        out += m_keys[i] + QLatin1Char('=');
        // Only the key spelled Password (in any case) is masked. The other values are written back
        // through quoteValue, so the output parses into the same items.
        out += m_keys[i].compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0 ? QStringLiteral("***")
                                                                                      : quoteValue(m_values[i]);
        out += QLatin1Char(';');
    }
    return out;
}
