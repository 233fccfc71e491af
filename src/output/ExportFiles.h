#pragma once

#include <QString>

#include <functional>

class ProgramContext;

// Where exported files go and how they are shown: the "EXPORT" folder beside the program, a
// name that never overwrites an earlier export, and the desktop's handler for the file (a hook
// the windows fill at start-up; tests fill it with a recorder so no program starts).
namespace ExportFiles {

// Called every few hundred rows of a long export; the windows show it as a progress bar.
using Progress = std::function<void(int done, int total)>;

// "EXPORT/" beside the program (created when missing).
QString exportFolder(const ProgramContext &context);
// The first free file of the folder: base + "." + ext, then base + " (2)." + ext, ...
// An empty base becomes "Morvani".
QString freeName(const QString &folder, const QString &base, const QString &ext);

// Opens a file with its desktop handler; empty in a build without windows.
std::function<void(const QString &path)> &opener();
// Hands the file to the opener, when one is installed.
void open(const QString &path);

} // namespace ExportFiles
