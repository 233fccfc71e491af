// The agenda's day by staff, with overlapping treatments and a blocked time, and its month,
// for the documentation (docs/agenda-day.png, docs/agenda-month.png).
#include "ShotSave.h"
#include "core/SqlDialect.h"
#include "reservations/AgendaEdits.h"
#include "reservations/ui/AgendaView.h"
#include "reservations/ui/TFAJANDA3.h"
#include "session/TFSDM.h"

#include <QApplication>
#include <QComboBox>
#include <QPixmap>
#include <cstdio>

// Writes agenda-day.png and agenda-month.png into `docsDir`. Adds its own rows (staff 971 to
// 973, six reservations of the day, one of them a blocked time, and more over the next weeks)
// to the database of `sdm`.
bool shootAgenda(const QString &docsDir, TFSDM &sdm)
{
    TMorvaniDB &db = sdm.DB;
    const SqlDialect &d = db.dialect();
    // Every row is placed from the context's today, so the day view and the month view both show
    // them.
    const QDate today = sdm.context().today();
    db.execOrThrow(QStringLiteral("INSERT INTO KRGOREVLI (GOREVLIID,GOREVLIADI,AKTIF) VALUES "
                                  "(971,'Deniz Aydın',1),(972,'Selin Arslan',1),(973,'Kerem Öz',1)"));
    // Times are minutes from midnight; e.g. 9 * 60 + 30 is 570, added as 34200 seconds to today's
    // midnight, gives 09:30. The first two rows for staff 971 overlap from 09:30 to 10:00.
    const struct { int staff; int from; int to; const char *caption; int colour; } rows[] = {
        {971, 9 * 60, 10 * 60, "Ayşe Kaya / Bali Masajı", 0x80ff80},
        {971, 9 * 60 + 30, 10 * 60 + 30, "Mert Şahin / Aromaterapi", 0xffc080},
        {971, 11 * 60, 12 * 60 + 30, "Zeynep Ak / Hamam ve Kese", 0x80ffff},
        {972, 10 * 60, 11 * 60, "Ali Çelik / Refleksoloji", 0xc0c0ff},
        {973, 12 * 60, 13 * 60, "Ece Tan / Cilt Bakımı", 0xffb0ff},
    };
    // Dates go in through the dialect's literals, so the same statement serves both engines.
    for (const auto &r : rows)
        db.execOrThrow(QStringLiteral("INSERT INTO AJANDA (TYPE,START,FINISH,GOREVLIID,CAPTION,"
                                      "DURUM,STATE,LABELCOLOR,FOLYOCOUNTER) VALUES "
                                      "(0,%1,%2,%3,%4,0,0,%5,0)")
                           .arg(d.dateTimeLiteral(QDateTime(today, QTime(0, 0)).addSecs(r.from * 60)),
                                d.dateTimeLiteral(QDateTime(today, QTime(0, 0)).addSecs(r.to * 60)))
                           .arg(r.staff)
                           .arg(SqlDialect::quote(QString::fromUtf8(r.caption)))
                           .arg(r.colour));
    // The blocked time goes through AgendaEdits rather than a raw insert, giving staff 972 a block
    // from 14:00 to 15:00.
    AgendaEdits(sdm).block(AgendaQuery::Mode::Staff, 972, QDateTime(today, QTime(14, 0)),
                           QDateTime(today, QTime(15, 0)));

    TFAJANDA3 form(sdm);
    form.resize(1280, 720);
    form.show();
    // The agenda is loaded once the form is shown. Events are processed both before and after
    // goToDate, so the view has laid out on today before the grab.
    form.loadAgenda();
    QApplication::processEvents();
    form.Scheduler->goToDate(today);
    QApplication::processEvents();
    auto save = [&form](const QString &path) {
        const bool ok = saveShot(form, path);
        return ok;
    };
    bool ok = save(docsDir + QStringLiteral("/agenda-day.png"));

    // the month: a few treatments a day over the next weeks, one busy day overflowing its cell
    const char *treatments[] = {"Bali Masajı", "Aromaterapi", "Hamam ve Kese", "Refleksoloji",
                                "Cilt Bakımı", "Sıcak Taş Masajı", "Manikür"};
    const char *guests[] = {"Ayşe Kaya", "Mert Şahin", "Zeynep Ak", "Ali Çelik", "Ece Tan",
                            "Can Demir", "Elif Yıldız"};
    const int colours[] = {0x80ff80, 0xffc080, 0x80ffff, 0xc0c0ff, 0xffb0ff, 0x80c0ff, 0xe0e0e0};
    int n = 0;
    // Covers the 23 days after today and skips Sundays (dayOfWeek 7). Day 3 gets 7 treatments to
    // overflow its cell, unless it falls on a Sunday. Other days get 1 + (day * 5) % 4; e.g. day 1
    // gives 2, day 2 gives 3 and day 4 gives 1.
    for (int day = 1; day < 24; ++day) {
        const QDate date = today.addDays(day);
        if (date.dayOfWeek() == 7)
            continue;
        const int count = day == 3 ? 7 : 1 + (day * 5) % 4;
        for (int k = 0; k < count; ++k, ++n) {
            // Starts run hourly from 9:00, on the half hour on odd days. n counts every row, so
            // staff cycle through 971 to 973 and guest names cycle through seven across days.
            const QDateTime start(date, QTime(9 + k, (day % 2) * 30));
            db.execOrThrow(QStringLiteral("INSERT INTO AJANDA (TYPE,START,FINISH,GOREVLIID,CAPTION,"
                                          "DURUM,STATE,LABELCOLOR,FOLYOCOUNTER) VALUES "
                                          "(0,%1,%2,%3,%4,0,0,%5,0)")
                               .arg(d.dateTimeLiteral(start), d.dateTimeLiteral(start.addSecs(3600)))
                               .arg(971 + n % 3)
                               .arg(SqlDialect::quote(QString::fromUtf8(guests[n % 7])
                                                      + QStringLiteral(" / ")
                                                      + QString::fromUtf8(treatments[(n + day) % 7])))
                               .arg(colours[(n + day) % 7]));
        }
    }
    // Reloaded so the rows added after the day picture appear; index 3 of CBPeriyot switches to
    // the month.
    form.loadAgenda();
    form.CBPeriyot->setCurrentIndex(3); // "Aylık"
    QApplication::processEvents();
    // ok stays false if either picture failed.
    ok = save(docsDir + QStringLiteral("/agenda-month.png")) && ok;
    form.hide();
    return ok;
}
