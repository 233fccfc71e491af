// The services window on a package with its content, for the documentation
// (docs/service-package.png).
#include "ShotSave.h"
#include "session/TFSDM.h"
#include "core/DDSet.h"
#include "core/SqlDialect.h"
#include "reservations/ui/TFHizmet.h"

#include <QApplication>
#include <QPixmap>
#include <cstdio>

// Writes service-package.png into `docsDir`. Adds a package (service 90, "Spa Keyif Paketi") of
// two services it adds when missing (91 and 92) to the database of `sdm`.
bool shootServicePackage(const QString &docsDir, TFSDM &sdm)
{
    TMorvaniDB &db = sdm.DB;
    const SqlDialect &d = db.dialect();
    // Inserts one KRHIZMET row unless its HIZMETID already exists; an empty `content` writes
    // PAKETMI 0 and PAKETICERIK NULL, any other value writes PAKETMI 1 and the quoted content.
    auto service = [&](int id, const char *code, const char *name, double price, int minutes, const char *group,
                       const QString &content) {
        // An existing row is left as it is, so running the shot again neither duplicates nor
        // overwrites a service.
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM KRHIZMET WHERE HIZMETID=%1").arg(id)).toInt() > 0)
            return;
        // MALIYET is 30% of the price (900 gives 270), and the two hours 09:00 and 21:00 go in on
        // the fixed date 1899-12-30.
        db.execOrThrow(QStringLiteral("INSERT INTO KRHIZMET (HIZMETID,HKODU,HIZMETADI,FIYAT,MALIYET,SURE,HGRUBU,ASAAT,KSAAT,"
                                      "TGUNU,PRIMORAN,PRIMMIKTAR,AKTIF,PAKETMI,PAKETICERIK,ADET) VALUES (%1,%2,%3,%4,%5,%6,%7,"
                                      "%8,%9,0,10,0,1,%10,%11,1)")
                           .arg(QString::number(id), SqlDialect::quote(QString::fromUtf8(code)),
                                SqlDialect::quote(QString::fromUtf8(name)), SqlDialect::numberLiteral(price),
                                SqlDialect::numberLiteral(price * 0.3), QString::number(minutes),
                                SqlDialect::quote(QString::fromUtf8(group)),
                                d.dateTimeLiteral(QDateTime(QDate(1899, 12, 30), QTime(9, 0))),
                                d.dateTimeLiteral(QDateTime(QDate(1899, 12, 30), QTime(21, 0))),
                                content.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"),
                                content.isEmpty() ? QStringLiteral("NULL") : SqlDialect::quote(content)));
    };
    service(91, "MSJ91", "Klasik Masaj", 900, 50, "MASAJ", {});
    service(92, "HMM92", "Türk Hamamı Kese Köpük", 650, 45, "HAMAM", {});
    // The package is added after 91 and 92, and its content names them as "91 ,92 ,".
    service(90, "PKT90", "Spa Keyif Paketi", 1350, 120, "PAKET", QStringLiteral("91 ,92 ,"));
    TFHizmet window(sdm);
    window.resize(1000, 600);
    // The window is created before load() fills it, and the grid is then moved to the package row.
    window.ensureCreated();
    window.load();
    window.tDBG->locate(QStringLiteral("HIZMETID"), 90);
    window.show();
    // Opening the record for editing before processEvents() lets the window paint that state
    // before it is saved.
    window.editRecord();
    QApplication::processEvents();
    const QString path = docsDir + QStringLiteral("/service-package.png");
    const bool ok = saveShot(window, path);
    // Cancelling the edit after the save leaves the package row unchanged.
    window.cancelRecord();
    window.hide();
    return ok;
}
