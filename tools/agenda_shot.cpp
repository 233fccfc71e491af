// The agenda's day by staff, with overlapping treatments and a blocked time, for the
// documentation (docs/agenda-day.png).
#include "core/SqlDialect.h"
#include "reservations/AgendaEdits.h"
#include "reservations/ui/AgendaView.h"
#include "reservations/ui/TFAJANDA3.h"
#include "session/TFSDM.h"

#include <QApplication>
#include <QPixmap>
#include <cstdio>

// Writes agenda-day.png into `docsDir`. Adds its own rows (staff 971 to 973 and six
// reservations, one of them a blocked time) to the database of `sdm`.
bool shootAgenda(const QString &docsDir, TFSDM &sdm)
{
    TMorvaniDB &db = sdm.DB;
    const SqlDialect &d = db.dialect();
    const QDate today = sdm.context().today();
    db.execOrThrow(QStringLiteral("INSERT INTO KRGOREVLI (GOREVLIID,GOREVLIADI,AKTIF) VALUES "
                                  "(971,'Deniz Aydın',1),(972,'Selin Arslan',1),(973,'Kerem Öz',1)"));
    const struct { int staff; int from; int to; const char *caption; int colour; } rows[] = {
        {971, 9 * 60, 10 * 60, "Ayşe Kaya / Bali Masajı", 0x80ff80},
        {971, 9 * 60 + 30, 10 * 60 + 30, "Mert Şahin / Aromaterapi", 0xffc080},
        {971, 11 * 60, 12 * 60 + 30, "Zeynep Ak / Hamam ve Kese", 0x80ffff},
        {972, 10 * 60, 11 * 60, "Ali Çelik / Refleksoloji", 0xc0c0ff},
        {973, 12 * 60, 13 * 60, "Ece Tan / Cilt Bakımı", 0xffb0ff},
    };
    for (const auto &r : rows)
        db.execOrThrow(QStringLiteral("INSERT INTO AJANDA (TYPE,START,FINISH,GOREVLIID,CAPTION,"
                                      "DURUM,STATE,LABELCOLOR,FOLYOCOUNTER) VALUES "
                                      "(0,%1,%2,%3,%4,0,0,%5,0)")
                           .arg(d.dateTimeLiteral(QDateTime(today, QTime(0, 0)).addSecs(r.from * 60)),
                                d.dateTimeLiteral(QDateTime(today, QTime(0, 0)).addSecs(r.to * 60)))
                           .arg(r.staff)
                           .arg(SqlDialect::quote(QString::fromUtf8(r.caption)))
                           .arg(r.colour));
    AgendaEdits(sdm).block(AgendaQuery::Mode::Staff, 972, QDateTime(today, QTime(14, 0)),
                           QDateTime(today, QTime(15, 0)));

    TFAJANDA3 form(sdm);
    form.resize(1280, 720);
    form.show();
    form.loadAgenda();
    QApplication::processEvents();
    form.Scheduler->goToDate(today);
    QApplication::processEvents();
    const QString path = docsDir + QStringLiteral("/agenda-day.png");
    const QPixmap shot = form.grab();
    const bool ok = !shot.isNull() && shot.save(path, "PNG");
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    form.hide();
    return ok;
}
