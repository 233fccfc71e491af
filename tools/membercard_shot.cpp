// The member card with a member on it, for the documentation (docs/member-card-genel.png and
// docs/member-card-hesap.png).
#include "ShotSave.h"
#include "ShotPortrait.h"
#include "session/TFSDM.h"
#include "core/DDSet.h"
#include "core/SqlDialect.h"
#include "members/ui/TFUyeKart.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTabWidget>
#include <cstdio>

namespace {

// Returns the member's photo as JPG bytes from shotPortrait, using a fixed pair of colours.
QByteArray portrait()
{
    return shotPortrait(QColor(0xEE, 0xE8, 0xDF), QColor(0x8C, 0x7B, 0x6A), "JPG");
}

} // namespace

// Writes member-card-genel.png and member-card-hesap.png into `docsDir`. Adds its own rows
// (membership type 902, member 902 with card "90020077", a photo, account rows and visits) to
// the database of `sdm`.
bool shootMemberCard(const QString &docsDir, TFSDM &sdm)
{
    TMorvaniDB &db = sdm.DB;
    const SqlDialect &d = db.dialect();
    const QDate today = sdm.context().today();
    // The membership starts on the first of the current month and ends the day before the first of
    // the month three months later. For example, any day in month M gives the 1st of M to the last
    // day of M+2.
    const QDate start(today.year(), today.month(), 1);
    const QDate end = start.addMonths(3).addDays(-1);
    db.execOrThrow(QStringLiteral("INSERT INTO UYELIKTIP (UTIPID,UYELIKTIPI,ACIKLAMA,GIRISSAYISI) "
                                  "VALUES (902,'3 AYLIK FITNESS','Fitness ve havuz, 3 ay',0)"));
    // A single arg call fills %1 to %7 in order. These are the birth date, the membership start
    // and end, the opening and closing times in the hh:nn format, and the fixed dates for EVLILIKT
    // and ILKUYELIK. UTIPID 902 ties the member to the membership type inserted just above.
    db.execOrThrow(
        QStringLiteral(
            "INSERT INTO UYEKART "
            "(UYEID,ADI,SOYADI,TCKIMLIKNO,KARTNO,DYERI,DTARIHI,TEL,CEP,CINSIYETI,MHALI,"
            "MESLEK,AKTIFIS,CALFIRMA,EMAIL,UYEKISITIPI,UYEBAS,UYEBITIS,BASSAAT,BITISSAAT,UYETUTAR,"
            "UYEDOVIZ,"
            "ODENEN,UTIPID,UYENO,ANAHTARNO,INDORAN,AKTIF,EMAILAT,SMSCEK,MEKTUPAT,ESININADI,"
            "EVLILIKT,"
            "ILKUYELIK,GIRISMESAJ,EVADRES,EVILCE,EVIL) VALUES "
            "(902,'Selin','Arslan','12345678950','90020077',"
            "'İzmir',%1,'0232 444 12 12','0532 111 22 33','K','E','Mimar','Proje Yöneticisi',"
            "'Kordon "
            "Mimarlık','selin.arslan@example.com','Asil',%2,%3,%4,%5,3600,'TL',1200,902,'A-1187',"
            "'214',10,'A','E','E','H','Kerem',%6,%7,'Havuz Cumartesi bakımda',"
            "'Mithatpaşa Cad. 14/3','Karabağlar','İzmir')")
            .arg(d.dateLiteral(QDate(1988, 4, 23)), d.dateLiteral(start), d.dateLiteral(end),
                 d.timeLiteral(QTime(7, 0), QStringLiteral("hh:nn")),
                 d.timeLiteral(QTime(22, 0), QStringLiteral("hh:nn")),
                 d.dateLiteral(QDate(2014, 6, 14)), d.dateLiteral(QDate(2021, 9, 1))));
    // The photo bytes are written as a blob literal produced by the database's dialect, for the
    // same member 902.
    db.execOrThrow(QStringLiteral("INSERT INTO UYEFOTO (UYEID,HFOTO,FOTONO) VALUES (902,%1,'1')")
                       .arg(d.blobLiteral(portrait())));
    // Each row puts `sale` into GELIR, `payment` into TAHSILAT and `type` into ISLEMTIPI. Traced
    // over the six rows, sales total 3600 + 1400 + 650 + 145 = 5795 and payments total 1200 + 2000
    // + 145 = 3345.
    const struct
    {
        int daysAgo;
        const char *document;
        const char *text;
        const char *kind;
        double sale;
        double payment;
        int type;
    } account[] = {
        {40, "1041", "3 AYLIK FITNESS Üyelik Ücreti", "3 AYLIK FITNESS", 3600, 0, 1},
        {40, "1042", "Üyelik ödemesi", "NAKIT", 0, 1200, 1},
        {25, "1077", "Kişisel antrenör, 4 ders", "PT DERS", 1400, 0, 0},
        {18, "1093", "Masaj 50 dk", "MASAJ", 650, 0, 0},
        {10, "1120", "Kredi kartı ile ödeme", "KREDI KARTI", 0, 2000, 1},
        {3, "1151", "Protein bar, su", "KAFE", 145, 145, 0},
    };
    // Each row is dated `daysAgo` days before today. The first arg call fills %1 to %6, and the
    // second fills %7 with the type. The document number and kind are read as Latin-1, while the
    // text is read as UTF-8.
    for (const auto &a : account)
        db.execOrThrow(
            QStringLiteral(
                "INSERT INTO UYEISLEM (UYEID,TARIH,EVRAKNO,ACIKLAMA,ISLEM,GELIR,TAHSILAT,"
                "ISLEMTIPI,OK,BONUS) VALUES (902,%1,%2,%3,%4,%5,%6,%7,1,0)")
                .arg(d.dateLiteral(today.addDays(-a.daysAgo)),
                     SqlDialect::quote(QString::fromLatin1(a.document)),
                     SqlDialect::quote(QString::fromUtf8(a.text)),
                     SqlDialect::quote(QString::fromLatin1(a.kind)),
                     SqlDialect::numberLiteral(a.sale), SqlDialect::numberLiteral(a.payment))
                .arg(a.type));

    TFUyeKart window(sdm);
    window.resize(1180, 760);
    window.show();
    // If the grid cannot be positioned on member 902, nothing is shot and the function returns
    // false.
    if (!window.tDBG->locate(QStringLiteral("UYEID"), 902))
        return false;
    // The AYenile action is triggered after the member is located and before the tabs are switched
    // for the two shots.
    window.AYenile->trigger();
    window.PCUYE->setCurrentIndex(TFUyeKart::Genel);
    bool ok = saveShot(window, docsDir + QStringLiteral("/member-card-genel.png"));
    window.PCUYE->setCurrentIndex(TFUyeKart::Hesap);
    // `saveShot` is evaluated before `&& ok`, so the Hesap shot is taken even when the Genel shot
    // failed.
    ok = saveShot(window, docsDir + QStringLiteral("/member-card-hesap.png")) && ok;
    window.hide();
    return ok;
}
