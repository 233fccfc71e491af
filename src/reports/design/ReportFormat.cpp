/*
 * Turns a field value into the text a memo shows, under the memo's format. Number formats go
 * through number(); any other non-empty format is a date or time pattern; a value that fits
 * neither falls back to TField::textOf.
 */
#include "ReportFormat.h"

#include "core/DDSet.h"
#include "core/SqlDialect.h"
#include "output/TextReportFormat.h"

#include <cmath>

namespace ReportFormat {

bool number(double value, const QString &format, QString *out)
{
    // "%<width>.<decimals><kind>"; the width is a minimum and never pads a memo's text
    if (format.size() < 2 || format.at(0) != QLatin1Char('%'))
        return false;
    // The last character picks the kind and is lowercased, so "%2.2N" is read like "%2.2n".
    const QChar kind = format.at(format.size() - 1).toLower();
    if (kind != QLatin1Char('n') && kind != QLatin1Char('f') && kind != QLatin1Char('d'))
        return false;
    const int dot = format.indexOf(QLatin1Char('.'));
    int decimals = 0;
    if (dot > 0)
        decimals = qBound(0, format.mid(dot + 1, format.size() - dot - 2).toInt(), 10);
    if (kind == QLatin1Char('n')) {
        *out = TextReportFormat::number(value, decimals, true);
        return true;
    }
    // A "d" format always rounds to whole numbers, whatever decimals it names.
    const double scale = std::pow(10.0, kind == QLatin1Char('d') ? 0 : decimals);
    const double rounded = std::round(value * scale) / scale; // halves away from zero
    QString s = QString::number(rounded, 'f', kind == QLatin1Char('d') ? 0 : decimals);
    // The decimal point is written as a comma: 1234.5 with "%2.2f" gives "1234,50".
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    // -0.004 at two decimals rounds to -0.0, which compares equal to 0, so the sign is dropped.
    if (s.startsWith(QLatin1Char('-')) && rounded == 0) // no "-0,00"
        s.remove(0, 1);
    *out = s;
    return true;
}

QString value(const QVariant &v, FieldKind kind, const QString &format)
{
    // Null and invalid values show as empty text under every format.
    if (!v.isValid() || v.isNull())
        return {};
    if (format.isEmpty())
        return TField::textOf(v, kind);
    if (format.startsWith(QLatin1Char('%'))) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        QString out;
        // A number format on a value that does not convert to a double shows the value's own text.
        if (ok && number(d, format, &out))
            return out;
        return TField::textOf(v, kind);
    }
    QString pattern = format;
    // The compare ignores case, so "hh:mm" and "HH:MM" both become "HH:mm".
    if (pattern.compare(QLatin1String("HH:MM"), Qt::CaseInsensitive) == 0)
        pattern = QStringLiteral("HH:mm");
    QDateTime dt
        = v.userType() == QMetaType::QDateTime ? v.toDateTime() : SqlDialect::parseDateTime(v);
    // Used when the value could not be read as a date and time; a bare date is taken at midnight.
    if (!dt.isValid()) {
        if (v.userType() == QMetaType::QDate)
            dt = QDateTime(v.toDate(), QTime(0, 0));
        else if (v.userType() == QMetaType::QTime)
            dt = QDateTime(SqlDialect::timeOfDayDate(), v.toTime());
    }
    if (!dt.isValid())
        return TField::textOf(v, kind);
    return dt.toString(pattern);
}

} // namespace ReportFormat
