#pragma once

#include <QString>
#include <QStringList>

class ProgramContext;

// Files the program carries (base schema script, setup script, translation seed, the text
// reports of the menus and the agenda in the report folder "RPR", the designs of the designed
// reports in the designed-report folder "FR3") are written
// into the program folder when missing, and refreshed there when the program carries a newer
// version of a file nobody edited. A manifest remembers what was written.
namespace ShippedFiles {

struct Entry
{
    const char *resource; // inside the program's resources
    const char *target;   // below the program folder
};

const QVector<Entry> &entries();
// The file names of the shipped text reports ("F101.rpr", "WSPAGRAP.RPR" ...), as written into
// the report folder "RPR".
QStringList reportFiles();
// The file names of the shipped designs ("UYEKART.FR3", "SPACheck.Fr3", the layout conversion's
// template "Sablon.FR3" ...), as written into the designed-report folder "FR3".
QStringList designFiles();
// Writes or refreshes every shipped file; returns the targets written.
QStringList deploy(const ProgramContext &context);

} // namespace ShippedFiles
