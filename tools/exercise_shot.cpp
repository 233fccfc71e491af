// The exercise program screen with a member's program for today, for the documentation
// (docs/exercise-program.png).
#include "ShotSave.h"
#include "ShotPortrait.h"
#include "core/MorvaniDB.h"
#include "core/SqlDialect.h"
#include "members/MemberPhotos.h"
#include "members/ui/TFEgzProg.h"
#include "session/TFSDM.h"

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <cstdio>

// Writes exercise-program.png into `docsDir`. Adds its own rows (member 905 with card
// "90050011" and a photo, exercises 901 to 906 and the member's program) to the database of
// `sdm`.
bool shootExerciseProgram(const QString &docsDir, TFSDM &sdm)
{
    TMorvaniDB &db = sdm.DB;
    const SqlDialect &d = db.dialect();
    // The program's dates are taken relative to the session's today, so the inserted program
    // covers the day the tool runs.
    const QDate today = sdm.context().today();
    db.execOrThrow(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO) "
                                  "VALUES (905,'Deniz','Yıldırım','90050011')"));
    MemberPhotos(sdm).store(
        905, shotPortrait(QColor(0xE4, 0xEC, 0xF2), QColor(0x6A, 0x7B, 0x8C), "JPG"));
    struct Row
    {
        const char *group, *name, *howTo;
        int count, sets;
        const char *note;
    };
    // Each row gives one exercise and the member's program entry for it; `count` feeds both the
    // exercise's STDADET and the program's ADET, and `sets` feeds SEFER.
    static const Row rows[] = {
        {"Isınma", "Koşu Bandı", "Tempolu yürüyüşten hafif koşuya geçin, 10 dakika.", 1, 1,
         "Nabız 120'yi geçmesin"},
        {"Bacak", "Squat",
         "Ayaklar omuz genişliğinde, kalça geriye; dizler ayak uçlarını geçmesin.", 15, 4,
         "Dizler içe kaçmasın; topuklar yerde"},
        {"Göğüs", "Bench Press", "Sehpada sırtüstü; bar göğse kontrollü iner, dirsekler 45 derece.",
         10, 4, "20 kg ile başla, son sette 25 kg"},
        {"Sırt", "Lat Pulldown", "Oturarak; bar köprücük kemiğine iner, kürek kemikleri sıkışır.",
         12, 3, ""},
        {"Karın", "Plank", "Dirsekler omuz altında; vücut düz, karın sıkı.", 1, 3,
         "30 saniye tut, 30 saniye dinlen"},
        {"Karın", "Mekik", "Sırtüstü, dizler bükük; omuzlar yerden kalkar, bel yerde kalır.", 20, 3,
         ""},
    };
    // `position` numbers the rows from 1 and gives both the exercise id (900 + position, so 901 to
    // 906) and the order column SIRA; for example the third row, Bench Press, gets id 903 and SIRA
    // 3.
    int position = 1;
    for (const Row &r : rows) {
        const int id = 900 + position;
        // The chained arg calls each fill the lowest markers still left: the id fills %1, the
        // three quoted texts fill %2 to %4, and the count fills %5.
        db.execOrThrow(
            QStringLiteral("INSERT INTO EGZERSIZ (EGZERSIZID,GRUBU,ADI,ACIKLAMA,STDADET) VALUES "
                           "(%1,%2,%3,%4,%5)")
                .arg(id)
                .arg(SqlDialect::quote(QString::fromUtf8(r.group)),
                     SqlDialect::quote(QString::fromUtf8(r.name)),
                     SqlDialect::quote(QString::fromUtf8(r.howTo)))
                .arg(r.count));
        // Each program entry runs from six days before today to 24 days after, so today always
        // falls inside it; an empty note is still inserted, as a quoted empty string.
        db.execOrThrow(
            QStringLiteral(
                "INSERT INTO UYEEGZERSIZ (UYEID,EGZERSIZID,ADET,SEFER,ACIKLAMA,BASLA,BITIR,SIRA) "
                "VALUES (905,%1,%2,%3,%4,%5,%6,%7)")
                .arg(id)
                .arg(r.count)
                .arg(r.sets)
                .arg(SqlDialect::quote(QString::fromUtf8(r.note)), d.dateLiteral(today.addDays(-6)),
                     d.dateLiteral(today.addDays(24)))
                .arg(position));
        ++position;
    }

    TFEgzProg window(sdm);
    window.resize(1280, 720);
    // The card number typed into EKartNo is the one given to member 905 above, and it is set
    // before showProgram is called.
    window.EKartNo->setText(QStringLiteral("90050011"));
    window.showProgram();
    window.show();
    // Lets pending events be handled so that the window is up to date when it is grabbed.
    QApplication::processEvents();
    const QString path = docsDir + QStringLiteral("/exercise-program.png");
    const bool ok = saveShot(window, path);
    window.hide();
    return ok;
}
