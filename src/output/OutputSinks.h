#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class OutputTable;
class TFSDM;

// Where finished output goes. The output services fill these at start-up (the windows fill
// the screen and printer chooser ones), so a service that produces lines or rows, such as the
// text report engine, delivers them without knowing the windows. An empty sink means the
// target is not available in this build (a widget-free test may fill it with a recorder).
struct OutputSinks {
    // The text viewer, titled; the two page-header lines are used when it prints.
    std::function<void(TFSDM &, const QStringList &lines, const QString &title,
                       const QStringList &pageHeader)> screen;
    // Spreadsheet export of a table (CSV instead by setting), titled.
    std::function<void(TFSDM &, const OutputTable &rows, const QString &title)> spreadsheet;
    // Text file chosen by the user in the "Text" folder.
    std::function<void(TFSDM &, const QStringList &lines)> textFile;
    // Self-describing XML dump of a table into a file of the program folder.
    std::function<void(TFSDM &, const OutputTable &rows)> xml;
    // Printer chooser, then the raw job on a character printer. Returns false when nothing
    // was printed (cancelled or failed; a failure has been shown).
    std::function<bool(TFSDM &, const QStringList &lines, const QStringList &pageHeader)> characterPrinter;
    // The designed report of a text layout (filled by the designed reports).
    std::function<void(TFSDM &, const QString &templateName, const OutputTable &rows)> designedReport;
    // Opens a text file in the text editor.
    std::function<void(const QString &path)> textEditor;

    static OutputSinks &installed();
};
