#include "output/TextReportFormat.h"

#include <cmath>

namespace TextReportFormat {

namespace {
const qint64 kPow10[] = {1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL, 1000000LL, 10000000LL,
                         100000000LL, 1000000000LL};
}

QString number(double value, int decimals, bool turkish)
{
    decimals = qBound(0, decimals, 9);
    const QChar groupSep = turkish ? QLatin1Char('.') : QLatin1Char(',');
    const QChar decimalSep = turkish ? QLatin1Char(',') : QLatin1Char('.');
    if (!std::isfinite(value))
        return QString::number(value);
    const double scaled = std::fabs(value) * double(kPow10[decimals]);
    QString digits;
    QString fraction;
    if (scaled < 9e15) {
        const qint64 n = qint64(std::floor(scaled + 0.5));
        digits = QString::number(n / kPow10[decimals]);
        if (decimals > 0)
            fraction = QString::number(n % kPow10[decimals]).rightJustified(decimals, QLatin1Char('0'));
        if (n == 0)
            value = 0; // no "-0"
    } else {
        const QString fixed = QString::number(std::fabs(value), 'f', decimals);
        const int dot = fixed.indexOf(QLatin1Char('.'));
        digits = dot < 0 ? fixed : fixed.left(dot);
        fraction = dot < 0 ? QString() : fixed.mid(dot + 1);
    }
    QString out;
    out.reserve(digits.size() + digits.size() / 3 + decimals + 2);
    if (value < 0)
        out += QLatin1Char('-');
    const int lead = digits.size() % 3;
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && (i - lead) % 3 == 0)
            out += groupSep;
        out += digits.at(i);
    }
    if (decimals > 0) {
        out += decimalSep;
        out += fraction;
    }
    return out;
}

void appendFitted(QString &out, const QString &value, int width, Align align)
{
    if (width <= 0)
        return;
    const int length = qMin(int(value.size()), width);
    int lead = 0;
    if (align == Align::Right)
        lead = width - length;
    else if (align == Align::Centre)
        lead = (width - length + 1) / 2;
    const int start = out.size();
    out.append(QString(lead, QLatin1Char(' ')));
    out.append(QStringView(value).left(length));
    out.append(QString(width - lead - length, QLatin1Char(' ')));
    // a bracket inside a value would read as a new placeholder
    for (int i = start + lead; i < start + lead + length; ++i) {
        const QChar c = out.at(i);
        if (c == QLatin1Char('[') || c == QLatin1Char(']'))
            out[i] = QLatin1Char(' ');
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

} // namespace TextReportFormat
