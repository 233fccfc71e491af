// The member reservation window on one reservation, for the documentation
// (docs/member-reservation.png).
#include "ShotSave.h"
#include "core/DDSet.h"
#include "core/SqlDialect.h"
#include "reservations/ui/TFUyeRez.h"
#include "session/TFSDM.h"

#include <QApplication>
#include <QPixmap>
#include <QTabWidget>
#include <cstdio>

// Writes member-reservation.png into `docsDir`. Adds its own rows (staff 961 and 962, place
// 961, service 961, member 961 and three reservations) to the database of `sdm`.
bool shootReservation(const QString &docsDir, TFSDM &sdm)
{
    TMorvaniDB &db = sdm.DB;
    const SqlDialect &d = db.dialect();
    // Every reservation below is placed on this day, so the window shows the same picture whenever
    // the tool runs.
    const QDate today = sdm.context().today();
    // The staff, place, service and member rows come first, because every AJANDA row below refers
    // to their ids, all numbered 961 and 962.
    db.execOrThrow(QStringLiteral("INSERT INTO KRGOREVLI (GOREVLIID,GOREVLIADI,AKTIF) VALUES (961,'Elif Demir',1),"
                                  "(962,'Can Yıldız',1)"));
    db.execOrThrow(QStringLiteral("INSERT INTO KRMEKAN (MEKANID,MEKANADI,AKTIF) VALUES (961,'Masaj Odası 1',1)"));
    db.execOrThrow(QStringLiteral("INSERT INTO KRHIZMET (HIZMETID,HIZMETADI,FIYAT,SURE,AKTIF,PRIMORAN,MALIYET,"
                                  "PRIMMIKTAR) VALUES (961,'Bali Masajı',1200,50,1,10,0,0)"));
    db.execOrThrow(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO,TEL) VALUES "
                                  "(961,'Ayşe','Kaya','90610001','0532 111 22 33')"));
    // Each row is a one-hour reservation today at `hour` for staff `staff`. Price and paid are
    // chosen as 1200 against 0, 1200 and 600, so there is one unpaid, one fully paid and one
    // half-paid reservation.
    const struct { int hour; int staff; const char *guest; const char *caption; double price; double paid; } rows[] = {
        {10, 961, "Ayşe Kaya", "Ayşe Kaya / Bali Masajı / Elif Demir", 1200, 0},
        {12, 962, "Mert Şahin", "Mert Şahin / Bali Masajı / Can Yıldız", 1200, 1200},
        {15, 961, "Zeynep Ak", "Zeynep Ak / Bali Masajı / Elif Demir", 1200, 600},
    };
    // Finish is start plus 3600 seconds, so 10 gives 10:00 to 11:00. %3 is the staff id and %4 to
    // %7 are guest, caption, price and paid. %6 appears twice in the SQL, so the price fills both
    // UCRET and DOVIZTUTAR.
    for (const auto &r : rows)
        db.execOrThrow(QStringLiteral("INSERT INTO AJANDA (TYPE,START,FINISH,GOREVLIID,MEKANID,HIZMETID,UYEID,ADSOYAD,"
                                      "CAPTION,UCRET,ODEME,DOVIZTUTAR,DOVIZKODU,ODEMES,DURUM,STATE,LABELCOLOR,"
                                      "FOLYOCOUNTER,IRTTEL) VALUES (0,%1,%2,%3,961,961,961,%4,%5,%6,%7,%6,'TL',"
                                      "'ODA KREDI',0,0,65535,0,'0532 111 22 33')")
                           .arg(d.dateTimeLiteral(QDateTime(today, QTime(r.hour, 0))),
                                d.dateTimeLiteral(QDateTime(today, QTime(r.hour, 0)).addSecs(60 * 60)))
                           .arg(r.staff)
                           .arg(SqlDialect::quote(QString::fromUtf8(r.guest)), SqlDialect::quote(QString::fromUtf8(r.caption)),
                                SqlDialect::numberLiteral(r.price), SqlDialect::numberLiteral(r.paid)));
    TFUyeRez form(sdm);
    form.resize(1000, 620);
    form.show();
    // The grid moves to its last record before editRecord opens it, and the member tab TSUye is
    // made current afterwards.
    form.tDBG->last();
    form.editRecord();
    form.PCRez->setCurrentWidget(form.TSUye);
    QApplication::processEvents();
    const QString path = docsDir + QStringLiteral("/member-reservation.png");
    const bool ok = saveShot(form, path);
    // The record is cancelled after the shot instead of being left in edit, so nothing is written
    // back from the form.
    form.cancelRecord();
    form.hide();
    return ok;
}
