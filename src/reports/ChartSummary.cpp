/*
 * Holds the chart window's logic without widgets. Fields are sorted into X and Y candidates by
 * kind, and the X kind picks bars or pie. Points are built per row, reading dates back from text
 * when needed. The summary wraps the report's SQL in a GROUP BY that sums Y per X and runs it
 * through ReportQuery with the report time-out.
 */
#include "reports/ChartSummary.h"

#include "core/SqlDialect.h"
#include "core/SqlScan.h"

#include "core/DDSet.h"
#include "core/MorvaniDB.h"
#include "reports/ReportQuery.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

const QLocale &turkish()
{
    // One Turkish locale is built on first use and shared by all the labels.
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}

} // namespace

bool ChartSummary::isYKind(FieldKind kind)
{
    return FieldKinds::isNumeric(kind) && kind != FieldKind::Boolean;
}

bool ChartSummary::isXKind(FieldKind kind)
{
    // Boolean fails isYKind, so yes/no fields become X candidates, while Blob and Graphic are on
    // neither list.
    return !isYKind(kind) && kind != FieldKind::Blob && kind != FieldKind::Graphic;
}

QStringList ChartSummary::xFields(const TDDSet &rows)
{
    QStringList names;
    for (int i = 0; i < rows.fieldCount(); ++i) {
        if (isXKind(rows.field(i)->kind))
            names << rows.field(i)->fieldName;
    }
    return names;
}

QStringList ChartSummary::yFields(const TDDSet &rows)
{
    QStringList names;
    for (int i = 0; i < rows.fieldCount(); ++i) {
        if (isYKind(rows.field(i)->kind))
            names << rows.field(i)->fieldName;
    }
    return names;
}

ChartSummary::Shape ChartSummary::shapeFor(FieldKind xKind)
{
    return FieldKinds::isDateTime(xKind) ? Shape::Bars : Shape::Pie;
}

QString ChartSummary::withoutOrderBy(const QString &sql)
{
    // For example "SELECT A FROM T ORDER BY A" becomes "SELECT A FROM T".
    const int cut = SqlScan::find(sql, QStringLiteral("ORDER BY"));
    if (cut < 0)
        return sql.trimmed();
    // Only a LIMIT or OFFSET found after the ORDER BY position keeps the whole statement.
    if (SqlScan::find(sql, QStringLiteral("LIMIT"), cut) >= 0
        || SqlScan::find(sql, QStringLiteral("OFFSET"), cut) >= 0)
        return sql.trimmed(); // the limit needs its order
    return sql.left(cut).trimmed();
}

QString ChartSummary::columnName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[\\w]+$"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    // A name of word characters that does not start with a digit is kept as it is. "1X" or "NET
    // TUTAR" is quoted, and inner quotes are doubled, so A"B becomes "A""B".
    if (plain.match(name).hasMatch() && !name.at(0).isDigit())
        return name;
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\""))
        + QLatin1Char('"');
}

QString ChartSummary::statement(const QString &sql, const QString &x, const QString &y)
{
    const QString cx = columnName(x);
    const QString cy = columnName(y);
    // With x CARI and y TUTAR: SELECT CARI,SUM(TUTAR) AS TUTAR FROM (sql) AS TBL1 GROUP BY CARI,
    // so the sum keeps the Y column's name.
    return QStringLiteral("SELECT ") + cx + QStringLiteral(",SUM(") + cy + QStringLiteral(") AS ")
        + cy + QStringLiteral(" FROM (") + withoutOrderBy(sql)
        + QStringLiteral(") AS TBL1 GROUP BY ") + cx;
}

bool ChartSummary::run(TMorvaniDB &db, TDDSet &summary, const QString &sql, const QString &x,
                       const QString &y, int seconds, QString *error)
{
    QString text;
    const ReportQuery::Outcome outcome
        = ReportQuery::run(db, summary, statement(sql, x, y), seconds, &text);
    if (outcome == ReportQuery::Outcome::Done)
        return true;
    // error is optional. A time-out gets ReportQuery's time-out text instead of the engine's text.
    if (error)
        *error = outcome == ReportQuery::Outcome::TimedOut ? ReportQuery::timedOutMessage(seconds)
                                                           : text;
    return false;
}

QDateTime ChartSummary::toDateTime(const QVariant &value)
{
    // the engines' own forms first, then a date typed the Turkish way
    const QDateTime stored = SqlDialect::parseDateTime(value);
    // A null value returns the invalid result at once, without trying the Turkish text forms.
    if (stored.isValid() || value.isNull())
        return stored;
    const QString text = value.toString().trimmed();
    const QDateTime at = QDateTime::fromString(text, QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    // The full date-time form is tried first, then a date alone at the start of its day; if both
    // fail the result is invalid.
    return at.isValid() ? at : QDate::fromString(text, QStringLiteral("dd.MM.yyyy")).startOfDay();
}

QVector<ChartSummary::Point> ChartSummary::points(const TDDSet &rows, const QString &x,
                                                  const QString &y, FieldKind xKind)
{
    QVector<Point> out;
    const TField *xf = rows.findField(x);
    const TField *yf = rows.findField(y);
    // A missing X or Y field, or inactive rows, gives no points.
    if (!xf || !yf || !rows.isActive())
        return out;
    const bool dates = shapeFor(xKind) == Shape::Bars;
    out.reserve(rows.recordCount());
    for (int r = 0; r < rows.recordCount(); ++r) {
        Point p;
        const QVariant xv = rows.rowValue(r, xf->index());
        if (dates) {
            p.at = toDateTime(xv);
            // A row whose X cannot be read as a date keeps an invalid date and an empty label.
            p.label = p.at.isValid() ? dateLabel(p.at) : QString();
        } else {
            // When the caller's kind matches the field, the field's own display text is used;
            // otherwise the value is rendered as the caller's kind.
            p.label = xf->kind == xKind ? xf->displayText(xv) : TField::textOf(xv, xKind);
        }
        const QVariant yv = rows.rowValue(r, yf->index());
        bool number = false;
        p.value = yv.toDouble(&number);
        if (!number) // decimals handed over as text
            p.value = yv.toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        out << p;
    }
    if (dates)
        std::stable_sort(out.begin(), out.end(),
                         [](const Point &a, const Point &b) { return a.at < b.at; });
    return out;
}

QString ChartSummary::dateLabel(const QDateTime &at)
{
    return turkish().toString(at.date(), QStringLiteral("dd MMM"));
}

QString ChartSummary::valueText(double value)
{
    // Values within 1e-9 of a whole number print without decimals: 1234.0 gives "1.234", and
    // 1234.5 gives "1.234,50".
    const bool whole = std::abs(value - std::round(value)) < 1e-9;
    return turkish().toString(value, 'f', whole ? 0 : 2);
}

QString ChartSummary::pieMark(const QString &label, double value, double total)
{
    // A zero total gives every slice 0 instead of dividing by zero; 25 of 100 gives "ALI %25".
    const double share = total == 0 ? 0 : value * 100.0 / total;
    return label + QStringLiteral(" %") + turkish().toString(share, 'f', 0);
}

QString ChartSummary::legendText(const QString &label, double value)
{
    return label + QStringLiteral("  ") + valueText(value);
}
