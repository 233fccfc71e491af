#pragma once

#include "session/TFSDM.h"
#include "core/ProgramContext.h"
#include "core/UiSeam.h"

#include <QTemporaryDir>
#include <QVector>

#include <functional>
#include <memory>

// A fresh company database for a benchmark run: a file of a temporary program folder (SQLite) or
// a database "rovidud_bench" on the server ROVIDUD_TEST_PG names (PostgreSQL, dropped at the end),
// with a started central data module on it.
class BenchDatabase
{
public:
    explicit BenchDatabase(bool server);
    ~BenchDatabase();

    TFSDM &sdm() { return *m_sdm; }
    TMorvaniDB &db() { return m_sdm->DB; }
    bool server() const { return m_server; }
    void exec(const QString &sql); // exits the benchmark on failure

    ProgramContext context;

private:
    bool m_server;
    QTemporaryDir m_dir;
    UiSeam m_ui;
    std::unique_ptr<TFSDM> m_sdm;
};

namespace Bench {
// Times n runs of op; returns the median and (when asked) the 99th percentile, in microseconds.
double timeIt(int n, const std::function<void(int)> &op, double *p99 = nullptr);
struct Pair {
    double ours = 0, raw = 0, oursP99 = 0, rawP99 = 0;
};
// Times n runs of each, alternating them so that both see the same machine load.
Pair timePair(int n, const std::function<void(int)> &ours, const std::function<void(int)> &raw);
// The club sizes a run measures, so that growth shows: "--members 10000,100000" on the command
// line, else ROVIDUD_BENCH_MEMBERS, else the given default.
QVector<int> memberCounts(int argc, char **argv, const QVector<int> &fallback = {10000, 100000});
// Prints the title, runs the benchmark for every size on SQLite and (when ROVIDUD_TEST_PG names a
// server) on PostgreSQL; the process exit code (1 with the message when a run failed).
int runEngines(const char *title, int argc, char **argv, const std::function<void(bool server, int members)> &run,
               const QVector<int> &fallback = {10000, 100000});
// The column heads and one result line: medians, their ratio and both 99th percentiles.
void header();
void row(const char *name, const Pair &p);
// Times n alternated runs of ours and raw and prints them as one line; with
// ROVIDUD_BENCH_ONLY set, only the lines whose name contains it run.
void compare(const char *name, int n, const std::function<void(int)> &ours, const std::function<void(int)> &raw);
// The statements op sends on the connection (through the statement hook).
int statementsOf(TMorvaniDB &db, const std::function<void()> &op);
// A table of `rows` report rows for the report benchmarks: ID, GRUP (one of `groups`), AD,
// TUTAR, ALACAK, TARIH, written in one transaction and analysed.
void fillReportRows(BenchDatabase &bench, const QString &table, int rows, int groups);
} // namespace Bench
