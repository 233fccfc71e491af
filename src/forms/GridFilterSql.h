#pragma once

#include "core/FieldKind.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class SqlDialect;

// One condition of the list grid's filter row.
struct FilterCriterion
{
    QString field; // the data set's field (column expression as the SELECT knows it)
    FieldKind kind = FieldKind::String; // the field's kind: it picks the literal (Unknown: text)
    QString op; // "=", "<>", "<", "<=", ">", ">=", "LIKE", "NOT LIKE", "BETWEEN",
                // "NOT BETWEEN"; any other operator adds no term
    QVariant value, value2; // value2 for ranges; values as typed (text) or typed values (QDate...)
    bool timeOfDay = false; // a field displayed as "HH:MM"
    // lookup field: key fields of the list, lookup table, its key fields, its result field
    QString lookupKeys, lookupTable, lookupTableKeys, lookupResult;
};

// A group of the filter row's criteria tree; terms joined with AND (or OR), NOT when negated.
struct FilterGroup
{
    bool orJoin = false;
    bool negated = false;
    QVector<FilterCriterion> criteria;
    QVector<FilterGroup> groups;
};

// The list window's filters (filter row, tab strip, date bar, branches) and its sort order as
// SQL texts for the data set. Field and table names come from the program; every value typed
// by a user reaches the text only through the dialect's literal builders, so any typed text
// gives the condition it means or a condition no row meets, never another statement.
namespace GridFilterSql {

// The filter row's criteria tree as a condition; "" for an empty filter. A value that cannot
// be a value of its field (a number that does not parse, a date that is no date) gives a term
// that no row meets, even under NOT.
QString build(const FilterGroup &root, const SqlDialect &d);
// One criterion as a term; "" when it adds none.
QString term(const FilterCriterion &c, const SqlDialect &d);

// --- the filter boxes of the older list window (one box per column)

// The operator typed at the start of a box (">=", "<=", "<>", else "<", "=", ">") and the
// trimmed value after it; without one, "" and the text as typed.
QPair<QString, QString> splitTyped(const QString &typed);
// The term of one filter box. `column` names the field (with its lookup, if any) and the kind
// of the value compared (for a lookup, the kind of the lookup table's result field); its op and
// values are taken from `typed`. Numbers: default "=", a value that is no number adds no term;
// dates and times: default "="; text: a prefix match by default, an operator compares with the
// value as typed. "" when the box adds no term.
QString typedTerm(FilterCriterion column, const QString &typed, const SqlDialect &d);

// The tab filter of a chosen tab caption; "" for the all tab ("HEPS..."/"ALL...").
QString tabFilter(const QString &tabCaption, const QString &tabField, FieldKind kind,
                  const SqlDialect &d);
// The value a tab caption stands for: its number prefix and any ":: "/": " tail cut off.
// `unquoted` tells whether the caption marked the value as a number ("::").
QString tabValue(const QString &tabCaption, bool *unquoted = nullptr);

// Dates of a period of the date bar ("Bugün", "Bu Hafta", "Bu Ay", "Geçen Ay", "Bu Yıl");
// weeks start on Monday. An unknown name gives two invalid dates.
QPair<QDate, QDate> period(const QString &periodName, const QDate &today);
// The period preset by the first date's tag (2: this month, 3: this year, 4: from today to the
// end of the month; other: two invalid dates).
QPair<QDate, QDate> defaultPeriod(int tag, const QDate &today);
// "(F BETWEEN first AND second)" covering both whole days; "" unless both dates are valid.
QString dateFilter(const QString &field, const QDate &from, const QDate &to, const SqlDialect &d);

// The order of the sorted fields (field, descending): "A,B DESC"; names that are no plain
// column names are left out.
QString order(const QList<QPair<QString, bool>> &sortedFields);

// The non-empty parts ANDed, each in brackets when there are several.
QString combine(const QStringList &parts);

// Branch restriction of the list: `codes` is the branches edit's value (or, when the edit is
// empty, the user's allowed list). The comma-list test over SKODU (else KSKODU) when the data
// set has such a column, and the SUBEID IN test when it requires a branch; "" for no codes.
QString branchFilter(const QString &codes, bool hasSkodu, bool hasKskodu, bool requiresBranch);

} // namespace GridFilterSql
