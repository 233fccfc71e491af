#pragma once

#include "core/FieldKind.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

class TDDSet;
class TMorvaniDB;

// What the chart window draws, without the window: the X and Y field lists of a report's
// rows, the shape a field gives (dates as bars, anything else as a pie), the points with
// their labels, and the summary ("ÖZET") that sums Y per X over the report's statement.
class ChartSummary
{
public:
    enum class Shape { Bars, Pie };

    // Y: every number except yes/no fields (sums and exact decimals count: the engines return
    // them as large integers and decimals). X: the rest, without binary fields.
    static bool isYKind(FieldKind kind);
    static bool isXKind(FieldKind kind);
    static QStringList xFields(const TDDSet &rows);
    static QStringList yFields(const TDDSet &rows);

    // Dates (and times) on X give bars over the days; any other X gives a pie.
    static Shape shapeFor(FieldKind xKind);

    // The statement without its closing ORDER BY (at the outer level, outside quotes), so that
    // it can stand inside another statement. A row limit after the order keeps the order: an
    // ordered, limited inner statement is valid on both engines and the limit needs it.
    static QString withoutOrderBy(const QString &sql);
    // A result column's name as the summary writes it: plain names as they are, others (blanks,
    // signs) in double quotes.
    static QString columnName(const QString &name);
    // "SELECT X,SUM(Y) AS Y FROM (statement) AS TBL1 GROUP BY X"
    static QString statement(const QString &sql, const QString &x, const QString &y);
    // Runs the summary of `sql` into `summary` with the report time-out (seconds <= 0: none).
    // False with the engine's text in *error.
    static bool run(TMorvaniDB &db, TDDSet &summary, const QString &sql, const QString &x,
                    const QString &y, int seconds, QString *error);

    struct Point
    {
        QString label; // the X text ("05 Ara" for a date)
        QDateTime at; // the X date (bars)
        double value = 0;
    };
    // One point per row. xKind is the X field's kind in the report's own rows: a summary read
    // back from a derived table may carry dates as text, which are read as dates again.
    // Bars come in date order.
    static QVector<Point> points(const TDDSet &rows, const QString &x, const QString &y,
                                 FieldKind xKind);

    // "dd MMM" in Turkish ("05 Ara").
    static QString dateLabel(const QDateTime &at);
    // A value as the legend shows it ("1.234,5").
    static QString valueText(double value);
    // A pie slice's mark: its label and its share ("ALI %25").
    static QString pieMark(const QString &label, double value, double total);
    // A pie legend entry: the label with the value on its right.
    static QString legendText(const QString &label, double value);

    // A date-time read from a value (a date-time, or its text from the engine).
    static QDateTime toDateTime(const QVariant &value);
};
