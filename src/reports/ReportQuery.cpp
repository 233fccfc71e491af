/*
 * Runs a report statement on a connection with a temporary command time-out and sorts the result
 * into done, timed out or failed, keeping the error text for the caller; the connection's previous
 * time-out is put back afterwards.
 */
#include "reports/ReportQuery.h"

#include "core/DDSet.h"
#include "core/MorvaniDB.h"

ReportQuery::Outcome ReportQuery::run(TMorvaniDB &db, TDDSet &ds, const QString &sql, int seconds,
                                      QString *error)
{
    ds.close();
    ds.setConnection(&db);
    ds.setCommandText(db.dialect().rewriteLegacy(sql));
    const int saved = db.commandTimeout();
    // A negative limit is clamped to 0, which means no limit.
    db.setCommandTimeout(qMax(0, seconds));
    Outcome outcome = Outcome::Done;
    try {
        ds.open();
    } catch (const EDatabaseError &e) {
        if (error)
            *error = e.message();
        // Only a database error classed as a time-out gives TimedOut; every other database or
        // program error counts as Failed.
        outcome = e.errorClass() == SqlErrorClass::TimedOut ? Outcome::TimedOut : Outcome::Failed;
    } catch (const EException &e) {
        if (error)
            *error = e.message();
        outcome = Outcome::Failed;
    }
    // applied again before the connection's next statement
    db.setCommandTimeout(saved);
    return outcome;
}

QString ReportQuery::timedOutMessage(int seconds)
{
    return QStringLiteral("Sorgu %1 saniyede tamamlanamadığı için durduruldu. Koşulları daraltıp "
                          "tekrar deneyiniz ya da \"Zaman Asimi Suresi\" ayarını artırınız.")
        .arg(seconds);
}
