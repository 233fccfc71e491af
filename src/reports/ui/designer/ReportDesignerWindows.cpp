/*
 * Sets the designed reports' design sink to build a designer over the active window and, only once
 * it is ready, run it through the showModal seam.
 */
#include "ReportDesignerWindows.h"

#include "ReportDesigner.h"
#include "reports/DesignedReportSinks.h"

#include <QApplication>

namespace ReportDesignerWindows {

void install()
{
    DesignedReportSinks::installed().design
        = [](TFSDM &sdm, const QString &path, const QMap<QString, const TDDSet *> &dataSlots) {
              ReportDesigner designer(sdm, path, dataSlots, QApplication::activeWindow());
              if (designer.isReady())
                  ReportDesigner::showModal()(designer);
          };
}

} // namespace ReportDesignerWindows
