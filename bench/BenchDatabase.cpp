#include "BenchDatabase.h"

#include "core/ConnectionString.h"
#include "core/EException.h"
#include "core/IniFile.h"
#include "core/PasswordDigits.h"

#include <QElapsedTimer>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
const QString BenchDb = QStringLiteral("rovidud_bench");

QString serverConnection()
{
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
        const ConnectionString cs(QStringLiteral("Provider=PostgreSQL;") + qEnvironmentVariable("ROVIDUD_TEST_PG"));
        TMorvaniDB master(QStringLiteral("master"));
        master.setConnectionString(serverConnection());
        master.execOrThrow(master.dialect().dropDatabaseSql(BenchDb));
        ini.setValue(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("1"));
        ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Server Name"), cs.dataSource());
        ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Login Name"), cs.userId());
        ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Pswd Encrypted"),
                     PasswordDigits::EncodePassword(cs.password()));
        ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), BenchDb);
        ini.save();
        TFSDM maker(context, m_ui);
        maker.connection().LoadConnectionSettings();
        master.execOrThrow(master.dialect().createDatabaseSql(BenchDb));
        TMorvaniDB fresh(QStringLiteral("fresh"));
        maker.connection().BuildConnectionString(fresh, BenchDb);
        maker.schema().createBaseSchema(fresh, BenchDb);
    } else {
        ini.setValue(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("0"));
        ini.save();
    }
    m_sdm = std::make_unique<TFSDM>(context, m_ui);
    m_sdm->create();
}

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

void BenchDatabase::exec(const QString &sql)
{
    QSqlQuery q = db().query();
    if (!db().exec(q, sql)) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(db().lastError().text()), qPrintable(sql));
        std::exit(1);
    }
}

namespace Bench {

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
    std::vector<double> a, b;
    a.reserve(n);
    b.reserve(n);
    for (int i = 0; i < n; ++i) {
        QElapsedTimer t;
        t.start();
        ours(i);
        a.push_back(t.nsecsElapsed() / 1000.0);
        t.restart();
        raw(i);
        b.push_back(t.nsecsElapsed() / 1000.0);
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    const size_t p = std::min<size_t>(a.size() - 1, a.size() * 99 / 100);
    return {a[a.size() / 2], b[b.size() / 2], a[p], b[p]};
}

int runEngines(const char *title, const std::function<void(bool server)> &run)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // progress shows while the databases are built
    std::printf("%s: our path against the raw SQL it needs (ratio = ours / raw)\n", title);
    try {
        run(false);
        if (!qEnvironmentVariableIsEmpty("ROVIDUD_TEST_PG"))
            run(true);
        else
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

void row(const char *name, double ours, double raw)
{
    std::printf("  %-44s %12.1f %12.1f %8.2f\n", name, ours, raw, raw > 0 ? ours / raw : 0.0);
}

} // namespace Bench
