// Balances against the raw SQL they need, on the demo club grown to the sizes asked (default 100,000 members;
// ten visits and twenty account rows a member), on SQLite and (when ROVIDUD_TEST_PG names a server)
// PostgreSQL: the main window's visitor list with the balances of everyone inside, opened
// through the table data set as the window opens it, and the balances of one member. Prints
// medians, the 99th percentile and the ratio ours / raw.
#include "BenchDatabase.h"
#include "sales/Balances.h"
#include "app/DemoClub.h"
#include "core/DDSet.h"
#include "members/FrontDeskSql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>

namespace {

constexpr int Inside = 60;
constexpr int Runs = 300;

void runEngine(bool server, int members)
{
    BenchDatabase bench(server);
    TMorvaniDB &db = bench.db();

    DemoClub::Options o;
    o.members = members;
    o.visits = members * 10;
    o.accountRows = members * 20;
    o.openVisits = Inside;
    o.historyDays = 365;
    QElapsedTimer fillTime;
    fillTime.start();
    const DemoClub::Summary s = DemoClub::fill(bench.sdm(), o);
    std::printf("\n%s: demo club of %lld members, %lld visits (%lld open), %lld account rows, "
                "%lld reservations filled in %.1f s\n",
                server ? "PostgreSQL" : "SQLite", s.members, s.visits, s.openVisits, s.accountRows,
                s.reservations, fillTime.elapsed() / 1000.0);
    Bench::header();
    auto show = [](const char *name, const Bench::Pair &p) { Bench::row(name, p); };

    // the visitor list as the main window opens it: a read-only data set on UYEGELIS whose
    // statement is set before every opening (closing forgets it), reopened on every refresh
    const QString visitorSql = FrontDeskSql::visitorList();
    TDDSet visitors(nullptr, QStringLiteral("tDBG"));
    visitors.setConnection(&db);
    visitors.eTableName = QStringLiteral("UYEGELIS");
    visitors.eAllowedUpdateKinds = 0;
    visitors.BeforeOpen = [&visitorSql](TDDSet &ds) { ds.setCommandText(visitorSql); };
    visitors.open();
    const int rows = visitors.recordCount();
    double sink = 0; // keeps the raw reads from being optimised away
    auto rawVisitors = [&](int) {
        QSqlQuery q = db.query();
        db.exec(q, visitorSql);
        int columns = -1;
        while (q.next()) {
            if (columns < 0)
                columns = q.record().count();
            for (int c = 0; c < columns; ++c)
                sink += q.value(c).isNull() ? 0 : 1;
        }
    };
    char name[80];
    std::snprintf(name, sizeof name, "visitor list with balances (%d rows)", rows);
    show(name, Bench::timePair(Runs, [&](int) { visitors.CloseOpen(); }, rawVisitors));

    // one member's balances, as the check-in, the member card and the transaction entry ask them;
    // each side reads members of its own, so that neither finds the other's rows in the cache
    auto member = [members](int i) { return qint64(1 + (qint64(i) * 7919) % members); };
    show("balances of one member (memberBalances)",
         Bench::timePair(
             Runs, [&](int i) { sink += Balances::memberBalances(db, member(i)).total.value_or(0); },
             [&](int i) {
                 QSqlQuery q = db.query();
                 db.exec(q, QStringLiteral("SELECT ")
                                + Balances::memberBalanceColumns(QString::number(member(i + Runs))));
                 if (q.next())
                     for (int c = 0; c < 4; ++c)
                         sink += q.value(c).toDouble();
             }));
    if (sink == -1)
        std::printf("%f\n", sink);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return Bench::runEngines("Rovidud sales benchmark", argc, argv, runEngine, {100000});
}
