#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QPrinter;
class QUrl;
class QWidget;
class TFSDM;

// The dialogs the printing windows open: file names, fonts, the printer setup, the shell. Each
// is the system dialog unless filled; tests fill them so no real dialog or program appears.
struct PrintingDialogs {
    // A file to write; "" on cancel.
    std::function<QString(QWidget *parent, const QString &folder, const QString &filter,
                          const QString &suffix)> saveFileName;
    // A file to read; "" on cancel.
    std::function<QString(QWidget *parent, const QString &folder, const QString &filter)> openFileName;
    // A fixed-pitch font; nullopt on cancel.
    std::function<std::optional<QFont>(QWidget *parent, const QFont &current)> font;
    // The printer setup before a graphic printout; false on cancel.
    std::function<bool(QWidget *parent, QPrinter &printer)> printerSetup;
    // The shell opening an address (the "mailto:" of the viewer).
    std::function<void(const QUrl &address)> openUrl;

    static PrintingDialogs &installed();

    // The calls the windows make: the filled function, else the system dialog.
    static QString askSaveFileName(QWidget *parent, const QString &folder, const QString &filter,
                                   const QString &suffix);
    static QString askOpenFileName(QWidget *parent, const QString &folder, const QString &filter);
    static std::optional<QFont> askFont(QWidget *parent, const QFont &current);
    static bool askPrinterSetup(QWidget *parent, QPrinter &printer);
    static void open(const QUrl &address);
};

namespace PrintingWindows {

// The printer list's entry that writes the printout into a file instead of a printer (desks
// without a character printer).
QString fileTarget();

// Fills the screen and character printer outputs (OutputSinks) with the viewer and the printer
// chooser followed by the character printing.
void install(TFSDM &sdm);

// The printer chooser, then the lines as a character printout on the chosen printer (or into a
// file). False when nothing was printed: an empty list, a cancel, or a failure (shown).
bool printOnCharacterPrinter(TFSDM &sdm, QWidget *parent, const QStringList &lines,
                             const QStringList &pageHeader);

} // namespace PrintingWindows
