// The query dialog on a shipped report, the text viewer with its output and the visit list,
// for the documentation (docs/query-dialog.png, docs/report-viewer.png, docs/visit-list.png).
#include "ShotSave.h"
#include "members/ui/TFUyeGirisCikis.h"
#include "output/ui/PrintingWindows.h"
#include "output/ui/TFCikti.h"
#include "reports/ui/ReportWindows.h"
#include "reports/ui/TFFilitre.h"
#include "session/ShippedFiles.h"
#include "session/TFSDM.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <cstdio>

// Uses the members and visits already in the database of `sdm`.
bool shootReports(const QString &docsDir, TFSDM &sdm)
{
    ShippedFiles::deploy(sdm.context());
    PrintingWindows::install(sdm);
    ReportWindows::install(sdm);
    bool ok = true;
    {
        TFFilitre dialog(sdm, QStringLiteral("F401.rpr"));
        dialog.resize(1000, 620);
        dialog.TableCB[0]->setCurrentText(QStringLiteral("UYEID"));
        dialog.EDeger[0]->setText(QStringLiteral("1"));
        dialog.OrderByEdit->setText(QStringLiteral("SOYADI"));
        dialog.RGCiktiTuru->button(TFFilitre::ScreenI)->setChecked(true);
        ok = saveShot(dialog, docsDir + QStringLiteral("/query-dialog.png")) && ok;
        dialog.BRaporla->click(); // the report opens in the text viewer
        TFCikti *viewer = TFCikti::current();
        if (!viewer) {
            std::fprintf(stderr, "the report did not reach the viewer\n");
            return false;
        }
        viewer->showNormal();
        viewer->resize(1280, 640);
        ok = saveShot(*viewer, docsDir + QStringLiteral("/report-viewer.png")) && ok;
        viewer->close();
        dialog.hide();
    }
    {
        TFUyeGirisCikis visits(sdm);
        visits.resize(1200, 520);
        visits.ensureCreated();
        visits.load();
        ok = saveShot(visits, docsDir + QStringLiteral("/visit-list.png")) && ok;
        visits.hide();
    }
    return ok;
}
