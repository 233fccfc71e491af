/*
 * Sends a page model to a QPrinter. preparePrinter sets the document name and the report's page
 * layout with full-page positioning. printOn paints only the pages selected by the printer's page
 * ranges and sets the context's printed flag. print chains printer choice, preparation, the
 * optional dialog and printOn, and shows an error only when the printer itself reports one.
 */
#include "reports/ui/ReportPreviewPrinting.h"

#include "output/ui/PrintingWindows.h"
#include "reports/design/ReportRender.h"
#include "session/TFSDM.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace ReportPreviewPrinting {

void preparePrinter(QPrinter &printer, const PageModel &model, const QString &docName)
{
    printer.setDocName(docName.isEmpty() ? QStringLiteral("Rovidud") : docName);
    printer.setFullPage(true);
    printer.setPageLayout(ReportRender::pageLayout(model));
}

bool printOn(ProgramContext &context, const PageModel &model, QPrinter &printer)
{
    const QPageRanges ranges = printer.pageRanges();
    bool any = false;
    // The loop stops at the first page number inside the ranges, and an empty range list means
    // every page. Example: with 3 pages and a range of 5–7 nothing matches, so nothing is painted.
    for (int i = 1; i <= model.pages.size() && !any; ++i)
        any = ranges.isEmpty() || ranges.contains(i);
    if (!any)
        return false;
    if (!ReportRender::paint(model, printer, ranges) || printer.printerState() == QPrinter::Error)
        return false;
    // The flag is set only after a successful paint that left the printer out of the Error state.
    context.reportPrinted = true;
    return true;
}

bool print(TFSDM &sdm, const PageModel &model, const QString &printerName, bool askDialog,
           QWidget *parent, const QString &title)
{
    if (model.pages.isEmpty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    // a printer that is gone from this desk is chosen again rather than replaced silently
    const bool known = !printerName.isEmpty() && !QPrinterInfo::printerInfo(printerName).isNull();
    if (known)
        printer.setPrinterName(printerName);
    // after the printer: choosing one brings its own default paper
    preparePrinter(printer, model, title);
    if ((!known || askDialog) && !PrintingDialogs::askPrinterSetup(parent, printer))
        return false;
    if (printOn(sdm.context(), model, printer))
        return true;
    // A false result from printOn without a printer error (no page in the ranges, or paint
    // returning false) returns quietly.
    if (printer.printerState() == QPrinter::Error)
        sdm.ui().message(UiSeam::Kind::Error,
                         QStringLiteral("Rapor yazıcıya gönderilemedi: %1")
                             .arg(printer.printerName().isEmpty() ? printer.outputFileName()
                                                                  : printer.printerName()));
    return false;
}

} // namespace ReportPreviewPrinting
