#pragma once

#include <QString>
#include <QStringList>

// Reading a statement's text at its top level: outside quoted strings and names ('…', "…")
// and outside brackets. Cutting a stored statement at its clauses (to add a condition, drop
// its order or split its select list) must not stop at a word inside a literal or a
// sub-select.
namespace SqlScan {

// The first top-level occurrence of a keyword phrase at or after `from`, matched without
// regard to case, as whole words; a blank in the phrase matches any run of white space
// ("ORDER BY" finds "order\n  by"). -1 when there is none; *end gets the position after it.
int find(const QString &sql, const QString &phrase, int from = 0, int *end = nullptr);
// The last such occurrence; -1 when there is none.
int findLast(const QString &sql, const QString &phrase, int *end = nullptr);
// The parts between the top-level separators (a select list at its commas); one part when
// there is no separator.
QStringList split(const QString &text, QChar separator);

} // namespace SqlScan
