// The check-in window with a member on it, for the documentation (docs/check-in.png).
#include "ShotSave.h"
#include "ShotPortrait.h"
#include "session/TFSDM.h"
#include "core/SqlDialect.h"
#include "members/ui/TFGiris.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

// A light background behind a darker figure, encoded as PNG for the member's photo blob.
QByteArray portrait()
{
    return shotPortrait(QColor(0xE4, 0xEC, 0xF2), QColor(0x7A, 0x90, 0xA4), "PNG");
}

} // namespace

// Writes check-in.png into `docsDir`. Adds its own rows (membership type 901, member 901 with
// card "90010042", account rows and visits) to the database of `sdm`.
bool shootCheckIn(const QString &docsDir, TFSDM &sdm)
{
    TMorvaniDB &db = sdm.DB;
    const SqlDialect &d = db.dialect();
    const QDate today = sdm.context().today();
    // Membership type 901 allows 12 entries; member 901 below is given this type.
    db.execOrThrow(QStringLiteral(
        "INSERT INTO UYELIKTIP (UTIPID,UYELIKTIPI,GIRISSAYISI) VALUES (901,'AYLIK 12 GİRİŞ',12)"));
    // The membership runs from 20 days ago to 10 days ahead, so it is current today, with entry
    // hours from 07:00 to 22:30 and a message to show at check-in.
    db.execOrThrow(
        QStringLiteral(
            "INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO,UYEBAS,UYEBITIS,BASSAAT,BITISSAAT,UTIPID,"
            "UYEKISITIPI,GIRISMESAJ) VALUES (901,'Elif','Kara','90010042',%1,%2,%3,%4,901,"
            "'YETİŞKİN','Havuz Cumartesi bakımda')")
            .arg(d.dateLiteral(today.addDays(-20)), d.dateLiteral(today.addDays(10)),
                 d.timeLiteral(QTime(7, 0), QStringLiteral("hh:nn")),
                 d.timeLiteral(QTime(22, 30), QStringLiteral("hh:nn"))));
    db.execOrThrow(QStringLiteral("INSERT INTO UYEFOTO (UYEID,HFOTO) VALUES (901,%1)")
                       .arg(d.blobLiteral(portrait())));
    const struct
    {
        double sale;
        double payment;
        int type;
    } account[] = {{2400, 0, 1}, {0, 1800, 1}, {350, 0, 0}, {0, 200, 0}};
    for (const auto &a : account)
        db.execOrThrow(QStringLiteral("INSERT INTO UYEISLEM (UYEID,TARIH,GELIR,TAHSILAT,ISLEMTIPI) "
                                      "VALUES (901,%1,%2,%3,%4)")
                           .arg(d.dateLiteral(today.addDays(-15)),
                                SqlDialect::numberLiteral(a.sale),
                                SqlDialect::numberLiteral(a.payment))
                           .arg(a.type));
    // Six past visits, each entered at 18:<daysAgo> and left at 19:<30 + daysAgo> with key 100 +
    // daysAgo; e.g. 18 days ago gives 18:18 to 19:48 and key "118".
    for (int daysAgo : {18, 14, 11, 7, 4, 2})
        db.execOrThrow(
            QStringLiteral(
                "INSERT INTO UYEGELIS (UYEID,TARIH,SAAT,CIKISSAAT,TIP,ANAHTARNO,KARTNO,ADISOYADI) "
                "VALUES (901,%1,%2,%3,'CIKTI',%4,'90010042','Elif Kara')")
                .arg(d.dateLiteral(today.addDays(-daysAgo)), d.timeLiteral(QTime(18, daysAgo)),
                     d.timeLiteral(QTime(19, 30 + daysAgo)),
                     SqlDialect::quote(QString::number(100 + daysAgo))));

    TFGiris window(sdm);
    window.resize(1000, 660);
    window.show();
    // The card number is typed and KartNoOku is called directly, so the window loads member 901 as
    // if the card had been read; key 114 is filled in afterwards.
    window.EKartNo->setText(QStringLiteral("90010042"));
    window.KartNoOku();
    window.EAno->setText(QStringLiteral("114"));
    QApplication::processEvents();
    const QString path = docsDir + QStringLiteral("/check-in.png");
    const bool ok = saveShot(window, path);
    window.hide();
    return ok;
}
