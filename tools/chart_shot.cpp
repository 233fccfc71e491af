// The chart window over a week of sales, as bars per day and as a pie per service, for the
// documentation (docs/chart-bars.png, docs/chart-pie.png).
#include "ShotSave.h"
#include "core/DDSet.h"
#include "core/SqlDialect.h"
#include "reports/ui/TFGrafik.h"
#include "session/TFSDM.h"

#include <QApplication>
#include <QComboBox>
#include <QPixmap>
#include <QTabBar>
#include <cstdio>

namespace {

// Clears any maximized state and sets the size before the shot, so both pictures come out at 1100
// by 640.
bool saveChart(TFGrafik &w, const QString &path)
{
    w.setWindowState(Qt::WindowNoState); // a picture of a fixed size, not the screen's
    w.resize(1100, 640);
    w.show();
    QApplication::processEvents();
    const bool ok = saveShot(w, path);
    return ok;
}

} // namespace

// Adds a week of sales of its own (taken out again afterwards) to the members of `sdm`.
bool shootCharts(const QString &docsDir, TFSDM &sdm)
{
    const SqlDialect &d = sdm.DB.dialect();
    const QDate today = sdm.context().today();
    struct Sale
    {
        int daysAgo, member;
        const char *service;
        int amount;
    };
    // Twelve sales over the last seven days under document number GRAFIK, which marks them for the
    // query and for the delete at the end; e.g. MASAJ totals 900 + 1100 + 1250 + 900 + 1100 =
    // 5250.
    const Sale sales[] = {{6, 1, "MASAJ", 900},   {6, 2, "HAMAM", 600},  {5, 3, "MASAJ", 1100},
                          {4, 4, "CILT", 700},    {4, 5, "HAMAM", 850},  {3, 6, "MASAJ", 1250},
                          {2, 2, "CILT", 700},    {2, 3, "HAMAM", 600},  {1, 1, "MASAJ", 900},
                          {1, 4, "UYELIK", 3000}, {0, 5, "MASAJ", 1100}, {0, 6, "HAMAM", 850}};
    for (const Sale &s : sales)
        sdm.DB.execOrThrow(
            QStringLiteral(
                "INSERT INTO UYEISLEM (UYEID,TARIH,EVRAKNO,ISLEM,GELIR,TAHSILAT,ISLEMTIPI) "
                "VALUES (%1,%2,'GRAFIK',%3,%4,0,0)")
                .arg(QString::number(s.member), d.dateLiteral(today.addDays(-s.daysAgo)),
                     SqlDialect::quote(QString::fromLatin1(s.service)), QString::number(s.amount)));
    bool ok = true;
    // The try keeps the GRAFIK rows' delete reachable when opening the query or building a chart
    // throws.
    try {
        TDDSet q(nullptr, QStringLiteral("q"));
        q.setConnection(&sdm.DB);
        q.setCommandText(
            QStringLiteral("SELECT TARIH, ISLEM, UYEID, GELIR FROM UYEISLEM WHERE EVRAKNO='GRAFIK' "
                           "ORDER BY TARIH"));
        q.open();
        {
            // Each chart lives in its own block, so the first window is destroyed before the
            // second opens on the same dataset.
            TFGrafik chart(sdm, q, QStringLiteral("GÜNLÜK SATIŞLAR"));
            chart.cbXFields->setCurrentText(QStringLiteral("TARIH"));
            chart.cbYFields->setCurrentText(QStringLiteral("GELIR"));
            // Both pictures use the Ozet tab with GELIR as the values; only the X field differs,
            // TARIH here and ISLEM below.
            chart.tcDetayOzet->setCurrentIndex(TFGrafik::Ozet);
            ok = saveChart(chart, docsDir + QStringLiteral("/chart-bars.png")) && ok;
        }
        {
            TFGrafik chart(sdm, q, QStringLiteral("HİZMETLERE GÖRE SATIŞLAR"));
            chart.cbXFields->setCurrentText(QStringLiteral("ISLEM"));
            chart.cbYFields->setCurrentText(QStringLiteral("GELIR"));
            chart.tcDetayOzet->setCurrentIndex(TFGrafik::Ozet);
            ok = saveChart(chart, docsDir + QStringLiteral("/chart-pie.png")) && ok;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "chart pictures: %s\n", e.what());
        ok = false;
    }
    // The delete runs outside the try, so an exception from it reaches the caller.
    sdm.DB.execOrThrow(QStringLiteral("DELETE FROM UYEISLEM WHERE EVRAKNO='GRAFIK'"));
    return ok;
}
