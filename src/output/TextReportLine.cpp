/*
 * Fills ordinary template lines. fill walks the placeholders from left to right, and for each one
 * valueOf reads the flag, the scale and the name. It asks the special-value callback first and
 * then the header data set, and fill writes the result back in the placeholder's own width. The
 * decimal count and its set flag live in fill and pass by reference, which is how a flag carries
 * over to the later placeholders of the line.
 */
#include "output/TextReportLine.h"

#include "core/DDSet.h"
#include "output/TextReportFormat.h"
#include "rates/AmountInWords.h"

using TextReportFormat::Align;

TextReportLine::TextReportLine(const TDDSet *header, SpecialValue special, bool turkish)
    : m_header(header), m_special(std::move(special)), m_turkish(turkish)
{
}

QString TextReportLine::fill(const QString &source) const
{
    QString line = source;
    int decimals = 0;
    bool decimalsSet = false;
    int from = 0;
    for (;;) {
        const int open = line.indexOf(QLatin1Char('['), from);
        if (open < 0)
            break;
        const int close = line.indexOf(QLatin1Char(']'), open + 1);
        // An unmatched "[" ends the scan, leaving the rest of the line as written.
        if (close < 0)
            break;
        // The width includes both brackets, so "[TUTAR]" is 7 wide; the replacement has the same
        // length, so close + 1 still points past it.
        const int width = close - open + 1;
        int align = int(Align::Left);
        const QString value = valueOf(line.mid(open + 1, close - open - 1), decimals, decimalsSet, &align);
        line.replace(open, width, TextReportFormat::fit(value, width, Align(align)));
        from = close + 1;
    }
    return line;
}

QString TextReportLine::valueOf(const QString &inner, int &decimals, bool &decimalsSet,
                                int *align) const
{
    int i = 0;
    bool words = false;
    if (!inner.isEmpty()) {
        const QChar flag = inner.at(0);
        if (flag == QLatin1Char('%')) {
            words = true;
            i = 1;
        } else if (flag == QLatin1Char('>')) {
            *align = int(Align::Right);
            i = 1;
        } else if (flag == QLatin1Char('~')) {
            *align = int(Align::Right);
            i = 1;
            decimals = 2;
            // One digit right after "~" sets the decimals, "~3TUTAR" giving 3; without a digit the
            // count is 2.
            if (i < inner.size() && inner.at(i).isDigit())
                decimals = inner.at(i++).digitValue();
            decimalsSet = true;
        } else if (flag == QLatin1Char('$') || flag == QChar(0x20AC)) {
            *align = int(Align::Right);
            i = 1;
            decimals = 2;
            decimalsSet = true;
        } else if (flag == QLatin1Char(':')) {
            *align = int(Align::Centre);
            i = 1;
        }
    }
    QString name = inner.mid(i);
    double scale = 1;
    // A scale marker is removed from the name, and when both appear "/M" wins because it is
    // checked last.
    if (name.contains(QLatin1String("*M"))) {
        scale = 1000000.0;
        name.remove(QLatin1String("*M"));
    }
    if (name.contains(QLatin1String("/M"))) {
        scale = 1.0 / 1000000.0;
        name.remove(QLatin1String("/M"));
    }
    const int colon = name.indexOf(QLatin1Char(':'));
    // The colon and the one type mark after it are dropped, so "TUTAR:N" looks up "TUTAR".
    if (colon >= 0)
        name.remove(colon, 2);
    // Blanks are removed, so padding inside the brackets, as in "[TUTAR    ]", does not reach the
    // lookup.
    name.remove(QLatin1Char(' '));

    // Special names are asked first and win over a field of the same name.
    if (m_special) {
        if (const std::optional<QString> special = m_special(name))
            return *special;
    }

    const TField *field = nullptr;
    if (m_header && m_header->isActive()) {
        // A name with a dot is a field position: the dots are removed and the rest is read as an
        // index, so "3." picks field 3, and an index out of range finds no field.
        if (name.contains(QLatin1Char('.'))) {
            bool ok = false;
            const int position = QString(name).remove(QLatin1Char('.')).toInt(&ok);
            if (ok && position >= 0 && position < m_header->fieldCount())
                field = m_header->field(position);
        } else {
            field = m_header->findField(name);
        }
    }
    // An inactive or missing header, or an unknown name, prints "UNDEFINED", cut to the
    // placeholder's width.
    if (!field)
        return QStringLiteral("UNDEFINED");

    // An empty data set gives a null value, which reads as 0 for numbers.
    const QVariant value = m_header->isEmpty() ? QVariant() : field->value();
    const bool numeric = TextReportFormat::isHeaderNumeric(field->kind)
                         || (field->kind == FieldKind::Unknown && value.typeId() == QMetaType::Double);
    if (words) {
        double amount = numeric ? value.toDouble()
                                : TField::textOf(value, field->kind).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        return AmountInWords::money(amount * scale);
    }
    if (numeric) {
        int shown = decimals;
        // Without a decimals flag earlier on the line, money fields and names containing "$" or
        // "€" get 2 decimals; otherwise the line's count applies, 0 by default.
        if (!decimalsSet
            && (TextReportFormat::isMoney(*field) || name.contains(QLatin1Char('$'))
                || name.contains(QChar(0x20AC))))
            shown = 2;
        return TextReportFormat::number(value.toDouble() * scale, shown, m_turkish);
    }
    const QString text = TField::textOf(value, field->kind);
    // Text fields whose name contains SAAT or TIME are cut to "HH:MM".
    return TextReportFormat::isTimeName(field->fieldName) ? TextReportFormat::hourMinute(text) : text;
}
