/*
 * Parses one band line of a text report template into literal text and bracketed columns, then
 * writes one output line per data set row with group, subgroup and grand totals. The constructor
 * cuts the line after its first }, reads an optional two-digit minimum row count after that brace,
 * and turns both braces into blanks. parse splits each [..] column by its first flag character,
 * formula prefix, scale marks and :type suffix. write calls resolve to bind column names to the
 * set's fields and settle their decimals, resets the three total vectors, and then handles each
 * row in turn: it fills the texts, closes breaks, adds to the totals, works out formulas and emits
 * the line. After the last row come the closing breaks, a rule, the grand totals line, blank lines
 * up to the minimum and the optional count footer.
 */
#include "output/TextReportBand.h"

#include "core/DDSet.h"

using TextReportFormat::Align;

namespace {

const QChar kEuro(0x20AC);

// Only the first character inside the brackets is tested against this set.
bool isFirstFlag(QChar c)
{
    return c == QLatin1Char('^') || c == QLatin1Char('_') || c == QLatin1Char('+')
           || c == QLatin1Char('>') || c == QLatin1Char('~') || c == QLatin1Char('|')
           || c == QLatin1Char('$') || c == kEuro || c == QLatin1Char(':');
}

// Reads a two-digit column number at the given position and makes it zero-based, so 03 gives index
// 2. A missing or non-numeric pair gives -1, which the formulas read as a zero operand.
int twoDigits(const QString &text, int at)
{
    bool ok = false;
    const int n = text.mid(at, 2).toInt(&ok);
    return ok ? n - 1 : -1;
}

} // namespace

TextReportBand::TextReportBand(const QString &line)
{
    const int close = line.indexOf(QLatin1Char('}'));
    // a minimum needs three characters after "}" (two digits and one more)
    if (line.size() - close - 1 >= 3 && line.at(close + 1).isDigit() && line.at(close + 2).isDigit())
        m_minimumRows = line.mid(close + 1, 2).toInt();
    // The band keeps everything up to and including the }. Text after it, such as the minimum row
    // count, is never printed.
    m_band = line.left(close + 1);
    // m_openBrace keeps the position of the { (0 when there is none) to indent the closing = rule.
    // Both braces then become blanks, so each still takes one character of width.
    m_openBrace = qMax(0, int(m_band.indexOf(QLatin1Char('{'))));
    m_band.replace(QLatin1Char('{'), QLatin1Char(' '));
    m_band.replace(QLatin1Char('}'), QLatin1Char(' '));
    parse();
}

void TextReportBand::parse()
{
    // decimals and decimalsSet carry over from column to column. A ~, |, $ or euro column sets
    // them, and every later column without such a flag inherits the last values; in "[~3A] [B]", B
    // also gets 3.
    int from = 0;
    int decimals = 0;
    bool decimalsSet = false;
    for (;;) {
        const int open = m_band.indexOf(QLatin1Char('['), from);
        const int close = open < 0 ? -1 : m_band.indexOf(QLatin1Char(']'), open + 1);
        // The loop stops at the first [ with no ] after it, and everything from there on is kept
        // as literal text.
        if (close < 0)
            break;
        // m_literals gets the text before each column here and one trailing piece after the loop,
        // so it always holds one more entry than m_columns.
        m_literals << m_band.mid(from, open - from);
        const QString inner = m_band.mid(open + 1, close - open - 1);
        Column c;
        // The width counts both brackets, so [ABC] is 5 characters wide, the same space it takes
        // in the template.
        c.width = close - open + 1;
        int i = 0;
        if (!inner.isEmpty() && isFirstFlag(inner.at(0))) {
            c.first = inner.at(0);
            i = 1;
            // A digit right after ~ or | sets the decimals, so [~3X] gives 3. A bare ~ or | resets
            // them to 0.
            if (c.first == QLatin1Char('~') || c.first == QLatin1Char('|')) {
                decimals = 0;
                if (i < inner.size() && inner.at(i).isDigit()) {
                    decimals = inner.at(i++).digitValue();
                    c.digitAfterFlag = true;
                }
                decimalsSet = true;
            } else if (c.first == QLatin1Char('$') || c.first == kEuro) {
                decimals = 2;
                decimalsSet = true;
            }
        }
        const QStringView rest = QStringView(inner).mid(i);
        // In [&01*02] the first number (01 gives index 0) is followed by the operator and then the
        // second number (02 gives index 1), all taken from the same row. A && column reads its
        // numbers two characters later.
        if (rest.startsWith(QLatin1String("&&"))) {
            c.source = Source::TotalFormula;
            c.formulaA = twoDigits(inner, i + 2);
            c.formulaOp = i + 4 < inner.size() ? inner.at(i + 4) : QChar();
            c.formulaB = twoDigits(inner, i + 5);
        } else if (rest.startsWith(QLatin1Char('&'))) {
            c.source = Source::RowFormula;
            c.formulaA = twoDigits(inner, i + 1);
            c.formulaOp = i + 3 < inner.size() ? inner.at(i + 3) : QChar();
            c.formulaB = twoDigits(inner, i + 4);
        } else if (rest.startsWith(QLatin1Char('#'))) {
            c.source = Source::RowNumber;
        }
        // BA anywhere inside the brackets marks a balance column, which takes effect for formula
        // columns only.
        c.balance = c.source != Source::Field && c.source != Source::RowNumber
                    && inner.contains(QLatin1String("BA"));
        QString name = rest.toString();
        // *M multiplies values by a million and /M divides them by a million, and both marks are
        // removed from the name. When both appear, /M wins because it is applied last.
        if (name.contains(QLatin1String("*M"))) {
            c.scale = 1000000.0;
            name.remove(QLatin1String("*M"));
        }
        if (name.contains(QLatin1String("/M"))) {
            c.scale = 1.0 / 1000000.0;
            name.remove(QLatin1String("/M"));
        }
        // A later colon sets the type: the character after it, upper-cased, is kept and both
        // characters are removed from the name, so [NAME:d] gives type D.
        const int colon = name.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            if (colon + 1 < name.size())
                c.type = name.at(colon + 1).toUpper();
            name.remove(colon, 2);
        }
        // Spaces are dropped, so padding inside the brackets to widen a column does not change the
        // field name.
        name.remove(QLatin1Char(' '));
        c.name = name;

        const QChar f = c.first;
        if (f == QLatin1Char('+') || f == QLatin1Char('>') || f == QLatin1Char('~')
            || f == QLatin1Char('|') || f == QLatin1Char('$') || f == kEuro)
            c.align = Align::Right;
        else if (f == QLatin1Char(':'))
            c.align = Align::Centre;
        // Only +, ~, $ and euro columns show up in the totals lines. > and | right-align without
        // totalling.
        c.totalled = f == QLatin1Char('+') || f == QLatin1Char('~') || f == QLatin1Char('$') || f == kEuro;
        c.decimals = decimals;
        c.decimalsSet = decimalsSet;
        // The first ^ column sets the group break and the first _ column the subgroup break. Later
        // columns with these flags are ordinary columns.
        if (f == QLatin1Char('^') && m_groupColumn < 0)
            m_groupColumn = m_columns.size();
        if (f == QLatin1Char('_') && m_subgroupColumn < 0)
            m_subgroupColumn = m_columns.size();
        m_columns << c;
        from = close + 1;
    }
    m_literals << m_band.mid(from);
}

QVector<TextReportBand::FieldRef> TextReportBand::fieldRefs() const
{
    QVector<FieldRef> out;
    for (const Column &c : m_columns) {
        if (c.source == Source::Field && !c.name.isEmpty())
            out.append({c.name, c.type});
    }
    return out;
}

bool TextReportBand::resolve(const TDDSet &set, const Options &options)
{
    bool asked = false;
    bool lastFieldMoney = false;
    for (Column &c : m_columns) {
        if (c.source != Source::Field)
            continue;
        const TField *field = nullptr;
        // A name containing a dot is a field position: [3.] selects the set's field at index 3
        // once the dot is removed. A position out of range counts as a missing field.
        if (c.name.contains(QLatin1Char('.'))) {
            bool ok = false;
            const int position = QString(c.name).remove(QLatin1Char('.')).toInt(&ok);
            if (ok && position >= 0 && position < set.fieldCount())
                field = set.field(position);
        } else if (!c.name.isEmpty()) {
            field = set.findField(c.name);
        }
        // A missing field prints blank. Only the first missing name is asked about, and empty
        // names or names starting with 3 are never asked about. Refusing, or having no callback,
        // ends with false.
        if (!field) {
            c.blank = true;
            if (c.name.isEmpty() || c.name.startsWith(QLatin1Char('3')) || asked)
                continue;
            asked = true;
            if (!options.askUnknownField || !options.askUnknownField(c.name))
                return false;
            continue;
        }
        c.field = field->index();
        c.numeric = TextReportFormat::isBandNumeric(field->kind);
        c.money = TextReportFormat::isMoney(*field);
        c.timeText = TextReportFormat::isTimeName(field->fieldName);
        // lastFieldMoney ends up holding only the last resolved field's money flag. When it is
        // set, every column's total decimals below become 2, unless the column has its own ~n.
        lastFieldMoney = c.money;
    }
    for (Column &c : m_columns) {
        const bool formula = c.source == Source::RowFormula || c.source == Source::TotalFormula;
        // Formulas always show 2 decimals in the row. A money field shows 2 unless a flag set the
        // decimals, and every other column uses the inherited flag decimals, 0 by default.
        c.rowDecimals = formula ? 2 : (c.money && !c.decimalsSet ? 2 : c.decimals);
        const QChar f = c.first;
        // An explicit ~n keeps n for the totals. Otherwise ~, $, euro, balance columns, or a money
        // last field give 2, and everything else gives 0.
        if (f == QLatin1Char('~') && c.digitAfterFlag)
            c.totalDecimals = c.decimals;
        else if (f == QLatin1Char('~') || f == QLatin1Char('$') || f == kEuro || c.balance || lastFieldMoney)
            c.totalDecimals = 2;
        else
            c.totalDecimals = 0;
    }
    return true;
}

QString TextReportBand::balanceSuffix(double value) const
{
    // 12.5 gives (B), -3 gives (A), and exactly zero gives (-).
    if (value > 0)
        return QStringLiteral(" (B)");
    if (value < 0)
        return QStringLiteral(" (A)");
    return QStringLiteral(" (-)");
}

QString TextReportBand::formatValue(const Column &c, double value, int decimals) const
{
    QString text = TextReportFormat::number(value, decimals, m_turkish);
    if (c.balance)
        text += balanceSuffix(value);
    return text;
}

QString TextReportBand::totalsLine(const QVector<double> &totals) const
{
    QString line;
    line.reserve(m_band.size());
    for (int k = 0; k < m_columns.size(); ++k) {
        line += m_literals.at(k);
        const Column &c = m_columns.at(k);
        // The added 1e-11 makes a zero total count as positive, so a balance column shows (B) for
        // it rather than (-).
        const QString value = c.totalled ? formatValue(c, totals.at(k) + 0.00000000001, c.totalDecimals)
                                         : QString();
        // Every total is right-aligned within its column's width, whatever the column's own
        // alignment. Columns without totals get an empty value fitted to the same width.
        TextReportFormat::appendFitted(line, value, c.width, Align::Right);
    }
    line += m_literals.last();
    return line;
}

void TextReportBand::closeBreak(bool subgroup, const QString &nextValue, bool header, QStringList &out)
{
    // Only a level that had rows gets a footer: a rule line, the totals with their first 12
    // characters replaced by the row count, and a blank line. With header set, the next title
    // follows. That level's count and totals are always reset.
    const int length = m_band.size();
    int &rows = subgroup ? m_subgroupRows : m_groupRows;
    QVector<double> &totals = subgroup ? m_subgroup : m_group;
    if (rows > 0) {
        out << (subgroup ? QStringLiteral("   ") + QString(qMax(0, length - 4), QLatin1Char('.'))
                         : QStringLiteral(" ") + QString(qMax(0, length - 2), QLatin1Char('_')));
        QString line = totalsLine(totals);
        // Padding to 12 characters lets the count label overwrite the first 12 characters even on
        // a short band.
        if (line.size() < 12)
            line = line.leftJustified(12);
        // Both labels are exactly 12 characters and overwrite whatever literal or column text
        // stood there; for example, 7 rows give " Adet :    7".
        line.replace(0, 12, subgroup ? QString::asprintf("   Adet:%4d", rows)
                                     : QString::asprintf(" Adet : %4d", rows));
        out << line << QString();
    }
    if (header) {
        if (subgroup) {
            // Subgroup titles are padded with dots to one less than the band length. Group titles
            // get a dotted line below them that is as long as the title.
            out << (QStringLiteral("   Alt Grup : ") + nextValue).leftJustified(length - 1, QLatin1Char('.'));
        } else {
            const QString title = QStringLiteral(" Grup : ") + nextValue.left(qMax(0, length - 6));
            out << title << QStringLiteral(" ") + QString(title.size() - 1, QLatin1Char('.'));
        }
    }
    // The reset also covers the first header at the first row, when nothing was open yet.
    rows = 0;
    totals.fill(0);
}

void TextReportBand::emitRow(QString &&line, QStringList &out) const
{
    // An é splits the line into two output lines at that point and is itself dropped. A line
    // without one is output as it is.
    const int split = line.indexOf(QChar(0xE9)); // "é"
    if (split < 0) {
        out << std::move(line);
        return;
    }
    out << line.left(split) << line.mid(split + 1);
}

bool TextReportBand::write(const TDDSet &set, const Options &options, QStringList &out)
{
    // resolve must succeed before the vectors are sized, because it fixes each column's field,
    // numeric flag and decimals.
    m_turkish = options.turkish;
    if (!resolve(set, options))
        return false;
    const int columns = m_columns.size();
    // All three total levels start at zero, one entry per column, so closeBreak and totalsLine can
    // index them by column.
    m_grand = QVector<double>(columns, 0.0);
    m_group = m_grand;
    m_subgroup = m_grand;
    m_rows = m_groupRows = m_subgroupRows = 0;
    QVector<double> values(columns, 0.0);
    QVector<QString> texts(columns);
    // FONT is looked up only when bold codes were set; otherwise no row is wrapped.
    const TField *font = options.boldOn.isEmpty() ? nullptr : set.findField(QStringLiteral("FONT"));
    QString previousGroup, previousSubgroup;
    bool subgroupOpen = false;
    // An inactive set is written as zero rows, which still gives the closing rule, the totals line
    // and the minimum blank lines.
    const int rowCount = set.isActive() ? set.recordCount() : 0;
    out.reserve(out.size() + rowCount + rowCount / 8 + 16);
    for (int row = 0; row < rowCount; ++row) {
        // the fields of the row
        for (int k = 0; k < columns; ++k) {
            const Column &c = m_columns.at(k);
            // values is cleared for every column on each row, so text columns, and formula columns
            // not yet worked out, read as 0 in formulas.
            values[k] = 0;
            if (c.source == Source::RowNumber) {
                texts[k] = QString::number(row + 1);
            } else if (c.source != Source::Field || c.blank || c.field < 0) {
                texts[k].clear();
            } else {
                const QVariant v = set.rowValue(row, c.field);
                if (c.numeric) {
                    // Numeric fields are scaled before they are formatted and totalled: 1.5 in a
                    // *M column prints and totals as 1500000.
                    values[k] = v.toDouble() * c.scale;
                    texts[k] = TextReportFormat::number(values[k], c.rowDecimals, m_turkish);
                } else {
                    texts[k] = TField::textOf(v, set.field(c.field)->kind);
                    if (c.timeText)
                        texts[k] = TextReportFormat::hourMinute(texts[k]);
                }
            }
        }
        // breaks, with the totals of the rows before this one
        if (m_groupColumn >= 0 && texts.at(m_groupColumn) != previousGroup) {
            if (m_subgroupColumn >= 0 && m_subgroupRows > 0)
                closeBreak(true, QString(), false, out);
            closeBreak(false, texts.at(m_groupColumn), true, out);
            previousGroup = texts.at(m_groupColumn);
            subgroupOpen = false;
        }
        // A subgroup header follows every group change, because subgroupOpen was reset, even when
        // the subgroup text repeats. It also follows every change of the subgroup text.
        if (m_subgroupColumn >= 0 && (!subgroupOpen || texts.at(m_subgroupColumn) != previousSubgroup)) {
            closeBreak(true, texts.at(m_subgroupColumn), true, out);
            previousSubgroup = texts.at(m_subgroupColumn);
            subgroupOpen = true;
        }
        // totals, then the formulas that read them
        for (int k = 0; k < columns; ++k) {
            const Column &c = m_columns.at(k);
            if (c.source == Source::RowFormula) {
                // Operands are this row's values by column index, and an out-of-range index reads
                // 0. A row formula can use an earlier formula column's result, but a later formula
                // column still reads 0.
                const double a = c.formulaA >= 0 && c.formulaA < columns ? values.at(c.formulaA) : 0;
                const double b = c.formulaB >= 0 && c.formulaB < columns ? values.at(c.formulaB) : 0;
                double v = 0;
                switch (c.formulaOp.unicode()) {
                case '+': v = a + b; break;
                case '-': v = a - b; break;
                case '*': v = a * b; break;
                // A divisor of 0 yields 0, so [&01/02] prints 0 when column 2 holds 0. An operator
                // outside the four listed also yields 0.
                case '/': v = b == 0 ? 0 : a / b; break;
                default: break;
                }
                // The result is scaled again by the column's own *M or /M and is then totalled
                // like a numeric field.
                values[k] = v * c.scale;
                texts[k] = formatValue(c, values[k], c.rowDecimals);
            } else if (c.source != Source::Field || !c.numeric) {
                continue;
            }
            m_grand[k] += values.at(k);
            m_group[k] += values.at(k);
            m_subgroup[k] += values.at(k);
        }
        for (int k = 0; k < columns; ++k) {
            const Column &c = m_columns.at(k);
            if (c.source != Source::TotalFormula)
                continue;
            // At each of the three levels, the total column becomes the second column's running
            // total subtracted from the first's, so totals of 100 and 30 give 70.
            const int a = c.formulaA, b = c.formulaB;
            auto difference = [&](const QVector<double> &t) {
                return (a >= 0 && a < columns ? t.at(a) : 0) - (b >= 0 && b < columns ? t.at(b) : 0);
            };
            m_grand[k] = difference(m_grand);
            m_group[k] = difference(m_group);
            m_subgroup[k] = difference(m_subgroup);
            // The row shows the running difference at the finest level in use: subgroup, else
            // group, else grand.
            const double shown = m_subgroupColumn >= 0 ? m_subgroup.at(k)
                                 : m_groupColumn >= 0 ? m_group.at(k)
                                                      : m_grand.at(k);
            texts[k] = formatValue(c, shown * c.scale, c.rowDecimals);
        }
        // the row
        QString line;
        line.reserve(m_band.size() + 8);
        for (int k = 0; k < columns; ++k) {
            line += m_literals.at(k);
            TextReportFormat::appendFitted(line, texts.at(k), m_columns.at(k).width, m_columns.at(k).align);
        }
        line += m_literals.last();
        // A FONT value of 1 wraps the whole row, literals included, in the bold codes.
        if (font && set.rowValue(row, font->index()).toInt() == 1)
            line = options.boldOn + line + options.boldOff;
        emitRow(std::move(line), out);
        // The counts go up after the row is output, so a break on the next row includes this row
        // in its count.
        ++m_rows;
        ++m_groupRows;
        ++m_subgroupRows;
    }

    // the open breaks close without a new header
    if (m_subgroupColumn >= 0)
        closeBreak(true, QString(), false, out);
    if (m_groupColumn >= 0)
        closeBreak(false, QString(), false, out);
    // With an é in the band, the rule runs up to the split position. Otherwise it starts under the
    // { and runs to the band's end, so a { at 4 in a 60-character band gives 4 blanks and 56 '='.
    const int split = m_band.indexOf(QChar(0xE9));
    if (split >= 0) {
        out << QStringLiteral(" ") + QString(qMax(0, split - 1), QLatin1Char('='));
    } else {
        const int blanks = qMax(1, m_openBrace);
        out << QString(blanks, QLatin1Char(' ')) + QString(qMax(0, int(m_band.size()) - blanks), QLatin1Char('='));
    }
    // The grand totals line also goes through emitRow, so an é in the literal text splits it the
    // same way as the rows.
    emitRow(totalsLine(m_grand), out);
    // Short lists are padded with blank lines up to the minimum read after the }: a minimum of 20
    // with 12 rows adds 8.
    for (int i = m_rows; i < m_minimumRows; ++i)
        out << QString();
    // The count is right-aligned in 5 characters, so 42 rows give " Listelenen   42".
    if (options.countFooter)
        out << QString() << QStringLiteral(" _______________")
            << QStringLiteral(" Listelenen") + QString::asprintf("%5d", m_rows);
    return true;
}
