// List output of a member list of the sizes asked, on SQLite and (when ROVIDUD_TEST_PG names a
// server) PostgreSQL: the CSV file and the workbook (.xlsx) of the rows of an open data set,
// and the same from the SELECT on, each against the raw SELECT of the same rows (every value
// read). Prints medians, the 99th percentile, the ratio ours / raw and the rows per second of
// the writers (goals: CSV 500,000 rows/s, .xlsx 100,000 rows/s).
#include "BenchDatabase.h"
#include "core/DDSet.h"
#include "core/SqlDialect.h"
#include "output/CsvWriter.h"
#include "output/OutputTable.h"
#include "output/SpreadsheetExport.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <functional>

namespace {

constexpr int Runs = 5;
const QString Select = QStringLiteral("SELECT UYEID,KARTNO,ADI,SOYADI,TEL,CEP,UYEBAS,UYEBITIS,UYETUTAR FROM UYEKART "
                                      "ORDER BY UYEID");

void fill(BenchDatabase &bench, int members)
{
    const SqlDialect &d = bench.db().dialect();
    bench.exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO,TEL,CEP,UYEBAS,UYEBITIS,UYETUTAR) "
                              "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I+1 FROM N WHERE I<%1) "
                              "SELECT I,'AD'||I,'ŞÜKRÜOĞLU'||I,CAST(100000+I AS VARCHAR(20)),'2125550000','5325550000',"
                              "%2,%3,(I % 1000)*1.5 FROM N")
                   .arg(members)
                   .arg(d.dateLiteral(QDate(2026, 1, 1)), d.dateLiteral(QDate(2027, 1, 1))));
    bench.exec(QStringLiteral("ANALYZE"));
}

void openSet(TDDSet &set, TMorvaniDB &db)
{
    set.close();
    set.setConnection(&db);
    set.setCommandText(Select);
    set.open();
}

void rawSelect(TMorvaniDB &db, double &sink)
{
    QSqlQuery q = db.query();
    q.setForwardOnly(true);
    db.exec(q, Select);
    const int columns = q.record().count();
    while (q.next())
        for (int i = 0; i < columns; ++i)
            sink += q.value(i).isNull() ? 0 : 1;
}

// Rows per second of op by the process's processor time, which a machine shared with other
// work does not stretch as it does the wall clock.
double cpuRate(int rows, const std::function<void()> &op)
{
    const std::clock_t start = std::clock();
    for (int i = 0; i < Runs; ++i)
        op();
    const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
    return seconds > 0 ? rows * Runs / seconds : 0;
}

void rate(const char *name, int rows, const Bench::Pair &p, double cpu)
{
    Bench::row(name, p);
    std::printf("    %-44s %9.0f rows/s wall, %9.0f rows/s processor (raw SELECT %9.0f rows/s wall)\n", name,
                rows / (p.ours / 1e6), cpu, rows / (p.raw / 1e6));
}

void runEngine(bool server, int members)
{
    BenchDatabase bench(server);
    fill(bench, members);
    TMorvaniDB &db = bench.db();
    std::printf("\n%s (%d members, 9 columns)\n", server ? "PostgreSQL" : "SQLite", members);
    Bench::header();
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("liste.csv"));
    const QString xlsx = dir.filePath(QStringLiteral("liste.xlsx"));
    double sink = 0;
    TDDSet set(nullptr, QStringLiteral("tBench"));
    openSet(set, db);
    const int rows = set.recordCount();
    SpreadsheetExport::Layout layout;
    layout.sheetName = layout.title = QStringLiteral("Üye Listesi");

    const auto csvOpen = [&] { CsvWriter::write(csv, DataSetTable(set), QStringLiteral("windows-1254")); };
    const auto csvSelect = [&] {
        TDDSet s(nullptr, QStringLiteral("tBench2"));
        openSet(s, db);
        CsvWriter::write(csv, DataSetTable(s), QStringLiteral("windows-1254"));
    };
    const auto xlsxOpen = [&] { SpreadsheetExport::write(xlsx, DataSetTable(set), layout); };
    const auto xlsxSelect = [&] {
        TDDSet s(nullptr, QStringLiteral("tBench2"));
        openSet(s, db);
        SpreadsheetExport::write(xlsx, DataSetTable(s), layout);
    };
    const auto raw = [&](int) { rawSelect(db, sink); };
    rate("CSV of an open data set", rows, Bench::timePair(Runs, [&](int) { csvOpen(); }, raw), cpuRate(rows, csvOpen));
    rate("CSV from the SELECT on", rows, Bench::timePair(Runs, [&](int) { csvSelect(); }, raw),
         cpuRate(rows, csvSelect));
    rate(".xlsx of an open data set", rows, Bench::timePair(Runs, [&](int) { xlsxOpen(); }, raw),
         cpuRate(rows, xlsxOpen));
    rate(".xlsx from the SELECT on", rows, Bench::timePair(Runs, [&](int) { xlsxSelect(); }, raw),
         cpuRate(rows, xlsxSelect));
    std::printf("  statements: writers of an open data set %d; CSV from the SELECT on %d, .xlsx %d; raw %d\n",
                Bench::statementsOf(db, csvOpen) + Bench::statementsOf(db, xlsxOpen), Bench::statementsOf(db, csvSelect),
                Bench::statementsOf(db, xlsxSelect), Bench::statementsOf(db, [&] { rawSelect(db, sink); }));
    if (sink < 0)
        std::printf("%f\n", sink);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return Bench::runEngines("Rovidud list output benchmark", argc, argv, runEngine);
}
