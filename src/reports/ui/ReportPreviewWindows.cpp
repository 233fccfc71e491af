/*
 * Fills the two designed-report sinks. preview runs a ReportPreview modally over the active window
 * and returns when it closes. print hands straight to ReportPreviewPrinting::print with that
 * window as the dialog's parent.
 */
#include "reports/ui/ReportPreviewWindows.h"

#include "reports/DesignedReportSinks.h"
#include "reports/ui/ReportPreview.h"
#include "reports/ui/ReportPreviewPrinting.h"

#include <QApplication>

namespace ReportPreviewWindows {

void install()
{
    DesignedReportSinks &sinks = DesignedReportSinks::installed();
    sinks.preview = [](TFSDM &sdm, const PageModel &model, const QString &title) {
        ReportPreview window(sdm, model, title, QApplication::activeWindow());
        window.exec();
    };
    sinks.print = [](TFSDM &sdm, const PageModel &model, const QString &printer, bool askDialog) {
        return ReportPreviewPrinting::print(sdm, model, printer, askDialog,
                                            QApplication::activeWindow());
    };
}

} // namespace ReportPreviewWindows
