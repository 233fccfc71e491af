// Core data services against the raw SQL they need, on SQLite and (when ROVIDUD_TEST_PG names
// a server) PostgreSQL. Prints, per operation, our time, the raw time and their ratio.
#include "BenchDatabase.h"
#include "core/DDSet.h"
#include "forms/ui/StdGrid.h"
#include "forms/ui/TFStdDev.h"

#include <QLineEdit>

#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>

namespace {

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

// Reads every value of every row, as a window's model would.
void readAll(QSqlQuery &q)
{
    const int n = q.record().count();
    QVariant v;
    while (q.next()) {
        for (int c = 0; c < n; ++c)
            v = q.value(c);
    }
}

void runEngine(bool server, int members)
{
    BenchDatabase bench(server);
    TFSDM &sdm = bench.sdm();
    TMorvaniDB &db = sdm.DB;
    bench.exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO,TEL) "
                              "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I+1 FROM N WHERE I<%1) "
                              "SELECT I,'AD'||I,'SOYAD'||I,CAST(100000+I AS VARCHAR(20)),'5550000' FROM N")
                   .arg(members));
    bench.exec(QStringLiteral("ANALYZE"));
    std::printf("\n%s (%d members)\n", server ? "PostgreSQL" : "SQLite", members);
    Bench::header();
    auto raw = [&db](const QString &sql) {
        QSqlQuery q = db.query();
        db.exec(q, sql);
        readAll(q);
    };

    // settings
    const QString section = QStringLiteral("Bench"), key = QStringLiteral("Anahtar");
    sdm.ConfigRead(section, key, QStringLiteral("1"));
    const QString rawConfig = QStringLiteral("SELECT SECTIONSTR,KEYNAME,VALUESTR FROM CONFIG WHERE PROGNAME='Rovidud' "
                                             "AND UPPER(SECTIONSTR)=UPPER('Bench') AND UPPER(KEYNAME)=UPPER('Anahtar') ORDER BY CONFIGID");
    bench.context.settingsCacheOn = true;
    Bench::compare("ConfigRead, cached", 5000, [&](int) { sdm.ConfigRead(section, key, QStringLiteral("1")); },
                   [&](int) { raw(rawConfig); });
    bench.context.settingsCacheOn = false;
    Bench::compare("ConfigRead, uncached", 2000, [&](int) { sdm.ConfigRead(section, key, QStringLiteral("1")); },
                   [&](int) { raw(rawConfig); });
    bench.context.settingsCacheOn = true;

    // counters: both sides raise the same counter
    sdm.NextNumber(QStringLiteral("BENCH"));
    const QString rawCounter = QStringLiteral("UPDATE SAYACLAR SET SIRANO = COALESCE(SIRANO,0) + 1 "
                                              "WHERE TABLENAME='BENCH' RETURNING SIRANO - 1");
    Bench::compare("NextNumber", 2000, [&](int) { sdm.NextNumber(QStringLiteral("BENCH")); },
                   [&](int) { raw(rawCounter); });

    // open 1,000 rows of the members; each side reads its own range
    const QString filter = QStringLiteral("UYEID > %1 AND UYEID <= %2");
    auto range = [members](int i) { return (i * 1000) % (members - 1000); };
    TDDSet ds(nullptr, QStringLiteral("tUye"));
    ds.eTableName = QStringLiteral("UYEKART");
    ds.eOrder = QStringLiteral("UYEID");
    Bench::compare(
        "TDDSet open, 1,000 rows", 100,
        [&](int i) {
            ds.close();
            ds.eFilter = filter.arg(range(i)).arg(range(i) + 1000);
            ds.open();
        },
        [&](int i) {
            raw(QStringLiteral("SELECT * FROM UYEKART WHERE UYEID > %1 AND UYEID <= %2 ORDER BY UYEID")
                    .arg(range(i + 50))
                    .arg(range(i + 50) + 1000));
        });

    // post with its change-log row
    db.eUserCode = QStringLiteral("BENCH");
    TDDSet one(nullptr, QStringLiteral("tBir"));
    one.eTableName = QStringLiteral("UYEKART");
    one.eFilter = QStringLiteral("UYEID=500");
    one.open();
    // the raw side writes a change-log row of the same size
    one.edit();
    one.setValue(QStringLiteral("ADI"), QStringLiteral("ADX"));
    const TDDSet::LogRow log = one.buildPostLog();
    one.cancel();
    const QString logInsert = QStringLiteral("INSERT INTO LOG (TARIH,SAAT,\"USER\",ISLEM,\"TABLE\",KAYITNO,DEGISIKLIK,ICERIK1) VALUES "
                                             "('2026-12-15 00:00:00','10:30:00','BENCH','YENILE','UYEKART','501',")
                              + SqlDialect::quote(log.degisiklik) + QLatin1Char(',') + SqlDialect::quote(log.icerik1) + QLatin1Char(')');
    Bench::compare(
        "TDDSet post with change-log row", 500,
        [&](int i) {
            one.edit();
            one.setValue(QStringLiteral("ADI"), QStringLiteral("AD%1").arg(i));
            one.post();
        },
        // both in one transaction, as the data set writes them
        [&](int i) {
            db.transaction();
            QSqlQuery q = db.query();
            db.exec(q, QStringLiteral("UPDATE UYEKART SET ADI='R%1' WHERE UYEID=501").arg(i));
            db.exec(q, logInsert);
            db.commit();
        });

    // the standard list: opened with its row limit, then filtered through its filter row
    Bench::compare(
        "standard list open (row limit 1,000)", 30,
        [&](int) {
            BenchList list(sdm);
            list.ensureCreated();
            list.load();
        },
        [&](int) { raw(QStringLiteral("SELECT * FROM UYEKART ORDER BY UYEID LIMIT 1000")); });
    BenchList list(sdm);
    list.ensureCreated();
    list.load();
    StdFilterCell *cell = list.DBG->filterCell(QStringLiteral("SOYADI"));
    auto prefix = [members](int i) { return QStringLiteral("SOYAD%1").arg(members / 10 + i * 7 % (members / 10)); };
    QString lastSql;
    Bench::compare(
        "filter-row reload, surname prefix", 50,
        [&](int i) {
            cell->lineEdit()->setText(prefix(i));
            cell->lineEdit()->setModified(true); // as typed
            emit cell->lineEdit()->editingFinished(); // Enter in the filter row reloads the list
            lastSql = list.tDBG->commandText();
        },
        // the statement the list sent, for the next prefix
        [&](int i) { raw(QString(lastSql).replace(prefix(i), prefix(i + 1))); });
    std::printf("  (filter statement: %s)\n", qPrintable(lastSql.left(300)));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // the list windows are measured without a screen
    QApplication app(argc, argv);
    return Bench::runEngines("Rovidud core benchmark", argc, argv, runEngine);
}
