// A grouped text report: the rows of a list with a group column, two amounts, a running balance
// and group and grand totals, on SQLite and (when ROVIDUD_TEST_PG names a server) PostgreSQL.
// Ours is the whole run of the template without delivery (its SQL line, every row filled into
// the band, the breaks and totals); raw is the same SELECT read value by value. The club size
// asked for is the number of rows.
#include "BenchDatabase.h"
#include "core/SqlDialect.h"
#include "output/TextReport.h"
#include "output/TextTemplates.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <cstdio>

namespace {

constexpr int Runs = 5;
constexpr int Groups = 50;

const char *const Select = "SELECT GRUP, AD, TUTAR, ALACAK, TARIH FROM TRB ORDER BY GRUP, ID";

void fill(BenchDatabase &bench, int rows)
{
    Bench::fillReportRows(bench, QStringLiteral("TRB"), rows, Groups);
}

void runEngine(bool server, int rows)
{
    BenchDatabase bench(server);
    QElapsedTimer fillTime;
    fillTime.start();
    fill(bench, rows);
    std::printf("\n%s: %d rows in %d groups, filled in %.1f s\n", server ? "PostgreSQL" : "SQLite", rows, Groups,
                fillTime.elapsed() / 1000.0);
    TextTemplates::writeTemplate(bench.sdm().ProgramSubFolder(QStringLiteral("Tsr")) + QStringLiteral("BENCH.Lst"),
                                 {QStringLiteral("[:MORVANI                      ]"),
                                  QStringLiteral(">>>>>>>>>>>>>>>"),
                                  QString::fromLatin1(Select),
                                  QStringLiteral(" Grup   Ad                          Tarih           Borç     Alacak"
                                                 "          Bakiye"),
                                  QStringLiteral(" ------ --------------------------- ---------- ---------- ---------- "
                                                 "---------------"),
                                  QStringLiteral("{[^GRUP] [AD                       ] [TARIH   ] [~2TUTAR ] [~2ALACAK] "
                                                 "[+&&04-05BA     ]}")});
    TextReportInput input;
    input.templateName = QStringLiteral("BENCH.Lst");
    TextReport report(bench.sdm());
    const TextReport::Rendered check = report.render(input);
    std::printf("  %d lines from %d rows\n", int(check.lines.size()), check.band ? check.band->recordCount() : 0);
    Bench::header();
    double sink = 0;
    char name[96];
    std::snprintf(name, sizeof name, "grouped text report, %d rows", rows);
    const Bench::Pair p = Bench::timePair(
        Runs,
        [&](int) {
            const TextReport::Rendered r = report.render(input);
            sink += r.lines.size();
        },
        [&](int) {
            QSqlQuery q = bench.db().query();
            bench.db().exec(q, QString::fromLatin1(Select));
            while (q.next())
                sink += q.value(0).toString().size() + q.value(1).toString().size() + q.value(2).toDouble()
                        + q.value(3).toDouble() + q.value(4).toDateTime().date().day();
        });
    Bench::row(name, p);
    std::printf("  rows/s: ours %.0f, raw SELECT %.0f\n", rows / (p.ours / 1e6), rows / (p.raw / 1e6));
    if (sink == -1)
        std::printf("%f\n", sink);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return Bench::runEngines("Rovidud text report benchmark", argc, argv, runEngine, {100000});
}
