/*
 * Plugs the report dialogs into the program. install sets the query dialog's text-report and chart
 * runners and registers three form names whose handlers build a dialog, show it and turn the
 * outcome into a FormRegistry::Result. An EException thrown while building or showing a dialog
 * becomes an error message and a zero result.
 */
#include "reports/ui/ReportWindows.h"

#include "core/EException.h"
#include "core/Messages.h"
#include "forms/ui/FormRegistry.h"
#include "output/TextReport.h"
#include "reports/ReportRunner.h"
#include "reports/ui/TFAlanSec.h"
#include "reports/ui/TFFilitre.h"
#include "reports/ui/TFGrafik.h"
#include "session/TFSDM.h"

#include <QApplication>
#include <QPointer>

namespace ReportWindows {

// This is a function-local static, so a replacement assigned through the returned reference lasts
// for every later RunReport.
std::function<int(TFFilitre &)> &showModal()
{
    static std::function<int(TFFilitre &)> show = [](TFFilitre &dialog) { return dialog.exec(); };
    return show;
}

namespace {

// The exec code becomes the result's code. Only Accepted carries a value: the text Aktar stored,
// which is the SELECT for TFAlanSec and the joined field list for TFKolonD.
template<class Chooser>
FormRegistry::Result choose(TFSDM &sdm, const QString &table)
{
    try {
        Chooser chooser(sdm, table, QApplication::activeWindow());
        const int code = chooser.exec();
        return FormRegistry::Result(code, code == QDialog::Accepted ? QVariant(chooser.selectText()) : QVariant());
    } catch (const EException &e) {
        Messages::Error(e.message());
        return FormRegistry::Result(0);
    }
}

} // namespace

void install(TFSDM &sdm)
{
    // The handlers stay in the registry after install; through this guarded pointer they return a
    // zero result once the TFSDM is destroyed.
    QPointer<TFSDM> s(&sdm);
    // the query dialog's rows go through the text report engine
    TFFilitre::textReportRunner() = [](TFSDM &sdm, const TextReportInput &input) {
        return TextReport(sdm).run(input);
    };
    // "&5 Grafik Çiz" draws the rows in the chart window
    TFFilitre::chartRunner() = [](TFSDM &sdm, TDDSet &rows, const QString &title) {
        TFGrafik chart(sdm, rows, title, QApplication::activeWindow());
        TFGrafik::showModal()(chart);
    };
    FormRegistry::add(QStringLiteral("RunReport"), [s](const FormRegistry::Request &r) {
        // prepare's checks run first, and a refusal gives 0 without opening the dialog.
        if (!s || !ReportRunner(*s).prepare(r.argument))
            return FormRegistry::Result(0);
        try {
            TFFilitre dialog(*s, r.argument, QApplication::activeWindow());
            return FormRegistry::Result(showModal()(dialog));
        } catch (const EException &e) {
            Messages::Error(e.message());
            return FormRegistry::Result(0);
        }
    });
    FormRegistry::add(QStringLiteral("AlanSec"), [s](const FormRegistry::Request &r) {
        return s ? choose<TFAlanSec>(*s, r.argument) : FormRegistry::Result(0);
    });
    FormRegistry::add(QStringLiteral("KolonD"), [s](const FormRegistry::Request &r) {
        return s ? choose<TFKolonD>(*s, r.argument) : FormRegistry::Result(0);
    });
}

} // namespace ReportWindows
