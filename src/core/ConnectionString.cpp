#include "ConnectionString.h"

#include <QRegularExpression>

ConnectionString::ConnectionString(const QString &text)
    : m_text(text)
{
    const QStringList items = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &it : items) {
        const int eq = it.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        m_keys << it.left(eq).trimmed();
        m_values << it.mid(eq + 1);
    }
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
    const int sep = ds.lastIndexOf(QRegularExpression(QStringLiteral("[:,]")));
    return sep > 0 ? ds.left(sep) : ds;
}

int ConnectionString::port() const
{
    const QString ds = dataSource().trimmed();
    const int sep = ds.lastIndexOf(QRegularExpression(QStringLiteral("[:,]")));
    return sep > 0 ? ds.mid(sep + 1).toInt() : 0;
}

QString ConnectionString::redacted() const
{
    QString out;
    for (int i = 0; i < m_keys.size(); ++i) {
        out += m_keys[i] + QLatin1Char('=');
        out += m_keys[i].compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0 ? QStringLiteral("***") : m_values[i];
        out += QLatin1Char(';');
    }
    return out;
}
