/*
 * Reads a template's structure before any value is filled in: the kind from its name, the SQL
 * marker line, the statement with today's literal and extra conditions, and the printer codes
 * expanded in place.
 */
#include "output/TextReportTemplate.h"

namespace TextReportTemplate {

// The extensions are searched anywhere in the upper-cased name in this order, so a name holding
// both ".RPF" and ".LST" counts as a form.
Kind kindOf(const QString &name)
{
    const QString upper = name.toUpper();
    if (upper.contains(QLatin1String(".RPF")))
        return Kind::Form;
    if (upper.contains(QLatin1String(".LST")))
        return Kind::List;
    if (upper.contains(QLatin1String(".RPR")))
        return Kind::Report;
    return Kind::Other;
}

bool isSqlMarker(const QString &line)
{
    return line.contains(QLatin1String(">>>>>>>>>>>>>>>"));
}

QString prepareSql(QString sql, const QString &todayLiteral, const QString &extraWhere)
{
    sql.replace(QLatin1String("BUGUN"), todayLiteral);
    const QString extra = extraWhere.trimmed();
    if (extra.isEmpty())
        return sql;
    const QString insert = extra + QStringLiteral(" AND ");
    int from = 0;
    for (;;) {
        // The search ignores case, and each pass resumes after the inserted text, so every "WHERE
        // " gets the conditions once: "WHERE A=1" with "B=2" becomes "WHERE B=2 AND A=1".
        const int at = sql.indexOf(QLatin1String("WHERE "), from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        sql.insert(at + 6, insert);
        from = at + 6 + insert.size();
    }
    return sql;
}

QString expandPrinterCodes(const QString &source, bool *wrong)
{
    QString line = source;
    int from = 0;
    for (;;) {
        const int open = line.indexOf(QLatin1Char('<'), from);
        if (open < 0)
            break;
        const int close = line.indexOf(QLatin1Char('>'), open + 1);
        if (close < 0)
            break;
        QString digits = line.mid(open, close - open + 1);
        // The angle brackets are stripped and blanks removed, so "<027 015>" reads as the groups
        // 027 and 015.
        digits = digits.mid(1, digits.size() - 2);
        digits.remove(QLatin1Char(' '));
        QString codes;
        for (int i = 0; i < digits.size(); i += 3) {
            bool ok = false;
            const int code = digits.mid(i, 3).toInt(&ok);
            // A group that is not a number, or is negative, stops the codes of this span; codes
            // read before it are kept.
            if (!ok || code < 0) {
                if (wrong)
                    *wrong = true;
                break;
            }
            codes += QChar(code);
        }
        for (int i = open; i <= close; ++i)
            line[i] = QLatin1Char(' ');
        // The codes go in front of the blanked span, and the scan resumes just after the shifted
        // blanks.
        line.insert(open, codes);
        from = close + codes.size() + 1;
    }
    return line;
}

} // namespace TextReportTemplate
