/*
 * Supplies the PostgreSQL spellings of the SqlDialect hooks: column and blob types, catalog and
 * existence queries, database creation, date and string expressions, error classes, locks and
 * connection setup.
 */
#pragma once

#include "SqlDialect.h"

// PostgreSQL 15 (server mode).
class PostgresDialect final : public SqlDialect
{
public:
    DbKind kind() const override { return DbKind::PostgreSQL; }
    QString name() const override { return QStringLiteral("PostgreSQL"); }
    QString identityColumnType() const override;
    QString blobType() const override { return QStringLiteral("BYTEA"); }
    // Money columns are stored as a binary floating type, not as an exact decimal type.
    QString moneyType() const override { return QStringLiteral("DOUBLE PRECISION"); }
    QString blobLiteral(const QByteArray &bytes) const override;
    // PostgreSQL changes a column's type in place with ALTER COLUMN ... TYPE. The table name
    // passes through tableRef, but the column name is inserted exactly as given.
    QString alterColumnTypeSql(const QString &table, const QString &column, const QString &type) const override
    {
        return QStringLiteral("ALTER TABLE ") + tableRef(table) + QStringLiteral(" ALTER COLUMN ") + column
               + QStringLiteral(" TYPE ") + type;
    }
    QString addIdentityColumnSql(const QString &table, const QString &column) const override;
    QString identityCatchUpSql(const QString &table, const QString &column) const override;
    QString tableExistsSql(const QString &table) const override;
    QString viewExistsSql(const QString &view) const override;
    QString indexExistsSql(const QString &index) const override;
    QString tableListSql() const override;
    QVector<ColumnInfo> columns(QSqlDatabase db, const QString &table) const override;
    QString databaseListSql() const override;
    QString databaseExistsSql(const QString &name) const override;
    QString createDatabaseSql(const QString &name) const override;
    QString dropDatabaseSql(const QString &name) const override;
    // PostgreSQL folds unquoted identifiers to lower case, so database names are compared and
    // created in lower case. For example "Morvani" becomes "morvani".
    QString databaseName(const QString &name) const override { return name.toLower(); }
    QString dayOf(const QString &expr) const override;
    QString addDays(const QString &expr, int days) const override;
    QString timeText(const QString &expr) const override;
    QString monthOf(const QString &expr) const override;
    QString dayOfMonthOf(const QString &expr) const override;
    QString yearOf(const QString &expr) const override;
    QString instr(const QString &needle, const QString &haystack) const override;
    QString combineDateTime(const QString &dateExpr, const QString &timeExpr) const override;
    QString castFloat(const QString &expr) const override;
    // byte-wise order whatever the collation, so that LIKE finds a prefix's range in the index
    QString patternOps() const override { return QStringLiteral(" text_pattern_ops"); }
    // With enable_seqscan off the planner avoids sequential scans when it can use an index. RESET
    // returns the setting to the server's default for the session.
    QString preferIndexesSql(bool on) const override
    {
        return on ? QStringLiteral("SET enable_seqscan TO off") : QStringLiteral("RESET enable_seqscan");
    }
    SqlErrorClass classify(const QSqlError &error) const override;
    QString resourceLockSql(const QString &table, int kind, int id) const override;
    // pg_backend_pid gives the server process of the current connection, which identifies the
    // session.
    QString backendIdSql() const override { return QStringLiteral("SELECT pg_backend_pid()"); }
    // QPSQL is the name of Qt's PostgreSQL driver plugin, which QSqlDatabase loads by this name.
    QString driverName() const override { return QStringLiteral("QPSQL"); }
    bool prepareConnection(QSqlDatabase &db, QString *error) const override;
    bool isReadOnly(QSqlDatabase &db) const override;
    void applyCommandTimeout(QSqlDatabase &db, int seconds) const override;
    QStringList compatFunctionStatements() const override;
};
