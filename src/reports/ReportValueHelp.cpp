/*
 * Finds the value of a report field nearest to what the user typed, for the value help of the
 * query dialog. It first runs the report's statement wrapped in a "WHERE 1=0" query to learn the
 * result's columns. It then asks for one row whose field lies above or below the typed value and,
 * if the row has one, takes its ADI or NAME column as the display name. Every failure fills only
 * `error` and leaves `found` false.
 */
#include "reports/ReportValueHelp.h"

#include "core/MorvaniDB.h"
#include "reports/ReportConditions.h"
#include "reports/ReportFile.h"

#include <QSqlQuery>
#include <QSqlRecord>

ReportValueHelp::Found ReportValueHelp::nearest(TMorvaniDB &db, const ReportFile &report,
                                                const QString &field, const QString &typed,
                                                bool upward)
{
    Found out;
    const QString inner = db.dialect().rewriteLegacy(report.sql);
    QSqlQuery q = db.query();
    // "WHERE 1=0" returns no rows, so this run only yields the column list of the report's result.
    if (!db.exec(q, QStringLiteral("SELECT * FROM (") + inner + QStringLiteral(") TBL1 WHERE 1=0"))) {
        out.error = db.lastError().text();
        return out;
    }
    const QSqlRecord columns = q.record();
    q.finish();
    const int at = columns.indexOf(field); // without regard to case
    if (at < 0) {
        out.error = field + QStringLiteral(" alanı raporun sonucunda bulunamadı");
        return out;
    }
    // The column is spelled as the result spells it, not as the caller typed it, so only a real
    // column name reaches the SQL.
    const QString column = QStringLiteral("TBL1.") + columns.fieldName(at);
    QString sql = QStringLiteral("SELECT ") + column + QStringLiteral(" AS XYZALANI, TBL1.* FROM (") + inner
                  + QStringLiteral(") TBL1 WHERE ") + column + QStringLiteral(" IS NOT NULL");
    // With nothing typed there is no bound, so upward gives the smallest non-null value and
    // downward the largest.
    if (!typed.trimmed().isEmpty()) {
        QString literal;
        if (!ReportConditions(db.dialect(), report).literalOf(field, typed.trimmed(), &literal, &out.error))
            return out;
        sql += QStringLiteral(" AND ") + column + (upward ? QStringLiteral(" > ") : QStringLiteral(" < ")) + literal;
    }
    sql += QStringLiteral(" ORDER BY ") + column + (upward ? QString() : QStringLiteral(" DESC"))
           + db.dialect().limit(1);
    if (!db.exec(q, sql)) {
        out.error = db.lastError().text();
        return out;
    }
    // An empty result is not an error: `found` stays false and `error` stays empty.
    if (!q.next())
        return out;
    out.found = true;
    const QSqlRecord row = q.record();
    out.value = q.value(0).toString();
    // ADI is tried before NAME, and the first one present wins; column 0 is the XYZALANI copy of
    // the field itself.
    for (const char *name : {"ADI", "NAME"}) {
        const int i = row.indexOf(QString::fromLatin1(name));
        if (i > 0) {
            out.name = q.value(i).toString();
            break;
        }
    }
    q.finish();
    return out;
}
