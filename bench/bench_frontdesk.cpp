// The front desk against the raw SQL it needs, on clubs of the sizes asked (ten visits a member),
// on SQLite and (when ROVIDUD_TEST_PG names a server) PostgreSQL. Prints medians, the 99th
// percentile and the ratio ours / raw.
#include "BenchDatabase.h"
#include "core/SqlDialect.h"
#include "members/CheckInService.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>

namespace {

constexpr int VisitsPerMember = 10;
constexpr int Days = 365;
constexpr int Reads = 400;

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
    auto card = [](int base, int i) { return QString::number(100000 + base + i); };

    // raw: what one read needs: the member, its open visit, then the insert or the update
    auto rawRead = [&](const QString &c) {
        QSqlQuery q = db.query();
        db.exec(q, QStringLiteral("SELECT * FROM UYEKART WHERE KARTNO=") + SqlDialect::quote(c));
        QVariantList member;
        if (q.next()) {
            const int columns = q.record().count();
            for (int i = 0; i < columns; ++i)
                member << q.value(i);
        }
        const QString id = member.value(0).toString();
        db.exec(q, QStringLiteral("SELECT UYEGELISID FROM UYEGELIS WHERE CIKISSAAT IS NULL AND KARTNO=") + SqlDialect::quote(c)
                       + QStringLiteral(" ORDER BY TARIH DESC, SAAT DESC, UYEGELISID DESC LIMIT 1"));
        if (q.next()) {
            const QString visit = q.value(0).toString();
            db.exec(q, QStringLiteral("UPDATE UYEGELIS SET CIKISSAAT=") + d.timeLiteral(QTime(11, 0))
                           + QStringLiteral(",TIP='CIKTI' WHERE UYEGELISID=") + visit);
        } else {
            db.exec(q, QStringLiteral("INSERT INTO UYEGELIS (UYEID,TARIH,SAAT,ANAHTARNO,BASLAMA,BITIS,KARTNO,ADISOYADI,TEL,CEP,"
                                      "VIPSTATU,TIP) VALUES (")
                           + id + QLatin1Char(',') + d.dateLiteral(QDate(2026, 12, 15)) + QLatin1Char(',')
                           + d.timeLiteral(QTime(10, 30)) + QStringLiteral(",''," ) + d.dateLiteral(QDate(2026, 1, 1))
                           + QLatin1Char(',') + d.dateLiteral(QDate(2027, 1, 1)) + QLatin1Char(',') + SqlDialect::quote(c)
                           + QStringLiteral(",'AD SOYAD','2125550000','5325550000','','GELDI') RETURNING UYEGELISID"));
            q.next();
        }
    };

    auto show = [](const char *name, const Bench::Pair &p) { Bench::row(name, p); };
    show("card read: check-in", Bench::timePair(Reads, [&](int i) { service.readCard(card(1000, i)); },
                                                [&](int i) { rawRead(card(20000, i)); }));
    show("card read: check-out", Bench::timePair(Reads, [&](int i) { service.readCard(card(1000, i)); },
                                                 [&](int i) { rawRead(card(20000, i)); }));
    show("card read: unknown card (hotel off)",
         Bench::timePair(Reads, [&](int i) { service.readCard(QStringLiteral("X") + card(0, i)); },
                         [&](int i) {
                             QSqlQuery q = db.query();
                             db.exec(q, QStringLiteral("SELECT * FROM UYEKART WHERE KARTNO=")
                                            + SqlDialect::quote(QStringLiteral("X") + card(0, i)));
                             q.next();
                         }));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return Bench::runEngines("Rovidud front desk benchmark", argc, argv, runEngine);
}
