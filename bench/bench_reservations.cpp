// The staff picker of the reservation window against the raw SELECT it runs, on a club of 200
// resources (120 staff, 40 places, 20 services, 20 devices) with links, off times and the
// reservations asked for (default 10,000, spread over 100 days), on SQLite and (when
// ROVIDUD_TEST_PG names a server) PostgreSQL. Prints medians, the 99th percentile and the
// ratio ours / raw.
#include "BenchDatabase.h"
#include "core/SqlDialect.h"
#include "reservations/ResourcePicker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <cstdio>

namespace {

// Reservations, off times and the reservations the picker is asked about all fall within Days days
// counted from FirstDay.
constexpr int Runs = 300;
constexpr int Staff = 120, Places = 40, Services = 20, Devices = 20;
constexpr int Days = 100;
const QDate FirstDay(2026, 1, 5);

// Rows in batches of one statement each, inside one transaction.
class Filler
{
public:
    // Keeps a reference to bench, so a Filler must not outlive it.
    Filler(BenchDatabase &bench, const QString &head)
        : m_bench(bench)
        , m_head(head)
    {
    }
    // Writes whatever is left, so a Filler going out of scope never drops its last batch.
    ~Filler() { flush(); }
    void add(const QString &values)
    {
        m_rows << values;
        // Batches of 500 rows: 10,000 reservations make 20 INSERT statements.
        if (m_rows.size() >= 500)
            flush();
    }
    void flush()
    {
        // Skipping the empty case keeps a flush after a full batch, or the destructor after an
        // explicit flush, from running the head with no values.
        if (!m_rows.isEmpty())
            m_bench.exec(m_head + m_rows.join(QLatin1Char(',')));
        m_rows.clear();
    }

private:
    BenchDatabase &m_bench;
    QString m_head;
    QStringList m_rows;
};

void fill(BenchDatabase &bench, int reservations)
{
    const SqlDialect &d = bench.db().dialect();
    const QString open = d.timeLiteral(QTime(7, 0)) + QLatin1Char(',') + d.timeLiteral(QTime(23, 0));
    // Every INSERT up to the commit below runs inside this one transaction.
    bench.db().transaction();
    auto resources = [&](const char *table, const char *key, const char *name, int count) {
        Filler f(bench, QStringLiteral("INSERT INTO %1 (%2,%3,AKTIF,TGUNU,ASAAT,KSAAT) VALUES ")
                            .arg(QLatin1String(table), QLatin1String(key), QLatin1String(name)));
        for (int i = 1; i <= count; ++i)
            f.add(QStringLiteral("(%1,'%2 %1',1,%3,%4)").arg(i).arg(QLatin1String(name)).arg(i % 8).arg(open));
    };
    resources("KRGOREVLI", "GOREVLIID", "GOREVLIADI", Staff);
    resources("KRMEKAN", "MEKANID", "MEKANADI", Places);
    resources("KRHIZMET", "HIZMETID", "HIZMETADI", Services);
    resources("KRALET", "ALETID", "ALETADI", Devices);
    {
        // every service is given by a third of the staff, every place has half of them
        Filler hs(bench, QStringLiteral("INSERT INTO KRHIZMETGOREVLI (HIZMETID,GOREVLIID) VALUES "));
        // For each service exactly 40 of the 120 staff pass the test, so 20 services give 800
        // rows: one statement of 500, then 300.
        for (int s = 1; s <= Services; ++s)
            for (int g = 1; g <= Staff; ++g)
                if ((g + s) % 3 == 0)
                    hs.add(QStringLiteral("(%1,%2)").arg(s).arg(g));
        // Writes the remaining 300 rows now instead of at the end of the block.
        hs.flush();
        Filler ms(bench, QStringLiteral("INSERT INTO KRMEKANGOREVLI (MEKANID,GOREVLIID) VALUES "));
        // 60 staff per place over 40 places is 2,400 rows: four statements of 500 and one of 400.
        // The devices below give 1,200 rows, and their last 200 go out when the block ends.
        for (int m = 1; m <= Places; ++m)
            for (int g = 1; g <= Staff; ++g)
                if ((g + m) % 2 == 0)
                    ms.add(QStringLiteral("(%1,%2)").arg(m).arg(g));
        ms.flush();
        Filler as(bench, QStringLiteral("INSERT INTO KRALETGOREVLI (ALETID,GOREVLIID) VALUES "));
        for (int a = 1; a <= Devices; ++a)
            for (int g = 1; g <= Staff; ++g)
                if ((g + a) % 2 == 1)
                    as.add(QStringLiteral("(%1,%2)").arg(a).arg(g));
    }
    {
        // three off times per staff member, a day each
        Filler off(bench, QStringLiteral("INSERT INTO KRGRVLOFF (GOREVLIOFFID,GOREVLIID,BTARIH,BSAAT,STARIH,SSAAT) VALUES "));
        int id = 0;
        for (int g = 1; g <= Staff; ++g)
            for (int k = 0; k < 3; ++k) {
                // The offsets 0, 31 and 62 differ modulo 100, so each member's three off days are
                // distinct; for g = 1 they are days 7, 38 and 69. The same date is used for the
                // begin and the end.
                const QDate day = FirstDay.addDays((g * 7 + k * 31) % Days);
                off.add(QStringLiteral("(%1,%2,%3,%4,%3,%5)")
                            .arg(++id)
                            .arg(g)
                            .arg(d.dateLiteral(day), d.timeLiteral(QTime(9, 0)), d.timeLiteral(QTime(18, 0))));
            }
    }
    {
        Filler res(bench, QStringLiteral("INSERT INTO AJANDA (START,FINISH,DURUM,GOREVLIID,MEKANID,HIZMETID,ALETID) VALUES "));
        for (int i = 0; i < reservations; ++i) {
            // For i = 150 this is day 50 at 9:00; start hours run from 8 to 21, and each
            // reservation lasts one hour.
            const QDateTime start(FirstDay.addDays(i % Days), QTime(8 + (i / Days) % 14, (i % 2) * 30));
            res.add(QStringLiteral("(%1,%2,%3,%4,%5,%6,%7)")
                        .arg(d.dateTimeLiteral(start), d.dateTimeLiteral(start.addSecs(3600)))
                        .arg(i % 17 == 0 ? 9 : 0)
                        .arg(1 + (i * 7) % Staff)
                        .arg(1 + (i * 3) % Places)
                        .arg(1 + i % Services)
                        .arg(1 + (i * 11) % Devices));
        }
    }
    bench.db().commit();
    // Runs after the commit so the statistics cover the rows just written.
    bench.exec(QStringLiteral("ANALYZE"));
}

// For i = 13 this asks for day 69 at 10:15 for 45 minutes, with service 14 and place 26. The staff
// slot is left unset because the staff picker is what the caller asks for.
ResourcePicker::Reservation reservationOf(int i)
{
    ResourcePicker::Reservation r;
    r.id = 0;
    r.start = QDateTime(FirstDay.addDays((i * 13) % Days), QTime(9 + i % 12, 15));
    r.finish = r.start.addSecs(45 * 60);
    r[ResourceKind::Service] = 1 + i % Services;
    r[ResourceKind::Place] = 1 + (i * 5) % Places;
    return r;
}

void runEngine(bool server, int reservations)
{
    BenchDatabase bench(server);
    TMorvaniDB &db = bench.db();
    QElapsedTimer fillTime;
    fillTime.start();
    fill(bench, reservations);
    std::printf("\n%s: %d staff, %d places, %d services, %d devices with links and off times, "
                "%d reservations filled in %.1f s\n",
                server ? "PostgreSQL" : "SQLite", Staff, Places, Services, Devices, reservations,
                fillTime.elapsed() / 1000.0);
    Bench::header();
    ResourcePicker picker(bench.sdm());
    // Read once here for the prebuilt raw statements; ours reads the setting on every call.
    const bool working = picker.workingTimeOn();
    double sink = 0;
    int offered = 0;
    // ours: the setting read, the statement built and run, the list made; raw: the same
    // statement, built beforehand, run and read
    QVector<QString> raw;
    // The raw side reads raw[i + Runs], so the list holds 2 * Runs statements and the raw side
    // runs reservations Runs to 2 * Runs - 1 rather than the ones ours asks for; the statements
    // are built here so that building them is not timed.
    for (int i = 0; i < 2 * Runs; ++i)
        raw << ResourcePicker::selectSql(db.dialect(), ResourceKind::Staff, reservationOf(i), working);
    // Twenty untimed calls, whose results give the average shown in the row name.
    for (int i = 0; i < 20; ++i)
        offered += int(picker.items(ResourceKind::Staff, reservationOf(i)).size());
    char name[96];
    std::snprintf(name, sizeof name, "staff picker (%.0f staff offered on average)", offered / 20.0);
    Bench::compare(
        name, Runs, [&](int i) { sink += picker.items(ResourceKind::Staff, reservationOf(i)).size(); },
        [&](int i) {
            QSqlQuery q = db.query();
            db.exec(q, raw[i + Runs]);
            while (q.next())
                sink += q.value(0).toInt() + q.value(1).toString().size();
        });
    // Uses sink so that the reads feeding it are kept.
    if (sink == -1)
        std::printf("%f\n", sink);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Without a size argument, 10,000 reservations are filled.
    return Bench::runEngines("Rovidud reservations benchmark", argc, argv, runEngine, {10000});
}
