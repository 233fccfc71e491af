#pragma once

#include <QString>
#include <QStringList>

class OutputTable;
class TFSDM;

// Lines and lists as plain text files (UTF-8).
namespace TextFileOutput {

// Output kind 3: the user picks a file in the "Text" folder (default extension "Txt", filter
// "Text|*.txt") and the lines are saved there. The file written; empty when cancelled.
QString saveLines(TFSDM &sdm, const QStringList &lines);
// Writes the lines (CR LF after each); throws EException when the file cannot be written.
void writeLines(const QString &path, const QStringList &lines);
// A list as text: the visible columns' titles, then the rows' shown texts, separated by tabs
// (tabs and line breaks inside a value become blanks).
QStringList listLines(const OutputTable &table);
// A grid's "Text" export: the "EXPORT" folder, named after the title, never over an earlier
// file, then opened.
QString exportList(TFSDM &sdm, const OutputTable &table, const QString &title);

} // namespace TextFileOutput
