#pragma once

#include "core/FieldKind.h"

#include <QString>
#include <QVariant>

// How a memo shows a value: "%2.0n" and "%2.2n" group thousands ("1.235", "1.234,50"),
// "%2.0f" and "%2.2f" do not ("1234,50"); halves round away from zero. Dates and times take a
// pattern ("dd.MM.yyyy", "HH:mm"; "HH:MM" is read as hours and minutes).
namespace ReportFormat {

// false when the format is not a number format.
bool number(double value, const QString &format, QString *out);
QString value(const QVariant &value, FieldKind kind, const QString &format);

} // namespace ReportFormat
