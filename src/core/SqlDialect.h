#pragma once

#include "FieldKind.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

enum class DbKind { SQLite, PostgreSQL, Other };

// RowGone: an update found no row as it was read (another user deleted or changed it).
// TimedOut: the statement ran longer than the connection's command time-out and was stopped.
enum class SqlErrorClass { None, LostConnection, UniqueViolation, ForeignKeyViolation, RowGone, TimedOut, Other };

// One place for everything the two database engines do differently. Application code writes
// portable SQL (||, COALESCE, LIMIT, CASE, "USER"/"TABLE") and asks the dialect only for what
// differs. The base class writes standard SQL; each engine overrides what deviates.
class SqlDialect
{
public:
    virtual ~SqlDialect() = default;

    static const SqlDialect &sqlite();
    static const SqlDialect &postgres();
    // The dialect of a Qt driver name ("QSQLITE", "QPSQL"; others get the standard one).
    static const SqlDialect &forDriver(const QString &driverName);

    virtual DbKind kind() const { return DbKind::Other; }
    virtual QString name() const { return QStringLiteral("standard"); }

    // --- literals: every value reaches SQL text through these
    static QString quote(const QString &text);              // 'O''Neil'
    // quote(text) appended to a statement being built.
    static void appendQuoted(QString &out, const QString &text);
    QString dateLiteral(const QDate &date) const;           // '2026-12-15 00:00:00'
    QString dateTimeLiteral(const QDateTime &dt) const;     // '2026-12-15 10:20:30'
    // A time of day on the zero date; the format ("hh:nn", "hh:nn:ss") fixes the precision.
    QString timeLiteral(const QTime &time, const QString &format = QStringLiteral("hh:nn:ss")) const;
    static QString numberLiteral(double value);              // "." as decimal point
    virtual QString blobLiteral(const QByteArray &bytes) const;
    // Any value in the SQL form of its field kind; null gives NULL.
    QString literal(const QVariant &value, FieldKind kind) const;

    // Text form of stored date-times, and its parse (both engines store this form).
    static QString dateTimeText(const QDateTime &dt);
    static QDateTime parseDateTime(const QVariant &value);
    // A time of day is stored on the zero date of the old providers (30.12.1899).
    static QDate timeOfDayDate() { return QDate(1899, 12, 30); }
    static QDateTime timeOfDay(const QTime &time) { return QDateTime(timeOfDayDate(), time); }

    // --- schema script tokens and column types
    virtual QString identityColumnType() const = 0;
    virtual QString blobType() const = 0;
    virtual QString moneyType() const = 0;
    // Replaces @IDENTITY@, @BLOB@, @MONEY@, @DATETIME@, @BIT@, @TEXT@ in a script batch.
    QString applyTokens(QString sql) const;
    // Column type for a field kind when a column is added for a data set's field;
    // empty when the kind has no column type.
    QString columnTypeFor(FieldKind kind, int size) const;
    // Turns a server-style column type ("NVARCHAR(20)", "INT", "int NOT NULL IDENTITY (1, 1)",
    // "NText", "IMAGE", "FLOAT", "DATETIME", "BIT") into this engine's type.
    QString mapColumnType(const QString &type) const;
    // Field kind of a declared column type.
    static FieldKind kindOfDeclaredType(const QString &declared, int *size);

    // --- statements
    static QString limit(int rows) { return QStringLiteral(" LIMIT ") + QString::number(rows); }
    virtual QString addColumnSql(const QString &table, const QString &column,
                                 const QString &type) const;
    // Widening a column; empty when the engine does not enforce column sizes.
    virtual QString alterColumnTypeSql(const QString &table, const QString &column,
                                       const QString &type) const { Q_UNUSED(table) Q_UNUSED(column) Q_UNUSED(type) return {}; }
    // Adding an identity column to an existing table; empty when the engine cannot.
    virtual QString addIdentityColumnSql(const QString &table, const QString &column) const = 0;
    // After rows were written with explicit values in an identity column: moves the column's
    // number source past the highest value (never back; an untouched one on an empty table
    // still starts at 1); empty when the engine needs nothing (SQLite moves it by itself).
    virtual QString identityCatchUpSql(const QString &table, const QString &column) const
    {
        Q_UNUSED(table) Q_UNUSED(column) return {};
    }
    static QString tableRef(const QString &table); // "USER"/"TABLE" quoted, others as written
    // A column name in a statement: the reserved ones ("USER", "TABLE", "NOT") quoted in upper
    // case, others as written.
    static QString columnRef(const QString &column);

    // --- catalog
    virtual QString tableExistsSql(const QString &table) const = 0;
    virtual QString viewExistsSql(const QString &view) const = 0;
    virtual QString indexExistsSql(const QString &index) const = 0;
    virtual QString tableListSql() const = 0;     // one column: table name
    virtual QVector<ColumnInfo> columns(QSqlDatabase db, const QString &table) const = 0;
    // Names of the databases of a server (server mode); empty statement for file mode.
    virtual QString databaseListSql() const { return {}; }
    virtual QString databaseExistsSql(const QString &name) const { Q_UNUSED(name) return {}; }
    virtual QString createDatabaseSql(const QString &name) const { Q_UNUSED(name) return {}; }
    virtual QString dropDatabaseSql(const QString &name) const { Q_UNUSED(name) return {}; }
    // Database names as this engine stores them (PostgreSQL folds to lower case).
    virtual QString databaseName(const QString &name) const { return name; }

    // --- expressions
    virtual QString dayOf(const QString &expr) const = 0;               // date-time at 00:00
    virtual QString addDays(const QString &expr, int days) const = 0;
    virtual QString timeText(const QString &expr) const = 0;            // 'HH:MM:SS'
    // A time of day in the form timeText gives, so that timeText(column) compares with it
    // (hours of a resource against a reservation's start, whatever day the column holds).
    QString timeOfDayLiteral(const QTime &time) const;                 // '07:30:00'
    virtual QString monthOf(const QString &expr) const = 0;             // integer
    virtual QString dayOfMonthOf(const QString &expr) const = 0;        // integer
    virtual QString yearOf(const QString &expr) const = 0;              // integer
    virtual QString instr(const QString &needle, const QString &haystack) const = 0;
    virtual QString combineDateTime(const QString &dateExpr, const QString &timeExpr) const = 0;
    virtual QString castText(const QString &expr, int size) const;
    virtual QString castFloat(const QString &expr) const;
    // Case-insensitive comparisons, Turkish-aware on both engines.
    static QString ciEquals(const QString &expr, const QString &literal);
    // expr LIKE pattern without regard to case (an ESCAPE clause may follow). SQLite's LIKE is
    // our own and blind to case already; PostgreSQL compares the upper-cased texts.
    virtual QString ciLike(const QString &expr, const QString &pattern) const;
    // Text that a LIKE pattern with ESCAPE '\' takes literally: \, % and _ escaped.
    static QString likeLiteral(const QString &text);
    // The rows whose expr begins with the text prefix (taken literally; "" for every non-null
    // value), without regard to case, written so that an index on the folded expression
    // (foldedIndexSql) serves it.
    virtual QString ciPrefix(const QString &expr, const QString &prefix) const;
    // An index on the upper-cased column that ciPrefix searches can use.
    QString foldedIndexSql(const QString &index, const QString &table, const QString &column) const;
    // The operator class of such an index ("" where the engine needs none); @PATTERN_OPS@ of
    // the scripts.
    virtual QString patternOps() const { return {}; }

    // --- counters: one atomic step each
    // Counter names are stored as this form of the name (trailing blanks cut, upper case).
    static QString counterKey(const QString &name);
    // The condition that finds a counter row by name (case and trailing blanks ignored).
    static QString counterNameEquals(const QString &name);
    // Raises the counter and returns the number handed out (the value before the raise) and
    // the name of the row raised. Finds the name as an older database may keep it too
    // (trailing blanks, small letters; of two such rows the one further on).
    QString counterRaiseSql(const QString &name) const;
    // The same through the key alone: only for a name whose one row has the stored form.
    QString counterRaiseByKeySql(const QString &name) const;
    // Creates a missing counter with its next free number; does nothing when it exists.
    virtual QString counterCreateSql(const QString &name, qint64 next) const;

    // --- rows that desks may both write
    // The INSERT made to do nothing for a row that a unique index already holds (another desk
    // was first). An INSERT ... SELECT must end in its WHERE clause: SQLite would read the
    // conflict clause after a bare FROM as part of a join.
    QString insertIgnoringConflicts(const QString &insert) const;

    // --- writers that must not pass each other
    // Takes a lock, held until the open transaction ends, that serialises every writer of the
    // same (kind, id) (a staff member, a place...). PostgreSQL takes an advisory lock on the
    // pair; the standard form takes the database's write lock through a write to `table` that
    // changes nothing (SQLite: one writer at a time anyway, so the pair needs no lock of its
    // own). Run it as the transaction's first statement: SQLite upgrades a transaction that
    // has read to a writer only when nobody wrote since.
    virtual QString resourceLockSql(const QString &table, int kind, int id) const;

    // --- query plans
    // The statement that shows how the engine would run sql.
    virtual QString explainSql(const QString &sql) const { return QStringLiteral("EXPLAIN ") + sql; }
    // The plan of sql as text lines, without running it; empty when it cannot be had. With
    // preferIndexes the engine takes an index wherever one serves, whatever the table's size
    // (PostgreSQL otherwise reads a small table whole).
    QStringList queryPlan(QSqlDatabase db, const QString &sql, bool preferIndexes = false) const;
    // Session settings that make the planner take indexes (on) and undo that (off).
    virtual QString preferIndexesSql(bool on) const { Q_UNUSED(on) return {}; }

    // --- errors
    virtual SqlErrorClass classify(const QSqlError &error) const;

    // --- the server
    // One value: the id of the server process of this connection (the status line shows it);
    // empty when the engine has no server (file mode).
    virtual QString backendIdSql() const { return {}; }

    // --- connections
    virtual QString driverName() const = 0;
    // Session set-up after opening (functions, pragmas, settings); false with an error text.
    virtual bool prepareConnection(QSqlDatabase &db, QString *error) const = 0;
    // The longest a statement of this connection may run before the engine stops it (its
    // error then classifies as TimedOut); 0 lets statements run as long as they take.
    // PostgreSQL: the session's statement_timeout; SQLite: an interrupt from the progress
    // handler, counted from each statement's first step.
    virtual void applyCommandTimeout(QSqlDatabase &db, int seconds) const = 0;
    // True when the open database takes no writes (read-only file, read-only session).
    virtual bool isReadOnly(QSqlDatabase &db) const { Q_UNUSED(db) return false; }
    // Does a failed statement spoil the open transaction (PostgreSQL), so that a statement
    // allowed to fail needs a savepoint of its own? SQLite undoes only the failed statement.
    virtual bool failedStatementSpoilsTransaction() const { return true; }
    // Hand-written report SQL in the old style made runnable here (SQLite reads ISNULL as an
    // operator, so ISNULL( becomes COALESCE( outside quoted text).
    virtual QString rewriteLegacy(const QString &sql) const { return sql; }
    // Compatibility functions for hand-written report SQL, created with a new database.
    virtual QStringList compatFunctionStatements() const { return {}; }

    // Every statement the dialect owns, with sample arguments, for the test that proves each
    // prepares on every engine. Each entry: statement, and whether it is DDL (not preparable).
    struct Sample { QString sql; bool ddl; };
    QVector<Sample> samples() const;
};
