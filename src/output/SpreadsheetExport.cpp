/*
 * Writes an OutputTable as an .xlsx workbook with libxlsxwriter and offers the two export entry
 * points, which choose the settings and file names. The layout is: three header rows (name and
 * date, company and time, merged title), the column titles on row 5, one row per table row from
 * row 6, and a summary row of SUM formulas. Column widths are measured while writing and set last.
 * The workbook runs in constant-memory mode, so rows must be written strictly top to bottom.
 * exportList may divert to CSV by a terminal setting; exportDetail refuses an empty table and
 * writes every column.
 */
#include "output/SpreadsheetExport.h"

#include "output/ColumnLetters.h"
#include "output/CsvWriter.h"
#include "output/OutputTable.h"
#include "output/SheetName.h"

#include "core/EException.h"
#include "core/Messages.h"
#include "core/SqlDialect.h"
#include "core/UiSeam.h"
#include "session/TFSDM.h"

#include <QFile>

#include <xlsxwriter.h>

#include <memory>

namespace SpreadsheetExport {

namespace {

// Zero-based row indexes as the library counts them; index 3 (row 4) is left empty between the
// title and the column titles.
constexpr int TitleRow = 4;  // row 5
constexpr int FirstDataRow = 5;
// Column widths come from the titles, every text written and the shown texts of the first rows
// of the number and date columns.
constexpr int MeasuredRows = 200;
// Progress is reported every 1000 rows and once more at the end.
constexpr int ProgressStep = 1000;
// Excel's character limit for one cell; utf8Cell cuts longer texts to it.
constexpr int MaxCellChars = 32767;

const char *Font = "Arial";
constexpr lxw_color_t Navy = 0x000080;
constexpr lxw_color_t DarkBlue = 0x004080;
constexpr lxw_color_t LightYellow = 0xFFFFCC;
constexpr lxw_color_t DarkPurple = 0x800040;
constexpr lxw_color_t White = 0xFFFFFF;

// Closes the workbook when its holder is destroyed, so an exception thrown mid-write still
// releases it; write releases the holder for the final close so that it can read the error.
struct BookCloser
{
    void operator()(lxw_workbook *book) const { workbook_close(book); }
};

// How the cells of a column are written.
enum class CellKind { Text, Number, Date };

// Booleans are tested first, so no later test can turn them into numbers or dates.
CellKind cellKind(FieldKind kind)
{
    if (kind == FieldKind::Boolean)
        return CellKind::Text;
    if (FieldKinds::isNumeric(kind) || FieldKinds::isInteger(kind))
        return CellKind::Number;
    if (FieldKinds::isDateTime(kind))
        return CellKind::Date;
    return CellKind::Text;
}

// Summed in the summary row: amounts and counts, not keys or switches.
bool summed(FieldKind kind)
{
    // AutoInc is numeric and written as a number, but its summary cell stays blank.
    return cellKind(kind) == CellKind::Number && kind != FieldKind::AutoInc;
}

QByteArray utf8Cell(const QString &text)
{
    // Cuts to 32767 UTF-16 units before encoding, so a text of 40000 characters keeps its first
    // 32767.
    return text.size() > MaxCellChars ? text.left(MaxCellChars).toUtf8() : text.toUtf8();
}

// With timeOnly the date fields stay zero, so the value is a time of day alone; milliseconds
// become a fraction of a second, so 12:30:05.250 gives sec 5.25.
lxw_datetime toLxw(const QDateTime &dt, bool timeOnly)
{
    lxw_datetime out{};
    if (!timeOnly) {
        out.year = dt.date().year();
        out.month = dt.date().month();
        out.day = dt.date().day();
    }
    out.hour = dt.time().hour();
    out.min = dt.time().minute();
    out.sec = dt.time().second() + dt.time().msec() / 1000.0;
    return out;
}

// Bundles format creation with the layout's colour switch for write.
class Writer
{
public:
    Writer(lxw_workbook *book, const Layout &layout) : m_book(book), m_layout(layout) {}

    lxw_format *format(double size, bool bold, lxw_color_t fontColour, lxw_color_t background,
                       uint8_t border, const char *numFormat = nullptr, uint8_t align = LXW_ALIGN_NONE)
    {
        // Each call adds a new format to the workbook, which owns it; write keeps the pointers and
        // caches the number formats so that no format is made per cell.
        lxw_format *f = workbook_add_format(m_book);
        format_set_font_name(f, Font);
        format_set_font_size(f, size);
        if (bold)
            format_set_bold(f);
        format_set_font_color(f, fontColour);
        // LXW_COLOR_UNSET skips the fill, so the header rows above the titles get no background
        // even when colours are on.
        if (background != LXW_COLOR_UNSET) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, background);
        }
        if (border != LXW_BORDER_NONE)
            format_set_border(f, border);
        if (numFormat)
            format_set_num_format(f, numFormat);
        if (align != LXW_ALIGN_NONE)
            format_set_align(f, align);
        return f;
    }

    const Layout &layout() const { return m_layout; }
    bool coloured() const { return m_layout.backgroundColours; }
    // Without colours every background becomes a solid white fill rather than no fill.
    lxw_color_t background(lxw_color_t colour) const { return coloured() ? colour : White; }
    // white text stays readable only on the coloured backgrounds
    lxw_color_t onColour(lxw_color_t text) const { return coloured() ? text : lxw_color_t(LXW_COLOR_BLACK); }

private:
    lxw_workbook *m_book;
    const Layout &m_layout;
};

} // namespace

void write(const QString &path, const OutputTable &table, const Layout &layout,
           const ExportFiles::Progress &progress)
{
    const auto allColumns = table.columns();
    // which[j] is the table column shown in sheet column j; hidden columns are skipped unless the
    // layout asks for all, so visibility {yes, no, yes} gives {0, 2}.
    QVector<int> which;
    for (int c = 0; c < allColumns.size(); ++c)
        if (layout.allColumns || allColumns.at(c).visible)
            which << c;
    const int n = int(which.size());
    const int rows = table.rowCount();

    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // rows go straight to disk: big lists stay small in memory
    const QByteArray file = QFile::encodeName(path);
    std::unique_ptr<lxw_workbook, BookCloser> holder(workbook_new_opt(file.constData(), &options));
    lxw_workbook *book = holder.get();
    if (!book)
        throw EException(QStringLiteral("Excel dosyası oluşturulamadı : %1").arg(path));
    // An empty sheet name falls back to the fixed one, and the name is cut like any cell text.
    const QByteArray sheetName = utf8Cell(layout.sheetName.isEmpty() ? QStringLiteral("Morvani") : layout.sheetName);
    lxw_worksheet *sheet = workbook_add_worksheet(book, sheetName.constData());
    if (!sheet)
        sheet = workbook_add_worksheet(book, nullptr); // a name the spreadsheet refuses

    Writer w(book, layout);
    // All fixed formats are made before any cell is written; every data format shares the light
    // yellow or white background.
    lxw_format *small = w.format(8, false, LXW_COLOR_BLACK, LXW_COLOR_UNSET, LXW_BORDER_NONE);
    lxw_format *dateTop = w.format(8, false, LXW_COLOR_BLACK, LXW_COLOR_UNSET, LXW_BORDER_NONE, "dd.mm.yyyy",
                                   LXW_ALIGN_RIGHT);
    lxw_format *timeTop = w.format(8, false, LXW_COLOR_BLACK, LXW_COLOR_UNSET, LXW_BORDER_NONE, "hh:mm:ss",
                                   LXW_ALIGN_RIGHT);
    lxw_format *titleRow = w.format(14, false, Navy, LXW_COLOR_UNSET, LXW_BORDER_NONE);
    lxw_format *title = w.format(14, false, Navy, LXW_COLOR_UNSET, LXW_BORDER_NONE, nullptr, LXW_ALIGN_CENTER);
    format_set_align(title, LXW_ALIGN_VERTICAL_CENTER);
    lxw_format *heads = w.format(10, true, w.onColour(White), w.background(DarkBlue), LXW_BORDER_THIN);
    const lxw_color_t dataBack = w.background(LightYellow);
    lxw_format *text = w.format(8, false, LXW_COLOR_BLACK, dataBack, LXW_BORDER_THIN);
    lxw_format *date = w.format(8, false, LXW_COLOR_BLACK, dataBack, LXW_BORDER_THIN, "dd.mm.yyyy");
    lxw_format *dateTime = w.format(8, false, LXW_COLOR_BLACK, dataBack, LXW_BORDER_THIN, "dd.mm.yyyy hh:mm:ss");
    lxw_format *timeOfDay = w.format(8, false, LXW_COLOR_BLACK, dataBack, LXW_BORDER_THIN, "hh:mm:ss");
    lxw_format *summary = w.format(11, true, w.onColour(White), w.background(DarkPurple), LXW_BORDER_DOUBLE);
    format_set_text_wrap(summary);

    // number formats by decimals: "#,##0.00" for two
    QHash<int, lxw_format *> numbers, sums;
    // Gives one format per decimals count and per row kind (data or summary), made on first use
    // and reused; decimals 3 builds the pattern #,##0.000.
    auto numberFormat = [&](int decimals, bool total) {
        QHash<int, lxw_format *> &cache = total ? sums : numbers;
        // Negative decimals return before anything is cached, so a null from the cache only means
        // the format is not made yet.
        if (lxw_format *f = cache.value(decimals))
            return f;
        // a format equal to another one never keeps its own index: the library looks it up for
        // every cell, so numbers as stored share the plain cells' format
        if (decimals < 0)
            return total ? summary : text;
        const QByteArray pattern = decimals < 0 ? QByteArray()
                                   : decimals == 0 ? QByteArray("#,##0")
                                                   : QByteArray("#,##0.") + QByteArray(decimals, '0');
        lxw_format *f = total ? w.format(11, true, w.onColour(White), w.background(DarkPurple), LXW_BORDER_DOUBLE,
                                         pattern.isEmpty() ? nullptr : pattern.constData())
                              : w.format(8, false, LXW_COLOR_BLACK, dataBack, LXW_BORDER_THIN,
                                         pattern.isEmpty() ? nullptr : pattern.constData());
        if (total)
            format_set_text_wrap(f);
        cache.insert(decimals, f);
        return f;
    };

    // rows 1 to 3: the name, the company, date and time above the last column, the title
    const int last = qMax(0, qMin(n, 702) - 1); // the column the letters name (n = 0: A)
    Q_ASSERT(ColumnLetters::of(last + 1).size() <= 2);
    // A time fixed in the layout makes the header stamps reproducible; otherwise the current clock
    // is used.
    const QDateTime now = layout.now.isValid() ? layout.now : QDateTime::currentDateTime();
    worksheet_set_row(sheet, 0, LXW_DEF_ROW_HEIGHT, small);
    worksheet_write_string(sheet, 0, 0, "Morvani", small);
    lxw_datetime today = toLxw(now, false);
    // The date cell holds midnight of today; the time cell below it keeps whole seconds only,
    // because its fractional seconds are overwritten.
    today.hour = today.min = 0;
    today.sec = 0;
    worksheet_write_datetime(sheet, 0, lxw_col_t(last), &today, dateTop);
    worksheet_set_row(sheet, 1, LXW_DEF_ROW_HEIGHT, small);
    worksheet_write_string(sheet, 1, 0, utf8Cell(layout.companyTitle).constData(), small);
    lxw_datetime clock = toLxw(now, true);
    clock.sec = now.time().second();
    worksheet_write_datetime(sheet, 1, lxw_col_t(last), &clock, timeTop);
    worksheet_set_row(sheet, 2, 20, titleRow);
    const QByteArray titleText = utf8Cell(layout.title.trimmed());
    // A one-cell range is not merged; a lone column gets a plain cell with the same centred
    // format.
    if (last > 0)
        worksheet_merge_range(sheet, 2, 0, 2, lxw_col_t(last), titleText.constData(), title);
    else
        worksheet_write_string(sheet, 2, 0, titleText.constData(), title);

    // row 5: the titles
    QVector<double> widths(n, 0);
    QVector<CellKind> kinds(n);
    for (int j = 0; j < n; ++j) {
        const OutputTable::Column &col = allColumns.at(which.at(j));
        kinds[j] = cellKind(col.kind);
        worksheet_write_string(sheet, TitleRow, lxw_col_t(j), utf8Cell(col.title).constData(), heads);
        widths[j] = col.title.size() * 1.2; // bold 10 pt beside 8 pt data
    }

    // the rows
    QVector<double> totals(n, 0);
    for (int r = 0; r < rows; ++r) {
        const lxw_row_t row = lxw_row_t(FirstDataRow + r);
        // Number and date cells are measured only in the first 200 rows, which saves a displayText
        // call per cell later on; text cells are always measured, since their shown text is needed
        // for writing anyway.
        const bool measure = r < MeasuredRows;
        for (int j = 0; j < n; ++j) {
            const int c = which.at(j);
            const lxw_col_t col = lxw_col_t(j);
            const QVariant v = table.value(r, c);
            bool written = false;
            // A null, invalid or non-converting value in a number column falls through to a text
            // cell, and only converted numbers enter the total.
            if (kinds[j] == CellKind::Number && !v.isNull() && v.isValid()) {
                bool ok = false;
                const double d = v.toDouble(&ok);
                if (ok) {
                    worksheet_write_number(sheet, row, col, d, numberFormat(allColumns.at(c).decimals, false));
                    totals[j] += d;
                    written = true;
                }
            } else if (kinds[j] == CellKind::Date && !v.isNull() && v.isValid()) {
                const QDateTime dt = SqlDialect::parseDateTime(v);
                if (dt.isValid()) {
                    // The dialect's time-of-day date marks a time alone, and a midnight time marks
                    // a date alone; anything else is written with both date and time.
                    const bool timeOnly = dt.date() == SqlDialect::timeOfDayDate();
                    lxw_datetime x = toLxw(dt, timeOnly);
                    worksheet_write_datetime(sheet, row, col, &x,
                                             timeOnly ? timeOfDay : dt.time() == QTime(0, 0) ? date : dateTime);
                    written = true;
                }
            }
            if (measure || !written) {
                const QString shown = table.displayText(r, c);
                widths[j] = qMax(widths[j], double(shown.size()));
                if (!written) {
                    // An empty shown text becomes a formatted blank, so the cell keeps its border
                    // and background.
                    if (shown.isEmpty())
                        worksheet_write_blank(sheet, row, col, text);
                    else
                        worksheet_write_string(sheet, row, col, utf8Cell(shown).constData(), text);
                }
            }
        }
        // With 2500 rows, progress is called at 1000 and 2000, and then with (2500, 2500) after
        // the widths are set.
        if (progress && (r + 1) % ProgressStep == 0)
            progress(r + 1, rows);
    }

    // the summary row
    const lxw_row_t sumRow = lxw_row_t(FirstDataRow + rows);
    for (int j = 0; j < n; ++j) {
        const OutputTable::Column &col = allColumns.at(which.at(j));
        if (rows > 0 && summed(col.kind)) {
            const QString letters = ColumnLetters::of(j + 1);
            // For the third column with 10 rows the formula is =SUM(C6:C15); its cached result is
            // the total summed while writing, so the value shows before any recalculation.
            const QByteArray formula = QStringLiteral("=SUM(%1%2:%1%3)")
                                           .arg(j < 702 ? letters : QString())
                                           .arg(FirstDataRow + 1)
                                           .arg(FirstDataRow + rows)
                                           .toLatin1();
            // Beyond column ZZ the two-letter formula cannot be built, so the total is written as
            // a plain number.
            if (j < 702)
                worksheet_write_formula_num(sheet, sumRow, lxw_col_t(j), formula.constData(),
                                            numberFormat(col.decimals, true), totals[j]);
            else
                worksheet_write_number(sheet, sumRow, lxw_col_t(j), totals[j], numberFormat(col.decimals, true));
        } else {
            worksheet_write_blank(sheet, sumRow, lxw_col_t(j), summary);
        }
    }
    for (int j = 0; j < n; ++j)
        worksheet_set_column(sheet, lxw_col_t(j), lxw_col_t(j), qBound(4.0, widths[j] + 2, 80.0), nullptr);
    if (progress)
        progress(rows, rows);

    // Closing writes the file; the holder is released first so that it does not close the workbook
    // a second time.
    const lxw_error error = workbook_close(holder.release());
    if (error != LXW_NO_ERROR)
        throw EException(QStringLiteral("Excel dosyası yazılamadı : %1 (%2)")
                             .arg(path, QString::fromUtf8(lxw_strerror(error))));
}

namespace {

// Reads an Excel flag from the terminal settings or the program configuration; every value but "0"
// counts as on, and the default is off.
bool on(TFSDM &sdm, bool terminal, const QString &key)
{
    const QString v = terminal ? sdm.TerminalConfigRead(QStringLiteral("Excel"), key, QStringLiteral("0"))
                               : sdm.ConfigRead(QStringLiteral("Excel"), key, QStringLiteral("0"));
    return v != QLatin1String("0");
}

Layout layoutFor(TFSDM &sdm, const QString &title)
{
    Layout l;
    l.title = title;
    l.now = sdm.context().now();
    // Colours are used only when the setting reads exactly "1", which is also its default.
    l.backgroundColours = sdm.ConfigRead(QStringLiteral("Excel"), QStringLiteral("Excelde Background Renkleri Kullan"),
                                         QStringLiteral("1"))
                          == QLatin1String("1");
    return l;
}

} // namespace

// The sheet name also serves as the base name of the CSV or .xlsx file. The CSV setting must read
// exactly "1", while the flag for not opening the file counts any value but "0".
QString exportList(TFSDM &sdm, const OutputTable &table, const QString &title, const ExportFiles::Progress &progress)
{
    BusyCursor busy(&sdm.ui());
    const QString sheet = SheetName::of(title);
    if (sdm.TerminalConfigRead(QStringLiteral("Excel"), QStringLiteral("CSV formatinda kaydet"), QStringLiteral("0"))
        == QLatin1String("1"))
        return CsvWriter::exportTable(sdm, sheet, table, false, progress);
    Layout l = layoutFor(sdm, title);
    l.sheetName = sheet;
    const QString path = ExportFiles::freeName(ExportFiles::exportFolder(sdm.context()), sheet, QStringLiteral("xlsx"));
    write(path, table, l, progress);
    if (!on(sdm, true, QStringLiteral("Exceli acmadan kaydet")))
        ExportFiles::open(path);
    return path;
}

QString exportDetail(TFSDM &sdm, const OutputTable &table, const QString &title, const ExportFiles::Progress &progress)
{
    // Unlike exportList, an empty table is refused with a warning, and an empty path is returned
    // before any file is made.
    if (table.rowCount() == 0) {
        Messages::Warning(QStringLiteral("Gönderilecek Kayıt Yok ! "));
        return {};
    }
    BusyCursor busy(&sdm.ui());
    Layout l = layoutFor(sdm, title);
    l.sheetName = QStringLiteral("Morvani");
    // Every column is written, hidden or not, under the fixed sheet name; the flag for not opening
    // the file is read from the program configuration, not the terminal settings.
    l.allColumns = true;
    const QString path = ExportFiles::freeName(ExportFiles::exportFolder(sdm.context()), SheetName::of(title),
                                               QStringLiteral("xlsx"));
    write(path, table, l, progress);
    if (!on(sdm, false, QStringLiteral("Exceli Açmadan Kaydet")))
        ExportFiles::open(path);
    return path;
}

} // namespace SpreadsheetExport
