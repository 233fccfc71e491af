#pragma once

#include "EException.h"
#include "FieldKind.h"
#include "SqlDialect.h"

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <functional>

// A database error raised to the caller, with its class for the callers that act on it.
class EDatabaseError : public EException
{
public:
    EDatabaseError(const QString &message, SqlErrorClass cls = SqlErrorClass::Other)
        : EException(message), m_class(cls) {}
    SqlErrorClass errorClass() const { return m_class; }

private:
    SqlErrorClass m_class;
};

// A connection of the program: the connection string as text, the session properties stamped
// on change-log rows, a before-connect step that rebuilds the string, and the one path every
// statement takes (so that the slow-statement log and the command time-out apply everywhere).
class TMorvaniDB : public QObject
{
    Q_OBJECT
public:
    explicit TMorvaniDB(const QString &name, QObject *parent = nullptr);
    ~TMorvaniDB() override;

    // session properties, empty until login
    QString eUserCode;
    QString eUserLang;
    QString eSUBEID;

    QString connectionString() const { return m_connectionString; }
    void setConnectionString(const QString &text); // closes the connection first

    // Runs before every connect; it may rebuild the connection string.
    std::function<void(TMorvaniDB &)> beforeConnect;
    // Runs around every statement (slow-statement log).
    std::function<void(TMorvaniDB &, const QString &)> onStatementBegin;
    std::function<void(TMorvaniDB &, const QString &)> onStatementEnd;

    int connectionTimeout = 45;
    int commandTimeout() const { return m_commandTimeout; }
    void setCommandTimeout(int seconds);

    // Opens when closed; throws EDatabaseError with the provider's text when it cannot.
    void open();
    bool isOpen() const;
    void close();
    // The open Qt connection (opening it when needed; throws like open()).
    QSqlDatabase database();

    DbKind kind() const;
    const SqlDialect &dialect() const;

    // Runs one statement on q (which must belong to this connection). False on failure; the
    // error is in q.lastError() and lastError(). A lost connection closes this connection.
    bool exec(QSqlQuery &q, const QString &sql);
    // A new query object on this connection, forward-only unless asked otherwise.
    QSqlQuery query(bool forwardOnly = true);
    // Runs a statement; throws EDatabaseError on failure. Returns the rows affected.
    // Runs a statement with "?" placeholders, prepared once per connection, with the values
    // bound in order (statements repeated with long texts are not parsed again each time).
    bool execPrepared(const QString &sql, const QVariantList &values);
    int execOrThrow(const QString &sql);
    // First column of the first row, or an invalid value; throws on failure.
    QVariant scalar(const QString &sql);

    QSqlError lastError() const { return m_lastError; }
    SqlErrorClass lastErrorClass() const { return dialect().classify(m_lastError); }

    // false when a transaction is already open (the caller then runs inside it)
    bool transaction();
    bool commit();
    bool rollback();
    bool inTransaction() const { return m_inTransaction; }

    // Savepoints inside the open transaction: a part of it that can be undone alone.
    // savepoint() throws EDatabaseError when it cannot set one.
    QString savepoint();
    bool releaseSavepoint(const QString &name);
    // Undoes what ran since the savepoint and drops it; the transaction goes on.
    bool rollbackToSavepoint(const QString &name);

    // Counts the openings, so that a step can tell its connection was lost and opened anew.
    int openCount() const { return m_openCount; }

    // True when the database takes no writes (a read-only file or a read-only session).
    bool isReadOnly();

    // Catalog, cached per table until invalidated.
    const QVector<ColumnInfo> &columns(const QString &table);
    bool tableExists(const QString &table);
    void invalidateCatalog();

    // The database (or file) this connection points at.
    QString databaseName() const;

    const QString &connectionName() const { return m_qtName; }

signals:
    void opened();
    void closed();

private:
    void ensureOpen();
    bool run(const QString &sql, const std::function<QSqlError()> &statement);

    QString m_qtName;
    QString m_connectionString;
    mutable const SqlDialect *m_dialect = nullptr; // of m_connectionString, found when first asked
    QSqlDatabase m_handle;                         // the open connection (invalid before opening)
    int m_commandTimeout = 90;
    int m_appliedTimeout = -1;
    bool m_inTransaction = false;
    int m_openCount = 0;
    int m_savepoints = 0;
    QSqlError m_lastError;
    QHash<QString, QVector<ColumnInfo>> m_columns;
    QHash<QString, QSqlQuery> m_prepared; // statements of execPrepared, of the open connection
};

// One step that is all or nothing: a transaction of its own, or, when the caller already has
// one open, a savepoint inside it, so that the step is undone alone and the caller's
// transaction is never committed here. Undone when the scope ends without commit().
class DbStep
{
public:
    explicit DbStep(TMorvaniDB &db); // throws EDatabaseError when it cannot begin
    ~DbStep();
    DbStep(const DbStep &) = delete;
    DbStep &operator=(const DbStep &) = delete;

    // Commits the own transaction or releases the savepoint; throws EDatabaseError on failure
    // (the step is then undone).
    void commit();
    void rollback();
    bool nested() const { return !m_savepoint.isEmpty(); }

private:
    TMorvaniDB &m_db;
    QString m_savepoint;
    int m_openCount = 0;
    bool m_open = false;
};
