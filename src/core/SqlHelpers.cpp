/*
 * Runs statement text on the program's database connection for callers that pass only SQL, and
 * decides per entry point how a failure is surfaced: error report, message box, status line or
 * exception. Text starting with SELECT opens one of the named helper data sets through openQuery;
 * anything else runs on a bare query through execStatement. Error text goes through redactSecrets
 * before it leaves. openQuery puts the connection's previous command time-out back afterwards,
 * while execStatement leaves a new one in force for later statements.
 */
#include "SqlHelpers.h"

#include "CoreServices.h"
#include "DDSet.h"
#include "ErrorReporter.h"
#include "MorvaniDB.h"
#include "ProgramContext.h"
#include "SettingsStore.h"
#include "UiSeam.h"

#include <QSqlQuery>

SqlHelpers::SqlHelpers(ProgramContext &context, TMorvaniDB &db, SettingsStore &settings,
                       ErrorReporter &errors, UiSeam &ui)
    : m_context(context)
    , m_db(db)
    , m_settings(settings)
    , m_errors(errors)
    , m_ui(ui)
{
    // Every helper set starts on the constructor's connection; openQuery rebinds the set to
    // whichever connection it runs on, so a set opened on another connection keeps that one.
    auto make = [&db](const char *name) {
        auto ds = std::make_unique<TDDSet>(nullptr, QString::fromLatin1(name));
        ds->setConnection(&db);
        return ds;
    };
    m_q = make("q");
    m_qL = make("qL");
    m_qRapor = make("qRapor");
    m_qRapor2 = make("qRapor2");
    m_qRaporTarih = make("qRaporTarih");
    m_q2 = make("q2");
    m_q3 = make("q3");
    m_q5 = make("q5");
}

SqlHelpers::~SqlHelpers() = default;

namespace {

// Message translation when the core services are installed (identity otherwise).
QString tr(const QString &text)
{
    const CoreServices *cs = CoreServices::current();
    return cs ? cs->tr(text) : text;
}

} // namespace

// The match is case-sensitive and limited to positions 0 to 2: "  SELECT 1" counts as a query,
// while "select 1" or " WITH x AS (...) SELECT" does not and is run through execStatement.
bool SqlHelpers::isQuery(const QString &sql)
{
    const int at = sql.indexOf(QLatin1String("SELECT"));
    return at >= 0 && at <= 2;
}

// A stored value that does not parse as an integer (say "abc") throws EException instead of
// falling back to 300; a blank setting falls back only when the read itself failed.
int SqlHelpers::reportTimeout()
{
    bool read = true;
    QString text
        = m_settings.ConfigRead(QStringLiteral("Raporlar"), QStringLiteral("Zaman Asimi Suresi"),
                                QStringLiteral("300"), &read);
    if (!read)
        text = QStringLiteral("300"); // the database is gone: the statement itself will say so
    bool ok = false;
    const int seconds = text.trimmed().toInt(&ok);
    if (!ok)
        throw EException(QStringLiteral("'%1' geçerli bir tam sayı değil").arg(text));
    return seconds;
}

// error must be non-null because it is written on every failure; errorClass may be null. A
// negative timeout keeps the connection's current one. The saved time-out is restored on success
// and in both catch branches.
bool SqlHelpers::openQuery(TDDSet &ds, const QString &sql, int timeout, TMorvaniDB *db,
                           QString *error, SqlErrorClass *errorClass)
{
    BusyCursor busy(&m_ui);
    TMorvaniDB &conn = db ? *db : m_db;
    ds.close();
    ds.setConnection(&conn);
    ds.setCommandText(sql);
    const int saved = conn.commandTimeout();
    if (timeout >= 0)
        conn.setCommandTimeout(timeout);
    try {
        ds.open();
    } catch (const EDatabaseError &e) {
        conn.setCommandTimeout(saved);
        *error = e.message();
        if (errorClass)
            *errorClass = e.errorClass();
        return false;
    } catch (const EException &e) {
        conn.setCommandTimeout(saved);
        *error = e.message();
        if (errorClass)
            *errorClass = SqlErrorClass::Other;
        return false;
    }
    conn.setCommandTimeout(saved);
    return true;
}

// error must be non-null. Unlike openQuery, the time-out set here is not restored.
bool SqlHelpers::execStatement(const QString &sql, int timeout, QString *error, int *rows,
                               SqlErrorClass *errorClass)
{
    BusyCursor busy(&m_ui);
    if (timeout >= 0)
        m_db.setCommandTimeout(timeout); // stays in force for later statements
    QSqlQuery q;
    try {
        // Getting the query can itself throw (the connection may have to be reopened), so its
        // failure is classified like a statement failure.
        q = m_db.query();
    } catch (const EDatabaseError &e) {
        *error = e.message();
        if (errorClass)
            *errorClass = e.errorClass();
        return false;
    }
    if (!m_db.exec(q, sql)) {
        *error = m_db.lastError().text();
        if (errorClass)
            *errorClass = m_db.lastErrorClass();
        return false;
    }
    if (rows) {
        // a statement that gives rows changes none (engines differ in what they count here)
        *rows = q.isSelect() ? 0 : qMax(0, q.numRowsAffected());
    }
    return true;
}

// A lost connection is closed without a report so that the next statement reconnects; every other
// class is reported with the prefixed message.
void SqlHelpers::queryFailed(const QString &error, SqlErrorClass errorClass)
{
    if (errorClass == SqlErrorClass::LostConnection)
        m_db.close(); // the next statement reconnects
    else
        m_errors.ErrorReport(tr(QStringLiteral("Query Calismadi")) + QStringLiteral(" : ") + error);
}

bool SqlHelpers::run(TDDSet &ds, const QString &sql, int timeout, OnError queryErrors,
                     OnError otherErrors)
{
    QString error;
    SqlErrorClass cls = SqlErrorClass::Other;
    if (isQuery(sql)) {
        if (openQuery(ds, sql, timeout, nullptr, &error, &cls))
            return true;
        // what the server says may quote the statement: no password goes further
        error = ErrorReporter::redactSecrets(error, sql);
        // With Report, queryFailed runs first and then the bare error goes to the reporter as
        // well, so a lost connection still ends in one report.
        switch (queryErrors) {
        case OnError::Report:
            queryFailed(error, cls);
            m_errors.ErrorReport(error);
            break;
        case OnError::Box:
            m_ui.message(UiSeam::Kind::Error,
                         tr(QStringLiteral("Query Calismadi")) + QStringLiteral(" : ") + error);
            break;
        case OnError::Quiet:
            m_ui.status(error, 0);
            break;
        case OnError::Raise:
            throw EDatabaseError(error, cls);
        }
        return false;
    }
    if (execStatement(sql, timeout, &error, nullptr, &cls))
        return true;
    // For non-queries, Report and Quiet append the statement to the error (redacted), while Box
    // and Raise carry the error alone.
    switch (otherErrors) {
    case OnError::Report:
        m_errors.ErrorReport(ErrorReporter::redactSecrets(error + QLatin1Char(' ') + sql, sql));
        break;
    case OnError::Box:
        m_ui.message(UiSeam::Kind::Error, ErrorReporter::redactSecrets(error, sql));
        break;
    case OnError::Quiet:
        m_ui.status(ErrorReporter::redactSecrets(error + QLatin1Char(' ') + sql, sql), 0);
        break;
    case OnError::Raise:
        throw EDatabaseError(ErrorReporter::redactSecrets(error, sql), cls);
    }
    return false;
}

bool SqlHelpers::ExecSQL(const QString &sql)
{
    // The time-out comes from the report setting and is read on every call.
    return run(*m_q, sql, reportTimeout(), OnError::Report, OnError::Report);
}

// Failure and "no rows changed" both return 0; a SELECT also returns 0. The -1 time-out leaves the
// current one untouched.
int SqlHelpers::ExecRowCount(const QString &sql)
{
    QString error;
    int rows = 0;
    if (execStatement(sql, -1, &error, &rows))
        return rows;
    m_errors.ErrorReport(ErrorReporter::redactSecrets(error + QLatin1Char(' ') + sql, sql));
    return 0;
}

bool SqlHelpers::ExecQuiet(const QString &sql)
{
    return run(*m_q, sql, -1, OnError::Quiet, OnError::Quiet);
}

bool SqlHelpers::ExecSQL2(const QString &sql)
{
    // Query failures show a box; failures of other statements throw EDatabaseError to the caller.
    return run(*m_q2, sql, reportTimeout(), OnError::Box, OnError::Raise);
}

bool SqlHelpers::ExecSQL3(const QString &sql)
{
    return run(*m_q3, sql, reportTimeout(), OnError::Box, OnError::Raise);
}

bool SqlHelpers::ExecSQL5(const QString &sql)
{
    // Same as ExecSQL2 but keeps the connection's current time-out.
    return run(*m_q5, sql, -1, OnError::Box, OnError::Raise);
}

// True only when the query opened and gave at least one row; a failure counts as "no rows".
bool SqlHelpers::exists(TDDSet &ds, const QString &sql, bool quiet)
{
    QString error;
    SqlErrorClass cls = SqlErrorClass::Other;
    if (openQuery(ds, sql, -1, nullptr, &error, &cls))
        return !ds.isEmpty();
    error = ErrorReporter::redactSecrets(error, sql);
    if (quiet)
        m_ui.status(error, 0);
    else
        queryFailed(error, cls);
    return false;
}

bool SqlHelpers::SQLExists(const QString &sql)
{
    return exists(*m_qRapor, sql, false);
}

bool SqlHelpers::SQLExists2(const QString &sql)
{
    return exists(*m_qRapor2, sql, false);
}

bool SqlHelpers::SQLExistsTarih(const QString &sql)
{
    return exists(*m_qRaporTarih, sql, false);
}

bool SqlHelpers::SQLExistsQuiet(const QString &sql)
{
    return exists(*m_qRapor, sql, true);
}

// With a null ds, each call replaces m_open with a new set, destroying the one the previous call
// returned.
bool SqlHelpers::OpenSQL(TDDSet *ds, const QString &sql, TMorvaniDB *db)
{
    if (!ds) {
        m_open = std::make_unique<TDDSet>(nullptr, QStringLiteral("qOpen"));
        ds = m_open.get();
    }
    const int timeout = reportTimeout();
    QString error;
    if (openQuery(*ds, sql, timeout, db, &error))
        return true;
    (db ? db : &m_db)->close();
    m_errors.ErrorReport(ErrorReporter::redactSecrets(error, sql));
    return false;
}

// Gives the first column of the first row as text; empty for no rows, no columns, a successful
// non-query, or a failure, which alone is reported.
QString SqlHelpers::SQLLookup(const QString &sql)
{
    QString error;
    if (isQuery(sql)) {
        if (openQuery(*m_qL, sql, -1, nullptr, &error))
            return (m_qL->isEmpty() || m_qL->fieldCount() == 0) ? QString()
                                                                : m_qL->field(0)->asString();
    } else if (execStatement(sql, -1, &error)) {
        return {};
    }
    m_errors.ErrorReport(ErrorReporter::redactSecrets(
        QStringLiteral("SQLLookup: ") + sql + QLatin1Char(' ') + error, sql));
    return {};
}

double SqlHelpers::SQLLookupFloat(const QString &sql)
{
    QString error;
    if (isQuery(sql)) {
        if (openQuery(*m_qL, sql, -1, nullptr, &error))
            return (m_qL->isEmpty() || m_qL->fieldCount() == 0) ? 0.0 : m_qL->field(0)->asFloat();
    } else if (execStatement(sql, -1, &error)) {
        return 0.0;
    }
    // Failures here appear as a plain message box rather than an error report; the result is 0.0
    // either way.
    m_ui.message(UiSeam::Kind::Plain, ErrorReporter::redactSecrets(error, sql));
    return 0.0;
}

QString SqlHelpers::SQLQuote(const QString &text)
{
    return SqlDialect::quote(text);
}

// The literal's form follows the connection's dialect.
QString SqlHelpers::SQLDate(const QDate &date) const
{
    return m_db.dialect().dateLiteral(date);
}

QString SqlHelpers::SQLToday() const
{
    // Today comes from the program context, not the system clock.
    return SQLDate(m_context.today());
}

QString SqlHelpers::SQLDateTime(const QDateTime &dt) const
{
    return m_db.dialect().dateTimeLiteral(dt);
}

// Takes the format first and the time second, the reverse of the dialect's timeLiteral.
QString SqlHelpers::SQLTime(const QString &format, const QTime &time) const
{
    return m_db.dialect().timeLiteral(time, format);
}
