#pragma once

#include "reports/ReportFile.h"

#include <QString>
#include <QVector>

class SqlDialect;

// The condition rows of the query dialog turned into the report's statement: each row with a
// field and a value gives a BETWEEN, ">=" or "<=" term, joined by the row's connector; values
// reach SQL only through the dialect's literal builders, numbers and dates checked first.
class ReportConditions
{
public:
    struct Row
    {
        QString field;
        QString first;
        QString last;
        bool orConnector = false; // "Veya"; the first row's is not used
    };

    ReportConditions(const SqlDialect &dialect, const ReportFile &report);

    // The condition of the rows ("" when no row is filled) and the readable summary
    // (" Koşullar : ADI: A .. B, "). False with a Turkish message when a value does not fit
    // its field.
    bool build(const QVector<Row> &rows, QString *where, QString *summary, QString *error) const;

    // The report's statement with the condition, the extra conditions (an SQL fragment the
    // user writes, such as "AND YASI>21"), the grouping and the sort. False with a message
    // when the grouping or the sort is not a list of column names.
    bool statement(const QString &where, const QString &extraWhere, const QString &groupBy,
                   const QString &orderBy, QString *sql, QString *error) const;

    // The expression the statement selects under the name ("A.ADI || ' ' || A.SOYADI AS AD"
    // gives the part before AS), else the name itself.
    QString expressionOf(const QString &field) const;

    // A list of column names, each with ASC/DESC when sorting ("ADI, TARIH DESC").
    static bool isColumnList(const QString &text, bool sort);
    // Extra conditions stay one condition of the statement: no statement separator, no
    // comment that would silence the rest, no open quote.
    static bool isSingleCondition(const QString &text);

    // A typed value of a field as an SQL literal: numbers and dates checked (a decimal comma
    // is taken), text quoted. False with a Turkish message when it does not fit.
    bool literalOf(const QString &field, const QString &value, QString *literal, QString *error) const;

private:

    const SqlDialect &m_dialect;
    const ReportFile &m_report;
};
