/*
 * Builds a throwaway company database for each benchmark run and provides the timing, printing and
 * data-filling helpers the benchmark programs share. BenchDatabase writes a Database.Ini into its
 * temporary program folder. That file selects the local engine, or it points at a PostgreSQL
 * database that is dropped, recreated and given its base schema before the lasting data module
 * starts on it. The destructor closes that module and drops the server database again. timeIt and
 * timePair collect per-run samples and return medians and 99th percentiles, compare and row print
 * them, and runEngines drives a run function over every size and engine.
 */
#include "BenchDatabase.h"

#include <ctime>

#include "core/ConnectionString.h"
#include "core/EException.h"
#include "core/IniFile.h"
#include "core/PasswordDigits.h"
#include "core/SqlDialect.h"

#include <QElapsedTimer>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// One fixed name, so the constructor's drop, its create and the destructor's drop all act on the
// database this run uses.
const QString BenchDb = QStringLiteral("rovidud_bench");

QString serverConnection()
{
    // Connects to the server's maintenance database rather than the bench one, because PostgreSQL
    // cannot drop or create a database over a connection to that same database.
    return QStringLiteral("Provider=PostgreSQL;") + qEnvironmentVariable("ROVIDUD_TEST_PG")
           + QStringLiteral(";Initial Catalog=postgres");
}
} // namespace

BenchDatabase::BenchDatabase(bool server)
    : m_server(server)
{
    context.setProgramFolder(m_dir.path());
    context.computerName = QStringLiteral("BENCH");
    IniFile ini(m_dir.path() + QStringLiteral("/Database.Ini"));
    if (server) {
        // Parsed only to copy the server, login and password into the INI, where the data module
        // reads its connection settings.
        const ConnectionString cs(QStringLiteral("Provider=PostgreSQL;") + qEnvironmentVariable("ROVIDUD_TEST_PG"));
        TMorvaniDB master(QStringLiteral("master"));
        master.setConnectionString(serverConnection());
        // A database of this name is dropped first, so the create at the next server step starts
        // from an empty database.
        master.execOrThrow(master.dialect().dropDatabaseSql(BenchDb));
        // The value "1" under this key selects the server engine; the local branch writes "0".
        ini.setValue(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("1"));
        ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Server Name"), cs.dataSource());
        ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Login Name"), cs.userId());
        ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Pswd Encrypted"),
                     PasswordDigits::EncodePassword(cs.password()));
        ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), BenchDb);
        ini.save();
        // A temporary module whose only jobs are to load the settings just saved and to build the
        // base schema. The lasting module is made only after the schema exists.
        TFSDM maker(context, m_ui);
        maker.connection().LoadConnectionSettings();
        master.execOrThrow(master.dialect().createDatabaseSql(BenchDb));
        TMorvaniDB fresh(QStringLiteral("fresh"));
        maker.connection().BuildConnectionString(fresh, BenchDb);
        // The schema must be in place before m_sdm is created, since that module opens this
        // database.
        maker.schema().createBaseSchema(fresh, BenchDb);
    } else {
        ini.setValue(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("0"));
        ini.save();
    }
    m_sdm = std::make_unique<TFSDM>(context, m_ui);
    m_sdm->create();
}

// The module is closed and destroyed before the drop. WITH (FORCE) makes PostgreSQL end any other
// sessions still attached, so the drop does not fail on them.
BenchDatabase::~BenchDatabase()
{
    m_sdm->DB.close();
    m_sdm.reset();
    if (m_server) {
        TMorvaniDB master(QStringLiteral("master2"));
        master.setConnectionString(serverConnection());
        master.execOrThrow(master.dialect().dropDatabaseSql(BenchDb) + QStringLiteral(" WITH (FORCE)"));
    }
}

// Any failure prints the error text and the statement, then ends the process with code 1.
// std::exit does not unwind the stack, so this destructor does not run and a server database stays
// until the next constructor drops it.
void BenchDatabase::exec(const QString &sql)
{
    QSqlQuery q = db().query();
    if (!db().exec(q, sql)) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(db().lastError().text()), qPrintable(sql));
        std::exit(1);
    }
}

namespace Bench {

// Each sample is converted from nanoseconds to microseconds, and the samples are sorted. The
// median is the middle element: index 50 for n = 100. The p99 index is min(n-1, n*99/100), which
// is 99 for n = 100 and 4 for n = 5, so with few runs it is the slowest sample.
double timeIt(int n, const std::function<void(int)> &op, double *p99)
{
    std::vector<double> samples;
    samples.reserve(n);
    for (int i = 0; i < n; ++i) {
        QElapsedTimer t;
        t.start();
        op(i);
        samples.push_back(t.nsecsElapsed() / 1000.0);
    }
    std::sort(samples.begin(), samples.end());
    if (p99)
        *p99 = samples[std::min<size_t>(samples.size() - 1, samples.size() * 99 / 100)];
    return samples[samples.size() / 2];
}

Pair timePair(int n, const std::function<void(int)> &ours, const std::function<void(int)> &raw)
{
    // more runs for a profiler to see the short paths (ROVIDUD_BENCH_REPEAT=10)
    n *= qMax(1, qEnvironmentVariableIntValue("ROVIDUD_BENCH_REPEAT"));
    std::vector<double> a, b;
    a.reserve(n);
    b.reserve(n);
    // ROVIDUD_BENCH_CPU=1: the thread's processor time instead of the wall clock (tells waiting,
    // and other programs' load on a shared machine, from work)
    static const bool cpu = qEnvironmentVariableIntValue("ROVIDUD_BENCH_CPU") > 0;
    // Returns microseconds from the chosen clock. The cpu flag is read once per process, so
    // changing the variable later has no effect.
    auto clock = [] {
        timespec ts{};
        clock_gettime(cpu ? CLOCK_THREAD_CPUTIME_ID : CLOCK_MONOTONIC, &ts);
        return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1000.0;
    };
    for (int i = 0; i < n; ++i) {
        double t = clock();
        ours(i);
        a.push_back(clock() - t);
        t = clock();
        raw(i);
        b.push_back(clock() - t);
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    // Both vectors have n entries, so one index serves both: for n = 2000 it is 1980, and for n =
    // 30 it is 29, the largest.
    const size_t p = std::min<size_t>(a.size() - 1, a.size() * 99 / 100);
    return {a[a.size() / 2], b[b.size() / 2], a[p], b[p]};
}

// A later "--members" overrides an earlier one and the environment variable. Because of i + 1 <
// argc, a trailing flag with no value is ignored. "10000, 100000" gives {10000, 100000}, and empty
// parts such as in "10000,," are skipped. If no sizes are given, the fallback is returned.
QVector<int> memberCounts(int argc, char **argv, const QVector<int> &fallback)
{
    QString text = qEnvironmentVariable("ROVIDUD_BENCH_MEMBERS");
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--members") == 0)
            text = QString::fromLocal8Bit(argv[i + 1]);
    }
    QVector<int> counts;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        // A part that is not a number, or is below 1000, ends the process with exit code 2.
        if (!ok || n < 1000) {
            std::fprintf(stderr, "members: '%s' is no size (at least 1000)\n", qPrintable(part));
            std::exit(2);
        }
        counts << n;
    }
    return counts.isEmpty() ? fallback : counts;
}

// For each size, the local engine runs first and then, when ROVIDUD_TEST_PG is set, the server. An
// EException or std::exception from any run stops all remaining runs and returns 1.
int runEngines(const char *title, int argc, char **argv, const std::function<void(bool server, int members)> &run,
               const QVector<int> &fallback)
{
    // Line-buffered, so each printed line appears as soon as it is written, even when stdout is a
    // pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // progress shows while the databases are built
    std::printf("%s: our path against the raw SQL it needs, alternated run by run "
                "(ratio = ours / raw, times in microseconds)\n", title);
    const QVector<int> sizes = memberCounts(argc, argv, fallback);
    try {
        for (int members : sizes) {
            run(false, members);
            if (!qEnvironmentVariableIsEmpty("ROVIDUD_TEST_PG"))
                run(true, members);
        }
        if (qEnvironmentVariableIsEmpty("ROVIDUD_TEST_PG"))
            std::printf("\nPostgreSQL: skipped (set ROVIDUD_TEST_PG)\n");
    } catch (const EException &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

void header()
{
    std::printf("  %-46s %11s %11s %7s %11s %11s\n", "operation", "ours med", "raw med", "ratio", "ours p99",
                "raw p99");
}

void row(const char *name, const Pair &p)
{
    // The ratio prints 0 when raw is 0, so there is no division by zero. The field widths match
    // header().
    std::printf("  %-46s %11.1f %11.1f %7.2f %11.1f %11.1f\n", name, p.ours, p.raw, p.raw > 0 ? p.ours / p.raw : 0.0,
                p.oursP99, p.rawP99);
}

void compare(const char *name, int n, const std::function<void(int)> &ours, const std::function<void(int)> &raw)
{
    // one path alone for a profiler (ROVIDUD_BENCH_ONLY=post)
    const QString only = qEnvironmentVariable("ROVIDUD_BENCH_ONLY");
    // A case-insensitive substring match on the line name; an empty variable lets every line run.
    if (!only.isEmpty() && !QString::fromUtf8(name).contains(only, Qt::CaseInsensitive))
        return;
    row(name, timePair(n, ours, raw));
}

// Wraps the connection's statement hook so every statement increments n while the previous hook
// still sees it. The previous hook is put back after op, and n is captured by reference and used
// only during op.
int statementsOf(TMorvaniDB &db, const std::function<void()> &op)
{
    int n = 0;
    const auto previous = db.onStatementBegin;
    db.onStatementBegin = [&](TMorvaniDB &d, const QString &sql) {
        ++n;
        if (previous)
            previous(d, sql);
    };
    op();
    db.onStatementBegin = previous;
    return n;
}

// The rows go in as multi-row INSERTs of 500, and the remainder is sent when i + 1 == rows: 1200
// rows give 500, 500 and 200. IDs start at 1. For i = 7 and groups = 50, GRUP is "G007". TUTAR is
// (i % 97) * 12.5 with two decimals, and TARIH cycles over 365 days. ANALYZE after the commit
// refreshes the planner's statistics.
void fillReportRows(BenchDatabase &bench, const QString &table, int rows, int groups)
{
    const SqlDialect &d = bench.db().dialect();
    bench.exec(QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY, GRUP VARCHAR(10), AD VARCHAR(30), "
                              "TUTAR DOUBLE PRECISION, ALACAK DOUBLE PRECISION, TARIH TIMESTAMP)")
                   .arg(table));
    bench.db().transaction();
    QStringList values;
    const QDate day(2026, 3, 2);
    for (int i = 0; i < rows; ++i) {
        values << QStringLiteral("(%1,'G%2','Üye %3',%4,%5,%6)")
                      .arg(i + 1)
                      .arg(i % groups, 3, 10, QLatin1Char('0'))
                      .arg(i)
                      .arg((i % 97) * 12.5, 0, 'f', 2)
                      .arg((i % 13) * 7.25, 0, 'f', 2)
                      .arg(d.dateLiteral(day.addDays(i % 365)));
        if (values.size() >= 500 || i + 1 == rows) {
            bench.exec(QStringLiteral("INSERT INTO %1 (ID,GRUP,AD,TUTAR,ALACAK,TARIH) VALUES ").arg(table)
                       + values.join(QLatin1Char(',')));
            values.clear();
        }
    }
    bench.db().commit();
    bench.exec(QStringLiteral("ANALYZE"));
}

} // namespace Bench
