#pragma once

#include "output/ExportFiles.h"

#include <QDateTime>
#include <QString>

class OutputTable;
class TFSDM;

// A list as a spreadsheet (.xlsx):
//   row 1: "Morvani" in A, the date right-aligned above the last column written;
//   row 2: the company title in A (empty here), the time above the last column;
//   row 3: the title, merged from A to the last column, 14 pt navy;
//   row 5: the column titles, bold white on dark blue;
//   row 6 on: the rows, 8 pt on light yellow with thin lines; numbers and dates as such;
//   then a summary row summing the numeric columns, bold white 11 pt on dark purple.
// All text is Arial; columns are sized to their texts (measured on the first rows).
namespace SpreadsheetExport {

struct Layout
{
    QString sheetName;        // the worksheet's name
    QString title;            // row 3
    QString companyTitle;     // A2
    QDateTime now;            // rows 1 and 2
    bool allColumns = false;  // the hidden columns too
    bool backgroundColours = true; // off: white backgrounds (and dark text)
};

// Writes the workbook; throws EException when the file cannot be written.
void write(const QString &path, const OutputTable &table, const Layout &layout,
           const ExportFiles::Progress &progress = {});

// The list export of the standard forms, the report workbench and the text reports: a CSV file
// when the terminal setting "CSV formatinda kaydet" is "1"; otherwise a workbook in the
// "EXPORT" folder named after the sheet (never over an earlier file), opened unless the terminal
// setting "Exceli acmadan kaydet" is not "0". Visible columns only. The file written.
QString exportList(TFSDM &sdm, const OutputTable &table, const QString &title,
                   const ExportFiles::Progress &progress = {});

// The titled export of a detail list: every column, the sheet named "Morvani", opened unless
// the setting "Exceli Açmadan Kaydet" is not "0". An empty list is refused with
// "Gönderilecek Kayıt Yok ! " (and gives no file).
QString exportDetail(TFSDM &sdm, const OutputTable &table, const QString &title,
                     const ExportFiles::Progress &progress = {});

} // namespace SpreadsheetExport
