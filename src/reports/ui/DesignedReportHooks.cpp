/*
 * Connects the application's dialogs and mail window to the designed-report code through settable
 * hooks. install replaces the run-mode dialog, the query-dialog check, the mail sender, the text
 * engine's designed output and the query dialog's design or run action with functions that call
 * this module's windows. The design action opens the designer on the dialog's rows. When no design
 * file exists it first creates a starter design; for an existing design it warns about an
 * incomplete detail link.
 */
#include "reports/ui/DesignedReportHooks.h"

#include "comms/MailMessage.h"
#include "comms/ui/MailComposeDialog.h"
#include "core/DDSet.h"
#include "core/Messages.h"
#include "output/OutputSinks.h"
#include "output/OutputTable.h"
#include "reports/DesignedReportSinks.h"
#include "reports/DesignedReports.h"
#include "reports/ReportCatalogue.h"
#include "reports/design/ReportDesign.h"
#include "reports/design/ReportLayout.h"
#include "reports/ui/TFFilitre.h"
#include "reports/ui/TFRaporMod.h"
#include "session/TFSDM.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

namespace DesignedReportHooks {

namespace {

bool queryDialogShown()
{
    // True when any visible top-level window is a TFFilitre.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<TFFilitre *>(w) && w->isVisible())
            return true;
    }
    return false;
}

// "&Dizayn" of the query dialog: the design of the report, created on first use, in the
// designer over the dialog's rows.
void designFromQueryDialog(TFSDM &sdm, const QString &designName, TDDSet *rows)
{
    const QString path = ReportCatalogue(sdm).designPath(designName);
    if (!QFileInfo(path).isFile()) {
        // When the starter cannot be created, the function returns without opening the designer.
        if (!DesignedReports::createStarter(sdm, path))
            return;
        Messages::ShowMessage(
            QStringLiteral("Dizayn Dosyası Yaratıldı ; Rapor İçin FSDM.q tablosunu kullanınız..."));
    } else {
        ReportDesign design;
        QString error;
        // A design that fails to load is not reported here, and the designer still opens on the
        // path.
        if (design.load(path, &error)) {
            const QString link = ReportLayout::detailLinkProblem(design);
            if (!link.isEmpty())
                Messages::Warning(link);
        }
    }
    QMap<QString, const TDDSet *> dataSlots;
    // Without rows the designer opens with no data slot.
    if (rows)
        dataSlots.insert(QStringLiteral("frDB"), rows);
    DesignedReports::openDesigner(sdm, path, dataSlots);
}

} // namespace

void install(TFSDM &sdm)
{
    // The sdm given here is not used; each hook receives its own sdm when it is called.
    Q_UNUSED(sdm)
    DesignedReports::runModeDialog()
        = [](TFSDM &sdm, const QString &name) { return TFRaporMod::ask(sdm, name); };
    DesignedReports::queryDialogOpen() = &queryDialogShown;

    // the mail export: our compose window, sending through the mail account
    DesignedReportSinks::installed().mail = [](TFSDM &sdm, const ReportMail &mail) {
        MailMessage draft;
        draft.to = mail.to;
        draft.subject = mail.subject;
        draft.body = mail.body;
        draft.attachments = mail.attachments;
        return MailComposeDialog::send(sdm, draft);
    };

    // the text report engine's designed output: a design of that name, or a text layout
    OutputSinks::installed().designedReport
        = [](TFSDM &sdm, const QString &name, const OutputTable &rows) {
              const TDDSet *data = rows.dataSet();
              // Only names ending in .FR3, in any letter case, run as designs; every other name
              // goes to the text layout.
              if (name.endsWith(QLatin1String(".FR3"), Qt::CaseInsensitive)) {
                  DesignedReports::runOneSource(sdm, name, data);
                  return;
              }
              DesignedReports::showTextLayout(sdm, name, data);
          };

    TFFilitre::designedReport()
        = [](TFSDM &sdm, const QString &designName, TDDSet *rows, bool design) {
              if (design)
                  designFromQueryDialog(sdm, designName, rows);
              else
                  DesignedReports::runOneSource(sdm, designName, rows);
          };
}

} // namespace DesignedReportHooks
