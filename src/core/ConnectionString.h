#pragma once

#include <QString>
#include <QStringList>

// The connection string kept as text in the old ADO form
// ("Provider=…;User ID=…;Password=…;Initial Catalog=…;Data Source=…"), parsed for Qt SQL.
// Providers: "SQLite" (Data Source = file), "PostgreSQL" (Data Source = host[:port]), and
// "ODBC" (Data Source = DSN or driver string); "SQLOLEDB" is read as PostgreSQL.
// A value may stand in double or single quotes (the quote doubled inside), so that it can hold
// a ";"; unquoted values run up to the next ";".
class ConnectionString
{
public:
    explicit ConnectionString(const QString &text = {});

    // A value as it must be written into the text: in double quotes (inner ones doubled) when
    // it holds a ";", begins with a quote or has blanks at its ends; otherwise unchanged.
    static QString quoteValue(const QString &value);

    QString item(const QString &key) const; // case-insensitive, empty when absent
    bool has(const QString &key) const;

    QString provider() const { return item(QStringLiteral("Provider")); }
    QString driverName() const;             // QSQLITE, QPSQL, QODBC; empty when unknown
    QString dataSource() const { return item(QStringLiteral("Data Source")); }
    QString catalog() const { return item(QStringLiteral("Initial Catalog")); }
    QString userId() const { return item(QStringLiteral("User ID")); }
    QString password() const { return item(QStringLiteral("Password")); }
    QString host() const;                   // Data Source without port
    int port() const;                       // 0 when not given

    // The text with its password item masked, for logs and messages.
    QString redacted() const;

    const QString &text() const { return m_text; }

private:
    QString m_text;
    QStringList m_keys;
    QStringList m_values;
};
