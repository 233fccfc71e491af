/*
 * Turns the query dialog's condition rows into one SQL condition and splices it, with the user's
 * extra condition, grouping and sort, into the report's stored statement. build checks each filled
 * row's field name and runs its values through literalOf, which parses numbers and dates before
 * handing them to the dialect, and expressionOf swaps a select-list alias for its expression.
 * statement first refuses unsafe extra text and non-column grouping or sort lists, then edits the
 * statement in a fixed order: the WHERE part, then GROUP BY, then ORDER BY. The helpers rely on
 * SqlScan to find keywords and split lists.
 */
#include "reports/ReportConditions.h"

#include "core/SqlDialect.h"
#include "core/SqlScan.h"
#include "core/TurkishText.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

namespace {

int topLevelIndex(const QString &sql, const QString &word, int from = 0)
{
    return SqlScan::find(sql, word, from);
}

// Where the WHERE part of a statement ends: the first top-level clause after it.
int clauseEnd(const QString &sql, int from)
{
    int end = int(sql.size());
    for (const char *w : {"GROUP BY", "HAVING", "ORDER BY", "LIMIT", "UNION"}) {
        const int at = topLevelIndex(sql, QString::fromLatin1(w), from);
        if (at >= 0 && at < end)
            end = at;
    }
    return end;
}

QDate parseDate(const QString &text)
{
    const QString t = text.trimmed();
    // Formats are tried in order and the first valid parse wins; an unparsable text gives an
    // invalid QDate, which literalOf reports as an error.
    for (const char *f : {"dd.MM.yyyy", "d.M.yyyy", "dd.MM.yy", "d.M.yy", "yyyy-MM-dd", "dd/MM/yyyy",
                          "d/M/yyyy"}) {
        QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) {
            // QDate::fromString reads "yy" as a year in the 1900s, so "05.03.24" through
            // "dd.MM.yy" gives 1924 and the hundred added years make it 2024.
            if (QString::fromLatin1(f).endsWith(QLatin1String("yy")) && !QString::fromLatin1(f).endsWith(QLatin1String("yyyy")))
                d = d.addYears(100); // two-digit years are this century's
            return d;
        }
    }
    return {};
}

bool parseNumber(const QString &text, double *value)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char(' '));
    bool ok = false;
    // "1234,5" and "1.234,5" as written here; "1234.5" as a machine writes it
    *value = QLocale(QLocale::Turkish, QLocale::Turkey).toDouble(t, &ok);
    // The C locale is tried only when the Turkish reading fails.
    if (!ok)
        *value = QLocale::c().toDouble(t, &ok);
    return ok;
}

} // namespace

ReportConditions::ReportConditions(const SqlDialect &dialect, const ReportFile &report)
    : m_dialect(dialect)
    , m_report(report)
{
}

// Looks only at the select list between the first SELECT and the FROM after it; without either
// keyword, or with no "<expr> AS <field>" item (quoted or not, any case), the bare field name is
// used.
QString ReportConditions::expressionOf(const QString &field) const
{
    const QString &sql = m_report.sql;
    const int select = topLevelIndex(sql, QStringLiteral("SELECT"));
    const int from = topLevelIndex(sql, QStringLiteral("FROM"), select + 6);
    if (select < 0 || from < 0)
        return field;
    const QString list = sql.mid(select + 6, from - select - 6);
    const QStringList items = SqlScan::split(list, QLatin1Char(','));
    const QRegularExpression as(QStringLiteral("^(.*\\S)\\s+AS\\s+\"?") + QRegularExpression::escape(field)
                                    + QStringLiteral("\"?\\s*$"),
                                QRegularExpression::CaseInsensitiveOption
                                    | QRegularExpression::DotMatchesEverythingOption);
    for (const QString &item : items) {
        const auto m = as.match(item.trimmed());
        if (m.hasMatch())
            return QLatin1Char('(') + m.captured(1).trimmed() + QLatin1Char(')');
    }
    return field;
}

bool ReportConditions::literalOf(const QString &field, const QString &value, QString *literal,
                                 QString *error) const
{
    const ReportFile::Param *p = m_report.param(field);
    // the branch id is a number whether or not the layout says so
    const bool number = (p && p->isNumber()) || field.compare(QLatin1String("SUBEID"), Qt::CaseInsensitive) == 0;
    if (number) {
        double number = 0;
        if (!parseNumber(value, &number)) {
            *error = field + QStringLiteral(" alanına sayı giriniz : ") + value;
            return false;
        }
        *literal = SqlDialect::numberLiteral(number);
    } else if (p && p->isDate()) {
        const QDate d = parseDate(value);
        if (!d.isValid()) {
            *error = field + QStringLiteral(" alanına geçerli bir tarih giriniz : ") + value;
            return false;
        }
        *literal = m_dialect.dateLiteral(d);
    } else {
        *literal = SqlDialect::quote(value);
    }
    return true;
}

bool ReportConditions::build(const QVector<Row> &rows, QString *where, QString *summary,
                             QString *error) const
{
    // The field name is pasted into the SQL as it is, so only plain (optionally dotted)
    // identifiers such as "A.TARIH" pass; anything else stops the whole build with an error.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
    QString cond;
    QString readable;
    for (const Row &row : rows) {
        const QString field = row.field.trimmed();
        const QString first = row.first.trimmed();
        const QString last = row.last.trimmed();
        // A row with no field, or with neither value, adds nothing and is skipped without error.
        if (field.isEmpty() || (first.isEmpty() && last.isEmpty()))
            continue;
        if (!identifier.match(field).hasMatch()) {
            *error = QStringLiteral("Geçersiz alan adı : ") + field;
            return false;
        }
        QString a, b;
        if (!first.isEmpty() && !literalOf(field, first, &a, error))
            return false;
        if (!last.isEmpty() && !literalOf(field, last, &b, error))
            return false;
        QString term = expressionOf(field);
        // Example: TARIH with only first "01.01.2024" gives "TARIH >= <date literal>"; with both
        // values it gives "TARIH BETWEEN a AND b". The last branch is reached only when last is
        // filled, since empty rows were skipped.
        if (!a.isEmpty() && !b.isEmpty())
            term += QStringLiteral(" BETWEEN ") + a + QStringLiteral(" AND ") + b;
        else if (!a.isEmpty())
            term += QStringLiteral(" >= ") + a;
        else
            term += QStringLiteral(" <= ") + b;
        // The connector goes between terms, so the first added term's connector is never read.
        if (!cond.isEmpty())
            cond += row.orConnector ? QStringLiteral("  OR  ") : QStringLiteral("  AND  ");
        cond += term;
        // The summary keeps the typed values as entered (trimmed), not the SQL literals.
        readable += field + QStringLiteral(": ") + first + QStringLiteral(" .. ") + last + QStringLiteral(", ");
    }
    *where = cond;
    *summary = readable.isEmpty() ? QString() : QStringLiteral(" Koşullar : ") + readable;
    return true;
}

bool ReportConditions::isColumnList(const QString &text, bool sort)
{
    // A part is a column name or a column position number, optionally followed by ASC or DESC,
    // which is refused when sort is false: "ADI, TARIH DESC" passes for sorting but not for
    // grouping.
    static const QRegularExpression item(QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_.]*|[0-9]+)(\\s+(ASC|DESC))?\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (text.trimmed().isEmpty())
        return true;
    // Parts are split on every comma, so an empty part such as the one in "ADI,," fails the match
    // and refuses the list.
    for (const QString &part : text.split(QLatin1Char(','))) {
        const auto m = item.match(part);
        if (!m.hasMatch() || (!sort && m.capturedLength(2) > 0))
            return false;
    }
    return true;
}

bool ReportConditions::isSingleCondition(const QString &text)
{
    QChar quote;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Inside quotes every character is skipped until the same quote sign closes it; a doubled
        // quote such as 'O''NEIL' closes and reopens at once, so it still ends balanced.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            quote = c;
        else if (c == QLatin1Char(';'))
            return false;
        else if ((c == QLatin1Char('-') || c == QLatin1Char('/')) && i + 1 < text.size()
                 && text.at(i + 1) == (c == QLatin1Char('-') ? QLatin1Char('-') : QLatin1Char('*')))
            return false;
    }
    return quote.isNull();
}

bool ReportConditions::statement(const QString &where, const QString &extraWhere,
                                 const QString &groupBy, const QString &orderBy, QString *sql,
                                 QString *error) const
{
    // All three inputs are checked before the statement is touched, so a refusal leaves *sql
    // unchanged.
    if (!isSingleCondition(extraWhere)) {
        *error = QStringLiteral("Ek Koşullarda \";\", açıklama işareti ve kapanmamış tırnak kullanılamaz : ")
                 + extraWhere;
        return false;
    }
    if (!isColumnList(groupBy, false)) {
        *error = QStringLiteral("Gruplama alanları virgülle ayrılmış alan adları olmalı : ") + groupBy;
        return false;
    }
    if (!isColumnList(orderBy, true)) {
        *error = QStringLiteral("Sıralama alanları virgülle ayrılmış alan adları olmalı : ") + orderBy;
        return false;
    }
    QString s = m_report.sql;
    const QString extra = extraWhere.trimmed();
    if (!where.isEmpty() || !extra.isEmpty()) {
        // The rows' condition is bracketed, and "1=1" stands in when it is empty, so an extra
        // condition that begins with "AND" or "OR" always has a left operand: no rows and "AND
        // YASI>21" gives "1=1 AND YASI>21".
        QString part = where.isEmpty() ? QStringLiteral("1=1") : QLatin1Char('(') + where + QLatin1Char(')');
        if (!extra.isEmpty())
            part += QLatin1Char(' ') + extra;
        const int select = topLevelIndex(s, QStringLiteral("FROM"));
        // The WHERE is searched for only after FROM, so the statement's own condition found there
        // is bracketed and ANDed with the new part.
        const int at = topLevelIndex(s, QStringLiteral("WHERE"), qMax(0, select));
        if (at >= 0) {
            const int begin = at + 5;
            const int end = clauseEnd(s, begin);
            s = s.left(begin) + QStringLiteral(" (") + s.mid(begin, end - begin).trimmed() + QStringLiteral(") AND ")
                + part + QLatin1Char(' ') + s.mid(end);
        } else {
            // Without a WHERE, the new one goes before the first later clause (GROUP BY, ORDER BY
            // and the like), or at the end.
            const int end = clauseEnd(s, qMax(0, select));
            s = s.left(end).trimmed() + QStringLiteral(" WHERE ") + part + QLatin1Char(' ') + s.mid(end);
        }
    }
    if (!groupBy.trimmed().isEmpty()) {
        const int at = topLevelIndex(s, QStringLiteral("GROUP BY"));
        if (at >= 0) {
            // the statement's own grouping ends where its next clause begins
            int stop = int(s.size());
            for (const char *w : {"HAVING", "ORDER BY", "LIMIT", "UNION"}) {
                const int x = topLevelIndex(s, QString::fromLatin1(w), at + 8);
                if (x >= 0 && x < stop)
                    stop = x;
            }
            // The extra columns are appended after the statement's own grouping columns, separated
            // by a comma.
            s = s.left(stop).trimmed() + QStringLiteral(", ") + groupBy.trimmed() + QLatin1Char(' ') + s.mid(stop);
        } else {
            int stop = int(s.size());
            for (const char *w : {"HAVING", "ORDER BY", "LIMIT", "UNION"}) {
                const int x = topLevelIndex(s, QString::fromLatin1(w));
                if (x >= 0 && x < stop)
                    stop = x;
            }
            // A new GROUP BY is placed before HAVING, ORDER BY, LIMIT or UNION, whichever comes
            // first, so it lands ahead of the sort.
            s = s.left(stop).trimmed() + QStringLiteral(" GROUP BY ") + groupBy.trimmed() + QLatin1Char(' ') + s.mid(stop);
        }
    }
    if (!orderBy.trimmed().isEmpty()) {
        const int at = topLevelIndex(s, QStringLiteral("ORDER BY"));
        if (at >= 0)
            s = s.left(at); // the chosen sort replaces the statement's own
        s = s.trimmed() + QStringLiteral(" ORDER BY ") + orderBy.trimmed();
    }
    *sql = s.trimmed();
    return true;
}
