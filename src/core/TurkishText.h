#pragma once

#include <QString>

// Turkish-aware text rules shared by the whole program (keys, comparisons, number texts).
namespace TurkishText {

// ç Ç ş Ş ı İ ğ Ğ ü Ü ö Ö become c C s S i I g G u U o O (keys of rights and messages).
QString fold(const QString &text);

// Upper/lower case with the Turkish dotted and dotless i.
QString upper(const QString &text);
QString lower(const QString &text);

// SQL LIKE with % and _ (and no escape), comparing Turkish-upper-cased texts.
bool like(const QString &pattern, const QString &text);

// Number texts in the Turkish format whatever the machine's locale: "1.234,50".
QString formatNumber(double value, int decimals);

// Reads "12,5", "12.5" and "1.234,50"; returns false when the text is not a number.
bool parseNumber(const QString &text, double *value);

} // namespace TurkishText
