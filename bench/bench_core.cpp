// Core data services against the raw SQL they need, on SQLite and (when ROVIDUD_TEST_PG names
// a server) PostgreSQL. Prints, per operation, our time, the raw time and their ratio.
#include "BenchDatabase.h"
#include "core/DDSet.h"
#include "forms/ui/StdGrid.h"
#include "forms/ui/TFStdDev.h"

#include <QLineEdit>

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Members = 100000;

// A member list as a window of the program would declare it.
class BenchList final : public TFStdDev
{
public:
    explicit BenchList(TFSDM &sdm)
        : TFStdDev(sdm)
    {
        setObjectName(QStringLiteral("FBenchUye"));
        setWindowTitle(QStringLiteral("Üye Listesi"));
        tDBG->eTableName = QStringLiteral("UYEKART");
        tDBG->eOrder = QStringLiteral("UYEID");
    }
};

using Bench::row;
using Bench::timeIt;

void runEngine(bool server)
{
    BenchDatabase bench(server);
    TFSDM &sdm = bench.sdm();
    auto mustExec = [&bench](TMorvaniDB &, const QString &sql) { bench.exec(sql); };
    TMorvaniDB &db = sdm.DB;
    std::printf("\n%s (%d members)\n", server ? "PostgreSQL" : "SQLite", Members);
    std::printf("  %-44s %12s %12s %8s\n", "operation (median)", "ours us", "raw us", "ratio");

    mustExec(db, QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO,TEL) "
                                "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I+1 FROM N WHERE I<%1) "
                                "SELECT I,'AD'||I,'SOYAD'||I,CAST(100000+I AS VARCHAR(20)),'5550000' FROM N")
                     .arg(Members));
    mustExec(db, QStringLiteral("ANALYZE"));

    // settings
    const QString section = QStringLiteral("Bench"), key = QStringLiteral("Anahtar");
    sdm.ConfigRead(section, key, QStringLiteral("1"));
    const QString rawConfig = QStringLiteral("SELECT SECTIONSTR,KEYNAME,VALUESTR FROM CONFIG WHERE PROGNAME='Rovidud' "
                                             "AND UPPER(SECTIONSTR)=UPPER('Bench') AND UPPER(KEYNAME)=UPPER('Anahtar') ORDER BY CONFIGID");
    auto raw = [&](const QString &sql) {
        return [&db, sql](int) {
            QSqlQuery q = db.query();
            db.exec(q, sql);
            while (q.next()) {
            }
        };
    };
    const double rawConfigUs = timeIt(2000, raw(rawConfig));
    bench.context.settingsCacheOn = true;
    row("ConfigRead, cached", timeIt(20000, [&](int) { sdm.ConfigRead(section, key, QStringLiteral("1")); }), rawConfigUs);
    bench.context.settingsCacheOn = false;
    row("ConfigRead, uncached", timeIt(2000, [&](int) { sdm.ConfigRead(section, key, QStringLiteral("1")); }), rawConfigUs);
    bench.context.settingsCacheOn = true;

    // counters
    sdm.NextNumber(QStringLiteral("BENCH"));
    row("NextNumber", timeIt(2000, [&](int) { sdm.NextNumber(QStringLiteral("BENCH")); }),
        timeIt(2000, raw(QStringLiteral("UPDATE SAYACLAR SET SIRANO = COALESCE(SIRANO,0) + 1 "
                                        "WHERE TABLENAME='BENCH' RETURNING SIRANO - 1"))));

    // open 1,000 of 100,000
    const QString filter = QStringLiteral("UYEID > %1 AND UYEID <= %2");
    TDDSet ds(nullptr, QStringLiteral("tUye"));
    ds.eTableName = QStringLiteral("UYEKART");
    ds.eOrder = QStringLiteral("UYEID");
    const double ours = timeIt(50, [&](int i) {
        const int from = (i * 1000) % (Members - 1000);
        ds.close();
        ds.eFilter = filter.arg(from).arg(from + 1000);
        ds.open();
    });
    const double rawOpen = timeIt(50, [&](int i) {
        const int from = (i * 1000) % (Members - 1000);
        QSqlQuery q = db.query();
        db.exec(q, QStringLiteral("SELECT * FROM UYEKART WHERE UYEID > %1 AND UYEID <= %2 ORDER BY UYEID").arg(from).arg(from + 1000));
        const int n = q.record().count();
        QVariant v;
        while (q.next()) {
            for (int c = 0; c < n; ++c)
                v = q.value(c);
        }
    });
    row("TDDSet open, 1,000 of 100,000 rows", ours, rawOpen);

    // post with its change-log row
    db.eUserCode = QStringLiteral("BENCH");
    TDDSet one(nullptr, QStringLiteral("tBir"));
    one.eTableName = QStringLiteral("UYEKART");
    one.eFilter = QStringLiteral("UYEID=500");
    one.open();
    const double post = timeIt(500, [&](int i) {
        one.edit();
        one.setValue(QStringLiteral("ADI"), QStringLiteral("AD%1").arg(i));
        one.post();
    });
    // the raw side writes a change-log row of the same size
    one.edit();
    one.setValue(QStringLiteral("ADI"), QStringLiteral("ADX"));
    const TDDSet::LogRow log = one.buildPostLog();
    one.cancel();
    const QString logInsert = QStringLiteral("INSERT INTO LOG (TARIH,SAAT,\"USER\",ISLEM,\"TABLE\",KAYITNO,DEGISIKLIK,ICERIK1) VALUES "
                                             "('2026-12-15 00:00:00','10:30:00','BENCH','YENILE','UYEKART','501',")
                              + SqlDialect::quote(log.degisiklik) + QLatin1Char(',') + SqlDialect::quote(log.icerik1) + QLatin1Char(')');
    // both in one transaction, as the data set writes them (a row without its log row never
    // reaches the database)
    const double rawPost = timeIt(500, [&](int i) {
        db.transaction();
        QSqlQuery q = db.query();
        db.exec(q, QStringLiteral("UPDATE UYEKART SET ADI='R%1' WHERE UYEID=501").arg(i));
        db.exec(q, logInsert);
        db.commit();
    });
    row("TDDSet post with change-log row", post, rawPost);

    // the standard list: opened with its row limit, then filtered through its filter row
    auto rawRead = [&](const QString &sql) {
        QSqlQuery q = db.query();
        db.exec(q, sql);
        const int n = q.record().count();
        QVariant v;
        while (q.next()) {
            for (int c = 0; c < n; ++c)
                v = q.value(c);
        }
    };
    const double openList = timeIt(20, [&](int) {
        BenchList list(sdm);
        list.ensureCreated();
        list.load();
    });
    row("standard list open (row limit 1,000)", openList,
        timeIt(20, [&](int) { rawRead(QStringLiteral("SELECT * FROM UYEKART ORDER BY UYEID LIMIT 1000")); }));
    BenchList list(sdm);
    list.ensureCreated();
    list.load();
    StdFilterCell *cell = list.DBG->filterCell(QStringLiteral("ADI"));
    const double filtered = timeIt(20, [&](int i) {
        cell->lineEdit()->setText(QStringLiteral("AD%1").arg(1000 + i));
        cell->lineEdit()->setModified(true); // as typed
        emit cell->lineEdit()->editingFinished(); // Enter in the filter row reloads the list
    });
    row("standard list filter-row reload", filtered, timeIt(20, [&](int i) {
            rawRead(QStringLiteral("SELECT * FROM UYEKART WHERE UPPER(ADI) LIKE UPPER('AD%1%') ORDER BY UYEID").arg(1000 + i));
        }));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // the list windows are measured without a screen
    QApplication app(argc, argv);
    return Bench::runEngines("Rovidud core benchmark", runEngine);
}
