/*
 * Writes two kinds of rows into the LOG table: slow statements, timed through the hooks that
 * attach() installs on a connection, and application events from AppLog. statementBegin records
 * the statement's text and start time; statementEnd, called with the same text, compares the
 * elapsed seconds with the context's threshold and writes a row on that same connection. m_text
 * and m_start are shared by every connection the log is attached to. m_writing stops the log's own
 * INSERT from being timed.
 */
#include "StatementLog.h"

#include "CoreServices.h"
#include "ErrorReporter.h"
#include "MorvaniDB.h"
#include "ProgramContext.h"
#include "UiSeam.h"

#include <QSqlError>
#include <QSqlQuery>

StatementLog::StatementLog(ProgramContext &context, UiSeam &ui)
    : m_context(context)
    , m_ui(ui)
{
}

void StatementLog::attach(TMorvaniDB &db)
{
    // The hooks capture this, so the log has to stay alive as long as the connection can run
    // statements; any hooks set earlier are replaced.
    db.onStatementBegin = [this](TMorvaniDB &, const QString &sql) { statementBegin(sql); };
    db.onStatementEnd = [this](TMorvaniDB &d, const QString &sql) { statementEnd(d, sql); };
}

void StatementLog::statementBegin(const QString &sql)
{
    // Only the latest begun statement is remembered: a statement begun inside another overwrites
    // m_text, so the outer one then fails the text check in statementEnd and is not logged.
    if (!m_context.slowLogOn || m_writing)
        return;
    m_text = sql;
    m_start = m_context.now();
}

void StatementLog::statementEnd(TMorvaniDB &db, const QString &sql)
{
    // Rows written to LOG are never timed themselves, so AppLog's INSERT, which does run through
    // the statement path, cannot produce a slow-log row.
    if (!m_context.slowLogOn || m_writing || sql.contains(QLatin1String("INSERT INTO LOG")))
        return;
    const QDateTime end = m_context.now();
    const double seconds = m_start.msecsTo(end) / 1000.0;
    // The threshold is strict: with a threshold of 2, an elapsed 2050 ms gives 2.05 and is logged,
    // while exactly 2000 ms is not. The text check drops an end whose begin was not the one
    // recorded.
    if (!(seconds > m_context.slowLogThresholdSeconds) || sql != m_text)
        return;
    QString text = ErrorReporter::redactSecrets(sql);
    text.replace(QLatin1Char('\''), QLatin1Char('"'));
    const SqlDialect &d = db.dialect();
    const QString insert
        = QStringLiteral(
              "INSERT INTO LOG (TARIH,SAAT,\"USER\",ISLEM,\"TABLE\",KAYITNO,DEGISIKLIK,ICERIK1) "
              "VALUES (")
        + d.dateLiteral(end.date()) + QLatin1Char(',')
        + SqlDialect::quote(end.toString(QStringLiteral("HH:mm:ss"))) + QLatin1Char(',')
        + SqlDialect::quote(db.eUserCode.left(15)) + QStringLiteral(",'SQLTEST','UZUNZAMAN','0',")
        + SqlDialect::quote(QStringLiteral("Sure (sn): ") + QString::number(seconds, 'f', 3))
        + QLatin1Char(',') + SqlDialect::quote(text) + QLatin1Char(')');
    // Straight on the connection, not through its statement path: the statement that just
    // ended keeps its own result and error for its caller.
    m_writing = true;
    bool ok = false;
    QString error;
    try {
        // inside a transaction the row gets a savepoint, so that its failure does not spoil
        // the caller's transaction
        const QString sp = db.inTransaction() ? db.savepoint() : QString();
        QSqlQuery q(db.database());
        ok = q.exec(insert);
        if (!ok)
            error = q.lastError().text();
        if (!sp.isEmpty())
            ok ? db.releaseSavepoint(sp) : db.rollbackToSavepoint(sp);
    } catch (const EException &e) {
        error = e.message();
    }
    m_writing = false;
    // A failed log row is only reported and leaves the timed statement's outcome alone; the
    // message shows the redacted INSERT and the error, with the title translated when CoreServices
    // is available.
    if (!ok) {
        const CoreServices *cs = CoreServices::current();
        const QString title = QStringLiteral("SQL Loga Kaydedilemedi");
        m_ui.message(UiSeam::Kind::Plain,
                     (cs ? cs->tr(title) : title) + QStringLiteral("; ")
                         + ErrorReporter::redactSecrets(insert) + QLatin1Char('\n')
                         + ErrorReporter::redactSecrets(error, insert));
    }
}

bool StatementLog::AppLog(TMorvaniDB &db, const QString &table, const QString &recordNo,
                          const QString &event, const QString &description)
{
    QString desc = description;
    // Quotes are removed rather than escaped, and the rest is cut to 100 characters; the user
    // column reads like "ABCDE(DESK01)", at most 15 characters.
    desc.remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
    desc = desc.left(100);
    const QDateTime now = m_context.now();
    const QString user = m_context.userCode.left(5) + QLatin1Char('(')
        + m_context.computerName.left(8) + QLatin1Char(')');
    const QString sql
        = QStringLiteral(
              "INSERT INTO LOG (TARIH,SAAT,\"TABLE\",\"USER\",ISLEM,KAYITNO,DEGISIKLIK) VALUES  (")
        + db.dialect().dateLiteral(now.date()) + QLatin1Char(',')
        + SqlDialect::quote(now.toString(QStringLiteral("HH:mm:ss"))) + QLatin1Char(',')
        + SqlDialect::quote(table.left(15)) + QLatin1Char(',') + SqlDialect::quote(user)
        + QLatin1Char(',') + SqlDialect::quote(event.left(25)) + QLatin1Char(',')
        + SqlDialect::quote(recordNo.left(25)) + QLatin1Char(',') + SqlDialect::quote(desc)
        + QLatin1Char(')');
    try {
        QSqlQuery q = db.query();
        if (db.exec(q, sql))
            return true;
    } catch (const EException &) {
    }
    // Both a false exec and an EException end here: the connection's last error is shown and false
    // is returned.
    m_ui.message(UiSeam::Kind::Plain, db.lastError().text());
    return false;
}
