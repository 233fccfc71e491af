#pragma once

#include "session/TFSDM.h"
#include "core/ProgramContext.h"
#include "core/UiSeam.h"

#include <QTemporaryDir>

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
// Prints the title, runs the benchmark on SQLite and (when ROVIDUD_TEST_PG names a server) on
// PostgreSQL; the process exit code (1 with the message when a run failed).
int runEngines(const char *title, const std::function<void(bool server)> &run);
// One result line: our time, the raw time and their ratio.
void row(const char *name, double ours, double raw);
} // namespace Bench
