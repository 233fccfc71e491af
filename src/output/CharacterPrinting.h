#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class SettingsStore;

// Text for a character (DOS) printer: the condensed-print character, the page header found in
// the report when none is given, the printer's code page, the form feeds with the header
// repeated on every page, and the spool file "Dokum" + n + ".Txt" in the "Temp" folder that the
// raw job then sends unchanged.
class CharacterPrinting
{
public:
    struct Options {
        bool condensed = true;     // character 15 at the start of the printout
        int linesPerPage = 55;     // 0: no paging
        bool finalFormFeed = true; // a form feed line at the end
        QString codePage = QStringLiteral("IBM857");
    };
    // From the terminal settings of section "Printer".
    static Options read(SettingsStore &settings);

    // The two page-header lines of a report: the first line after the third that contains
    // "-- --" or "--  --", and the line before it; empty when there is none.
    static QStringList findPageHeader(const QStringList &lines);
    // The lines as they are written, before the code page: condensed character, paging.
    static QStringList pagedLines(const QStringList &lines, const QStringList &pageHeader,
                                  const Options &options);
    // The spool file's bytes: the paged lines in the code page, each ended by CR LF. Throws
    // EException when the code page is unknown.
    static QByteArray fileBytes(const QStringList &lines, const QStringList &pageHeader,
                                const Options &options);

    // Creates the spool file in `folder`: the first "Dokum" + n + ".Txt" (n = 0, 1, ...) that can
    // be created anew, so a file a job is still reading is never overwritten. Returns its path,
    // "" when none could be created (errorText tells why).
    static QString writeSpoolFile(const QString &folder, const QByteArray &bytes, QString *errorText);
};
