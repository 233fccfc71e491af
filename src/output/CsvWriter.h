#pragma once

#include "output/ExportFiles.h"

#include <QByteArray>
#include <QString>

class OutputTable;
class TDDSet;
class TFSDM;

// CSV files of a list: a line of the field names, then one line per row of the texts the grid
// shows, every value in double quotes and followed by ";" (quotes inside a value are written as
// they are), lines ending in CR LF, in the code page of the terminal setting "Excel" /
// "CSV Kod Sayfasi" (default "windows-1254").
//
//   CsvWriter::write(path, DataSetTable(set, set.recNo()), QStringLiteral("windows-1254"));
namespace CsvWriter {

// The file name made of a name: upper case, ".XLS" and ".RPR" removed, ".csv" added (the
// folder part of a path is kept as it is).
QString fileName(const QString &name);
// The workstation's code page for CSV files.
QString codePage(TFSDM &sdm);
// The file's bytes; only the visible columns unless allColumns. Throws EException for an
// unknown code page.
QByteArray bytes(const OutputTable &table, const QString &codePage, bool allColumns = true);
// Writes the file; throws EException (with the reason) when it cannot be written.
void write(const QString &path, const OutputTable &table, const QString &codePage, bool allColumns = true,
           const ExportFiles::Progress &progress = {});

// A list into the "EXPORT" folder under the name (never over an earlier file), opened afterwards
// when "CSV formatini Open Office ile ac" is "1". The file written.
QString exportTable(TFSDM &sdm, const QString &name, const OutputTable &table, bool allColumns,
                    const ExportFiles::Progress &progress = {});
// A data set from its current row to its end, every field.
QString exportDataSet(TFSDM &sdm, const QString &name, const TDDSet &set);

} // namespace CsvWriter
