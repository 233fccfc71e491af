/*
 * Declares the SQLite dialect and keeps its short answers inline. Identity columns come from the
 * column type INTEGER PRIMARY KEY AUTOINCREMENT, so addIdentityColumnSql gives no statement. Money
 * is stored as REAL and binary data as BLOB. Plans are read with EXPLAIN QUERY PLAN, and a failed
 * statement does not spoil the open transaction. The longer methods are defined in
 * SqliteDialect.cpp.
 */
#pragma once

#include "SqlDialect.h"

// SQLite 3.40 (file mode).
class SqliteDialect final : public SqlDialect
{
public:
    DbKind kind() const override { return DbKind::SQLite; }
    QString name() const override { return QStringLiteral("SQLite"); }
    QString identityColumnType() const override;
    QString blobType() const override { return QStringLiteral("BLOB"); }
    QString moneyType() const override { return QStringLiteral("REAL"); }
    // An empty string means no extra statement is needed to add an identity column.
    QString addIdentityColumnSql(const QString &, const QString &) const override { return {}; }
    QString tableExistsSql(const QString &table) const override;
    QString viewExistsSql(const QString &view) const override;
    QString indexExistsSql(const QString &index) const override;
    QString tableListSql() const override;
    QVector<ColumnInfo> columns(QSqlDatabase db, const QString &table) const override;
    QString dayOf(const QString &expr) const override;
    QString addDays(const QString &expr, int days) const override;
    QString timeText(const QString &expr) const override;
    QString monthOf(const QString &expr) const override;
    QString dayOfMonthOf(const QString &expr) const override;
    QString yearOf(const QString &expr) const override;
    QString instr(const QString &needle, const QString &haystack) const override;
    QString combineDateTime(const QString &dateExpr, const QString &timeExpr) const override;
    QString ciLike(const QString &expr, const QString &pattern) const override;
    QString ciPrefix(const QString &expr, const QString &prefix) const override;
    QString explainSql(const QString &sql) const override { return QStringLiteral("EXPLAIN QUERY PLAN ") + sql; }
    SqlErrorClass classify(const QSqlError &error) const override;
    QString driverName() const override { return QStringLiteral("QSQLITE"); }
    bool prepareConnection(QSqlDatabase &db, QString *error) const override;
    bool isReadOnly(QSqlDatabase &db) const override;
    // After a failed statement the transaction can still be used, so work already done in it need
    // not be rolled back.
    bool failedStatementSpoilsTransaction() const override { return false; }
    void applyCommandTimeout(QSqlDatabase &db, int seconds) const override;
    QString rewriteLegacy(const QString &sql) const override;
};
