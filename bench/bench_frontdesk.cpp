// The front desk against the raw SQL it needs, on clubs of the sizes asked (ten visits a member),
// on SQLite and (when ROVIDUD_TEST_PG names a server) PostgreSQL. Prints medians, the 99th
// percentile and the ratio ours / raw, the statements one card read sends, and the main window's
// important-days tab with the growth of the process's peak memory.
#include "BenchDatabase.h"
#include "core/DDSet.h"
#include "core/SqlDialect.h"
#include "members/CheckInService.h"
#include "members/ui/TFMain.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>

#include <cstdio>

namespace {

constexpr int VisitsPerMember = 10;
constexpr int Days = 365;
constexpr int Reads = 400;
constexpr int TabOpenings = 20;
// the members whose cards the timed reads use: ours and raw each their own, in every club size
constexpr int OurCards = 1000;
constexpr int RawCards = 3000;
constexpr int CountedCards = 5000;

// A value of /proc/self/status in kB ("VmHWM", "VmRSS"); 0 where there is none.
qint64 statusKb(const char *name)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = QByteArray(name) + ':';
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// Starts a new peak: the process's peak memory becomes what it holds now. Returns that, in kB.
qint64 restartPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
    return statusKb("VmRSS");
}

void fill(BenchDatabase &bench, int members)
{
    const int visits = members * VisitsPerMember;
    const SqlDialect &d = bench.db().dialect();
    bench.exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO,TEL,CEP,UYEBAS,UYEBITIS,VIP) "
                              "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I+1 FROM N WHERE I<%1) "
                              "SELECT I,'AD'||I,'SOYAD'||I,CAST(100000+I AS VARCHAR(20)),'2125550000','5325550000',"
                              "%2,%3,0 FROM N")
                   .arg(members)
                   .arg(d.dateLiteral(QDate(2026, 1, 1)), d.dateLiteral(QDate(2027, 1, 1))));
    // every member has a birthday; one in 365 on the day the important days are looked at
    bench.exec(QStringLiteral("UPDATE UYEKART SET DTARIHI=") + d.dateLiteral(QDate(1980, 6, 15)));
    bench.exec(QStringLiteral("UPDATE UYEKART SET DTARIHI=") + d.dateLiteral(QDate(1980, 3, 1))
               + QStringLiteral(" WHERE UYEID % 365 = 0"));
    // the visits of a year, closed, spread over the members
    const int perDay = visits / Days + 1;
    bench.db().transaction();
    for (int day = 0; day < Days; ++day) {
        const QDate date = QDate(2025, 12, 15).addDays(day);
        bench.exec(QStringLiteral("INSERT INTO UYEGELIS (UYEID,TARIH,SAAT,CIKISSAAT,TIP,KARTNO,ADISOYADI) "
                                  "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I+1 FROM N WHERE I<%1) "
                                  "SELECT 1+((I*7919+%2) % %3),%4,%5,%6,'CIKTI',CAST(100001+((I*7919+%2) % %3) AS VARCHAR(20)),"
                                  "'AD SOYAD' FROM N")
                       .arg(qMin(perDay, visits - day * perDay))
                       .arg(day)
                       .arg(members)
                       .arg(d.dateLiteral(date), d.timeLiteral(QTime(9, 0)), d.timeLiteral(QTime(10, 30))));
    }
    bench.db().commit();
    bench.exec(QStringLiteral("ANALYZE"));
}

void runEngine(bool server, int members)
{
    BenchDatabase bench(server);
    fill(bench, members);
    TMorvaniDB &db = bench.db();
    const SqlDialect &d = db.dialect();
    std::printf("\n%s (%d members, %d visits)\n", server ? "PostgreSQL" : "SQLite", members,
                db.scalar(QStringLiteral("SELECT COUNT(*) FROM UYEGELIS")).toInt());
    Bench::header();

    CheckInService service(bench.sdm());
    service.readSettings(); // the settings are read once into the cache, as at the desk
    db.eUserCode = QStringLiteral("DESK1"); // a user works at the desk: every write has its change-log row
    auto card = [](int base, int i) { return QString::number(100000 + base + i); };
    auto run = [&db](QSqlQuery &q, const QString &sql) {
        if (!db.exec(q, sql))
            throw EException(db.lastError().text() + QLatin1Char('\n') + sql);
    };
    // the raw side writes change-log rows of the size ours writes (one check-in and one
    // check-out of a warm-up card)
    QStringList logInserts;
    for (int i = 0; i < 2; ++i) {
        service.readCard(card(CountedCards, 9));
        QSqlQuery q = db.query();
        run(q, QStringLiteral("SELECT ISLEM,DEGISIKLIK,ICERIK1 FROM LOG ORDER BY LOGID DESC LIMIT 1"));
        q.next();
        logInserts << QStringLiteral("INSERT INTO LOG (TARIH,SAAT,\"USER\",ISLEM,\"TABLE\",KAYITNO,DEGISIKLIK,ICERIK1) "
                                     "VALUES (") + d.dateLiteral(QDate(2026, 12, 15)) + QStringLiteral(",'10:30:00','DESK1',")
                          + SqlDialect::quote(q.value(0).toString()) + QStringLiteral(",'UYEGELIS','1',")
                          + SqlDialect::quote(q.value(1).toString()) + QLatin1Char(',')
                          + SqlDialect::quote(q.value(2).toString()) + QLatin1Char(')');
    }

    // raw: what one read needs: the member, its open visit (the whole row: the check-out's
    // change-log row lists it), then the insert, or the update that holds only while the visit
    // is open
    auto rawRead = [&](const QString &c) {
        QSqlQuery q = db.query();
        run(q, QStringLiteral("SELECT * FROM UYEKART WHERE KARTNO=") + SqlDialect::quote(c));
        QVariantList member;
        if (q.next()) {
            const int columns = q.record().count();
            for (int i = 0; i < columns; ++i)
                member << q.value(i);
        }
        if (member.isEmpty())
            return;
        const QString id = member.value(0).toString();
        run(q, QStringLiteral("SELECT * FROM UYEGELIS WHERE CIKISSAAT IS NULL AND KARTNO=") + SqlDialect::quote(c)
                   + QStringLiteral(" ORDER BY TARIH DESC, SAAT DESC, UYEGELISID DESC LIMIT 1"));
        // the visit and its change-log row together
        if (!db.transaction())
            throw EException(db.lastError().text());
        if (q.next()) {
            const QString visit = q.value(0).toString();
            run(q, QStringLiteral("UPDATE UYEGELIS SET CIKISSAAT=") + d.timeLiteral(QTime(11, 0))
                       + QStringLiteral(",TIP='CIKTI' WHERE UYEGELISID=") + visit + QStringLiteral(" AND CIKISSAAT IS NULL"));
            run(q, logInserts.at(1));
        } else {
            run(q, QStringLiteral("INSERT INTO UYEGELIS (UYEID,TARIH,SAAT,ANAHTARNO,BASLAMA,BITIS,KARTNO,ADISOYADI,TEL,CEP,"
                                  "VIPSTATU,TIP) VALUES (")
                       + id + QLatin1Char(',') + d.dateLiteral(QDate(2026, 12, 15)) + QLatin1Char(',')
                       + d.timeLiteral(QTime(10, 30)) + QStringLiteral(",''," ) + d.dateLiteral(QDate(2026, 1, 1))
                       + QLatin1Char(',') + d.dateLiteral(QDate(2027, 1, 1)) + QLatin1Char(',') + SqlDialect::quote(c)
                       + QStringLiteral(",'AD SOYAD','2125550000','5325550000','','GELDI') RETURNING UYEGELISID"));
            q.next();
            run(q, logInserts.at(0));
        }
        if (!db.commit())
            throw EException(db.lastError().text());
    };
    auto rawUnknown = [&](const QString &c) {
        QSqlQuery q = db.query();
        run(q, QStringLiteral("SELECT * FROM UYEKART WHERE KARTNO=") + SqlDialect::quote(c));
        q.next();
    };

    auto show = [](const char *name, const Bench::Pair &p) { Bench::row(name, p); };
    show("card read: check-in", Bench::timePair(Reads, [&](int i) { service.readCard(card(OurCards, i)); },
                                                [&](int i) { rawRead(card(RawCards, i)); }));
    show("card read: check-out", Bench::timePair(Reads, [&](int i) { service.readCard(card(OurCards, i)); },
                                                 [&](int i) { rawRead(card(RawCards, i)); }));
    show("card read: unknown card (hotel off)",
         Bench::timePair(Reads, [&](int i) { service.readCard(QStringLiteral("X") + card(0, i)); },
                         [&](int i) { rawUnknown(QStringLiteral("X") + card(0, i)); }));

    const QString ours = card(CountedCards, 0), raw = card(CountedCards, 1), unknown = QStringLiteral("X0");
    std::printf("  statements of one read, ours / raw: check-in %d / %d, check-out %d / %d, unknown card %d / %d\n",
                Bench::statementsOf(db, [&] { service.readCard(ours); }), Bench::statementsOf(db, [&] { rawRead(raw); }),
                Bench::statementsOf(db, [&] { service.readCard(ours); }), Bench::statementsOf(db, [&] { rawRead(raw); }),
                Bench::statementsOf(db, [&] { service.readCard(unknown); }), Bench::statementsOf(db, [&] { rawUnknown(unknown); }));

    // The important-days tab on a day when every membership has ended: the widest choice.
    bench.context.clock = [] { return QDateTime(QDate(2027, 3, 1), QTime(10, 0)); };
    {
        TFMain main(bench.sdm());
        QElapsedTimer t;
        t.start();
        const int shownStatements = Bench::statementsOf(db, [&] { main.PCM->setCurrentIndex(TFMain::ImportantDaysPage); });
        const double shownMs = t.nsecsElapsed() / 1e6;
        const int shownRows = main.tDBG2->recordCount();
        const qint64 start = restartPeak();
        t.restart();
        main.CBq2->setCurrentIndex(0);
        const double chosenMs = t.nsecsElapsed() / 1e6;
        const int rows = main.tDBG2->recordCount();
        const int limit = bench.context.listRecordLimit;
        // raw: the choice's statement with the row limit, every value read
        const QString sql = QStringLiteral("SELECT * FROM UYEKART WHERE UYEBITIS<") + d.dateTimeLiteral(bench.context.now())
                            + QStringLiteral(" ORDER BY UYEBITIS") + (limit > 0 ? SqlDialect::limit(limit) : QString());
        const Bench::Pair reopen = Bench::timePair(
            TabOpenings, [&](int) { main.reopenImportantDays(); },
            [&](int) {
                QSqlQuery q = db.query();
                run(q, sql);
                const int columns = q.record().count();
                QVector<QVariantList> all;
                while (q.next()) {
                    QVariantList row;
                    row.reserve(columns);
                    for (int i = 0; i < columns; ++i)
                        row << q.value(i);
                    all << row;
                }
            });
        const qint64 grown = statusKb("VmHWM") - start;
        // a day's birthdays: no index serves a day and month, every member is looked at
        main.CBq2->setCurrentIndex(2);
        const double birthdays = Bench::timeIt(TabOpenings / 4, [&](int) { main.reopenImportantDays(); }) / 1000;
        std::printf("  important days, tab shown without a choice: %.1f ms, %d statements, %d rows\n", shownMs,
                    shownStatements, shownRows);
        std::printf("  important days, first choice: %.1f ms, %d rows (row limit %d)\n", chosenMs, rows, limit);
        show("important days: choice reopened (ms)", {reopen.ours / 1000, reopen.raw / 1000, reopen.oursP99 / 1000,
                                                      reopen.rawP99 / 1000});
        std::printf("  important days, peak memory growth over the choice and its reopenings: %lld kB\n", grown);
        std::printf("  important days, \"Bugün Yaş Günü Olanlar\" reopened: %.1f ms, %d rows\n", birthdays,
                    main.tDBG2->recordCount());
    }
    bench.context.clock = nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // the main window is built, never shown
    QApplication app(argc, argv);
    return Bench::runEngines("Rovidud front desk benchmark", argc, argv, runEngine);
}
