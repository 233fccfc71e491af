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

bool SqlHelpers::isQuery(const QString &sql)
{
    const int at = sql.indexOf(QLatin1String("SELECT"));
    return at >= 0 && at <= 2;
}

int SqlHelpers::reportTimeout()
{
    const QString text = m_settings.ConfigRead(QStringLiteral("Raporlar"), QStringLiteral("Zaman Asimi Suresi"),
                                               QStringLiteral("300"));
    bool ok = false;
    const int seconds = text.trimmed().toInt(&ok);
    if (!ok)
        throw EException(QStringLiteral("'%1' geçerli bir tam sayı değil").arg(text));
    return seconds;
}

bool SqlHelpers::openQuery(TDDSet &ds, const QString &sql, int timeout, TMorvaniDB *db, QString *error)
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
    } catch (const EException &e) {
        conn.setCommandTimeout(saved);
        *error = e.message();
        return false;
    }
    conn.setCommandTimeout(saved);
    return true;
}

bool SqlHelpers::execStatement(const QString &sql, int timeout, QString *error, int *rows)
{
    BusyCursor busy(&m_ui);
    if (timeout >= 0)
        m_db.setCommandTimeout(timeout); // stays in force for later statements
    QSqlQuery q;
    try {
        q = m_db.query();
    } catch (const EException &e) {
        *error = e.message();
        return false;
    }
    if (!m_db.exec(q, sql)) {
        *error = m_db.lastError().text();
        return false;
    }
    if (rows)
        *rows = q.numRowsAffected();
    return true;
}

void SqlHelpers::queryFailed(const QString &error)
{
    if (m_db.lastErrorClass() == SqlErrorClass::LostConnection)
        m_db.close(); // the next statement reconnects
    else
        m_errors.ErrorReport(core().tr(QStringLiteral("Query Calismadi")) + QStringLiteral(" : ") + error);
}

bool SqlHelpers::run(TDDSet &ds, const QString &sql, int timeout, OnError queryErrors, OnError otherErrors)
{
    QString error;
    if (isQuery(sql)) {
        if (openQuery(ds, sql, timeout, nullptr, &error))
            return true;
        switch (queryErrors) {
        case OnError::Report:
            queryFailed(error);
            m_errors.ErrorReport(error);
            break;
        case OnError::Box:
            m_ui.message(UiSeam::Kind::Error, core().tr(QStringLiteral("Query Calismadi")) + QStringLiteral(" : ") + error);
            break;
        case OnError::Quiet:
            m_ui.status(error, 0);
            break;
        case OnError::Raise:
            throw EDatabaseError(error, m_db.lastErrorClass());
        }
        return false;
    }
    if (execStatement(sql, timeout, &error))
        return true;
    switch (otherErrors) {
    case OnError::Report:
        m_errors.ErrorReport(error + QLatin1Char(' ') + sql);
        break;
    case OnError::Box:
        m_ui.message(UiSeam::Kind::Error, error);
        break;
    case OnError::Quiet:
        m_ui.status(ErrorReporter::redactSecrets(error + QLatin1Char(' ') + sql), 0);
        break;
    case OnError::Raise:
        throw EDatabaseError(error, m_db.lastErrorClass());
    }
    return false;
}

bool SqlHelpers::ExecSQL(const QString &sql)
{
    return run(*m_q, sql, reportTimeout(), OnError::Report, OnError::Report);
}

int SqlHelpers::ExecRowCount(const QString &sql)
{
    QString error;
    int rows = 0;
    if (execStatement(sql, -1, &error, &rows))
        return rows;
    m_errors.ErrorReport(error + QLatin1Char(' ') + sql);
    return 0;
}

bool SqlHelpers::ExecQuiet(const QString &sql)
{
    return run(*m_q, sql, -1, OnError::Quiet, OnError::Quiet);
}

bool SqlHelpers::ExecSQL2(const QString &sql)
{
    return run(*m_q2, sql, reportTimeout(), OnError::Box, OnError::Raise);
}

bool SqlHelpers::ExecSQL3(const QString &sql)
{
    return run(*m_q3, sql, reportTimeout(), OnError::Box, OnError::Raise);
}

bool SqlHelpers::ExecSQL5(const QString &sql)
{
    return run(*m_q5, sql, -1, OnError::Box, OnError::Raise);
}

bool SqlHelpers::exists(TDDSet &ds, const QString &sql, bool quiet)
{
    QString error;
    if (openQuery(ds, sql, -1, nullptr, &error))
        return !ds.isEmpty();
    if (quiet)
        m_ui.status(error, 0);
    else
        queryFailed(error);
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
    m_errors.ErrorReport(error);
    return false;
}

QString SqlHelpers::SQLLookup(const QString &sql)
{
    QString error;
    if (isQuery(sql)) {
        if (openQuery(*m_qL, sql, -1, nullptr, &error))
            return (m_qL->isEmpty() || m_qL->fieldCount() == 0) ? QString() : m_qL->field(0)->asString();
    } else if (execStatement(sql, -1, &error)) {
        return {};
    }
    m_errors.ErrorReport(QStringLiteral("SQLLookup: ") + sql + QLatin1Char(' ') + error);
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
    m_ui.message(UiSeam::Kind::Plain, error);
    return 0.0;
}

QString SqlHelpers::SQLQuote(const QString &text)
{
    return SqlDialect::quote(text);
}

QString SqlHelpers::SQLDate(const QDate &date) const
{
    return m_db.dialect().dateLiteral(date);
}

QString SqlHelpers::SQLToday() const
{
    return SQLDate(m_context.today());
}

QString SqlHelpers::SQLDateTime(const QDateTime &dt) const
{
    return m_db.dialect().dateTimeLiteral(dt);
}

QString SqlHelpers::SQLTime(const QString &format, const QTime &time) const
{
    return m_db.dialect().timeLiteral(time, format);
}
