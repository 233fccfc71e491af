#pragma once

#include "design/ReportPageModel.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class TDDSet;
class TFSDM;

// A report leaving by mail: the compose dialog opens with these and sends through the
// program's SMTP account.
struct ReportMail
{
    QString to;
    QString subject;
    QString body;
    QStringList attachments; // files, the report's PDF among them
};

// Where a prepared designed report goes. The report windows fill these at start-up, so the
// catalogue and the callers stay free of widgets; a widget-free test fills them with
// recorders. An empty sink means the target is not available in this build.
struct DesignedReportSinks {
    // The preview window of the pages (modal), titled. Printing from it sets the printed flag.
    std::function<void(TFSDM &, const PageModel &, const QString &title)> preview;
    // Prints the pages: on the named printer without a dialog, or after the print dialog when
    // the name is empty or askDialog is set. True when the pages went to a printer.
    std::function<bool(TFSDM &, const PageModel &, const QString &printer, bool askDialog)> print;
    // Opens the designer on a design file, with the slots' data for its field picker; returns
    // when the designer closes (the file is saved by then when the user saved it).
    std::function<void(TFSDM &, const QString &path, const QMap<QString, const TDDSet *> &dataSlots)> design;

    // Mails the report's files; true only when the mail went. Filled by the mail windows.
    std::function<bool(TFSDM &, const ReportMail &)> mail;

    static DesignedReportSinks &installed();
};
