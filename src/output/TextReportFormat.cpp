/*
 * Turns values into template text. number builds a grouped string with a fixed count of decimals,
 * appendFitted and fit pad or cut that text to a placeholder's width, and the remaining functions
 * classify fields and time names for the line and band fillers.
 */
#include "output/TextReportFormat.h"

#include "core/DDSet.h"

#include <cmath>

namespace TextReportFormat {

namespace {
// Powers of ten up to 10^9, indexed by the decimal count that number bounds to 0..9.
const qint64 kPow10[] = {1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL, 1000000LL, 10000000LL,
                         100000000LL, 1000000000LL};
}

QString number(double value, int decimals, bool turkish)
{
    decimals = qBound(0, decimals, 9);
    const char16_t groupSep = turkish ? u'.' : u',';
    const char16_t decimalSep = turkish ? u',' : u'.';
    // NaN and infinities skip grouping and come back in QString::number's form.
    if (!std::isfinite(value))
        return QString::number(value);
    const double scaled = std::fabs(value) * double(kPow10[decimals]);
    // Below 9e15 the scaled value is under 2^53, where every whole number is exact in a double and
    // fits a qint64; larger values take the printf path.
    if (!(scaled < 9e15)) {
        // beyond exact whole numbers: the digits as printf gives them, grouped
        const QString fixed = QString::number(std::fabs(value), 'f', decimals);
        const int dot = fixed.indexOf(QLatin1Char('.'));
        const QString digits = dot < 0 ? fixed : fixed.left(dot);
        QString out = value < 0 ? QStringLiteral("-") : QString();
        // lead is the count of digits before the first separator: "1234567" has lead 1 and becomes
        // "1.234.567" with Turkish separators.
        const int lead = digits.size() % 3;
        for (int i = 0; i < digits.size(); ++i) {
            if (i > 0 && (i - lead) % 3 == 0)
                out += QChar(groupSep);
            out += digits.at(i);
        }
        if (dot >= 0)
            out += QChar(decimalSep) + fixed.mid(dot + 1);
        return out;
    }
    // written from the right into a small buffer: no temporary strings on the band's hot path
    qint64 n = qint64(std::floor(scaled + 0.5));
    // A value that rounds to zero prints without a sign: -0.004 with 2 decimals gives "0,00".
    const bool negative = value < 0 && n != 0;
    // 48 characters hold at most 16 digits below 9e15, their 5 group separators, the decimal
    // separator and a sign.
    char16_t buffer[48];
    int at = 48;
    for (int i = 0; i < decimals; ++i) {
        buffer[--at] = char16_t(u'0' + n % 10);
        n /= 10;
    }
    if (decimals > 0)
        buffer[--at] = decimalSep;
    int digits = 0;
    // The do-while writes at least one whole digit, so 0.5 with 2 decimals gives "0,50" rather
    // than ",50".
    do {
        if (digits > 0 && digits % 3 == 0)
            buffer[--at] = groupSep;
        buffer[--at] = char16_t(u'0' + n % 10);
        n /= 10;
        ++digits;
    } while (n > 0);
    if (negative)
        buffer[--at] = u'-';
    return QString(reinterpret_cast<const QChar *>(buffer + at), 48 - at);
}

void appendFitted(QString &out, const QString &value, int width, Align align)
{
    // A zero or negative width appends nothing.
    if (width <= 0)
        return;
    const int length = qMin(int(value.size()), width);
    int lead = 0;
    if (align == Align::Right)
        lead = width - length;
    else if (align == Align::Centre)
        lead = (width - length + 1) / 2;
    const qsizetype start = out.size();
    // The whole width is blanked first, so only the value's characters need copying.
    out.resize(start + width, QLatin1Char(' '));
    QChar *to = out.data() + start + lead;
    const QChar *from = value.constData();
    for (int i = 0; i < length; ++i) {
        // a bracket inside a value would read as a new placeholder
        const QChar c = from[i];
        to[i] = (c == QLatin1Char('[') || c == QLatin1Char(']')) ? QLatin1Char(' ') : c;
    }
}

QString fit(const QString &value, int width, Align align)
{
    QString out;
    out.reserve(width);
    appendFitted(out, value, width, align);
    return out;
}

QString hourMinute(const QString &text)
{
    const int colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return text;
    // Takes up to two characters before the colon and five in all, so "12:05:30" gives "12:05".
    return text.mid(qMax(0, colon - 2), 5);
}

bool isTimeName(const QString &fieldName)
{
    return fieldName.contains(QLatin1String("SAAT"), Qt::CaseInsensitive)
           || fieldName.contains(QLatin1String("TIME"), Qt::CaseInsensitive);
}

bool isHeaderNumeric(FieldKind kind)
{
    return kind == FieldKind::Float || isMoney(kind);
}

// Whole-number kinds are numeric on the band only; on ordinary lines isHeaderNumeric leaves them
// as text.
bool isBandNumeric(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::BCD:
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::Word:
    case FieldKind::LargeInt:
    case FieldKind::AutoInc:
        return true;
    default:
        return false;
    }
}

bool isMoney(FieldKind kind)
{
    return kind == FieldKind::Currency || kind == FieldKind::BCD;
}

bool isMoney(const TField &field)
{
    // A field with 2 display decimals counts as money whatever its kind.
    return isMoney(field.kind) || field.displayDecimals == 2;
}

} // namespace TextReportFormat
