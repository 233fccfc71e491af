#pragma once

#include "core/FieldKind.h"

#include <QString>

class TField;

// How one placeholder's value becomes its text: numbers grouped in thousands with a fixed number
// of decimals, times as "HH:MM", and every value cut or padded to the placeholder's width.
namespace TextReportFormat {

enum class Align { Left, Right, Centre };

// Grouped number, halves rounded away from zero ("1.234,50" on a Turkish system, else
// "1,234.50").
QString number(double value, int decimals, bool turkish);
// The value in the placeholder's width: square brackets become blanks, a longer value is cut,
// right-aligned values get leading blanks, centred ones ceil((width - length) / 2), then
// trailing blanks fill the width.
QString fit(const QString &value, int width, Align align);
void appendFitted(QString &out, const QString &value, int width, Align align);
// The five characters around the first ":" of a time text ("HH:MM"); the text when it has none.
QString hourMinute(const QString &text);
// Whether a field's name asks for "HH:MM" (it contains SAAT or TIME).
bool isTimeName(const QString &fieldName);

// Numeric on ordinary lines: floating-point and money fields.
bool isHeaderNumeric(FieldKind kind);
// Numeric on the band line: those and whole numbers.
bool isBandNumeric(FieldKind kind);
// Money columns (2 decimals when none were set): money kinds, and the fields the windows show
// as amounts (display decimals 2), since amounts are plain floating-point columns here.
bool isMoney(FieldKind kind);
bool isMoney(const TField &field);

} // namespace TextReportFormat
