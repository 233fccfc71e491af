#include "TestFixture.h"

#include "app/DemoClub.h"
#include "core/DDSet.h"
#include "core/MorvaniDB.h"
#include "core/SqlDialect.h"
#include "output/TextReport.h"
#include "reports/ReportConditions.h"
#include "reports/ReportFile.h"
#include "reports/ReportQuery.h"
#include "session/ShippedFiles.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The text reports the program carries: their files read by the query dialog's reader, their
// statements run on an empty and on a demo club database, a condition on each of their fields
// built by the dialog's condition builder, every report printed by the text report engine over
// the demo club, and the figures of the reports whose arithmetic is ours (weeks of the year, the
// agenda's optional bookings, debts).
namespace {

QByteArray resourceOf(const QString &name)
{
    QFile f(QStringLiteral(":/reports/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// A shipped report read by the program's own reader, as the query dialog reads it.
ReportFile shipped(const ProgramContext &context, const QString &name)
{
    QStringList lines = QString::fromUtf8(resourceOf(name)).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return ReportFile::fromLines(context, name, QStringLiteral(":/reports/") + name, lines);
}

// The one band line (a line with "{" and "}"), -1 when there is none or more than one.
int bandLineOf(const QStringList &lines)
{
    int band = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &l = lines.at(i);
        if (l.contains(QLatin1Char('{')) && l.contains(QLatin1Char('}'))) {
            if (band >= 0)
                return -1; // two band lines: the engine would take both
            band = i;
        }
    }
    return band;
}

int countWhere(const QString &sql)
{
    return int(sql.toUpper().count(QLatin1String("WHERE ")));
}

struct Result
{
    bool ok = false;
    QString error;
    QStringList columns;
    QList<QVariantList> rows;
};

Result run(TMorvaniDB &db, const QString &sql)
{
    Result r;
    QSqlQuery q = db.query();
    r.ok = db.exec(q, sql);
    if (!r.ok) {
        r.error = db.lastError().text();
        return r;
    }
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        r.columns << rec.fieldName(i).toUpper();
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < rec.count(); ++i)
            row << q.value(i);
        r.rows << row;
    }
    return r;
}

QVariant cell(const Result &r, int row, const QString &column)
{
    return r.rows.value(row).value(r.columns.indexOf(column));
}

} // namespace

class TestShippedReports : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_demo;
    std::unique_ptr<TestFixture> m_fx;
    QTemporaryDir m_deployDir;
    QStringList m_deployed;

    // a fresh database for the tests that write rows, made on first use (the file checks and
    // the demo club runs need none)
    TestFixture &fx()
    {
        if (!m_fx)
            m_fx = std::make_unique<TestFixture>();
        return *m_fx;
    }

    void reportRows()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : ShippedFiles::reportFiles())
            QTest::newRow(qPrintable(name)) << name;
    }

    Result runReport(TestFixture &f, const QString &name)
    {
        return run(f.db(), shipped(f.context, name).sql);
    }

private slots:
    void initTestCase()
    {
        // the deployment also brings the program's resources in
        ProgramContext context;
        context.setProgramFolder(m_deployDir.path());
        m_deployed = ShippedFiles::deploy(context);
        QString why;
        if (!TestFixture::available(&why))
            return;
        m_demo = std::make_unique<TestFixture>();
        DemoClub::Options o;
        o.members = 150;
        o.visits = 1500;
        o.openVisits = 10;
        o.reservations = 120;
        o.historyDays = 400; // visits of this and last year for the yearly comparison
        DemoClub::fill(m_demo->sdm(), o);
    }

    void cleanupTestCase() { m_demo.reset(); }

    void init() { ROVIDUD_REQUIRE_ENGINE(); }

    void cleanup() { m_fx.reset(); }

    void deploymentWritesEveryReport()
    {
        QVERIFY(!ShippedFiles::reportFiles().isEmpty());
        for (const QString &name : ShippedFiles::reportFiles()) {
            const QString target = m_deployDir.path() + QStringLiteral("/RPR/") + name;
            QVERIFY2(m_deployed.contains(target), qPrintable(name));
            QFile f(target);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), resourceOf(name));
        }
        // the menus and the agenda ask for these names
        for (const char *name : {"F101.rpr", "F104.rpr", "F201.rpr", "F202.rpr", "F401.rpr", "F410.rpr", "F901.rpr",
                                 "GI101.rpr", "GI105.rpr", "WSPAGRAP.RPR", "WSPAGRAPOps.RPR", "SPAGvP.rpr",
                                 "SPAGvPOPS.rpr"})
            QVERIFY2(ShippedFiles::reportFiles().contains(QString::fromLatin1(name)), name);
    }

    void fileIsWellFormed_data() { reportRows(); }
    void fileIsWellFormed()
    {
        QFETCH(QString, name);
        const QByteArray bytes = resourceOf(name);
        QVERIFY(!bytes.isEmpty());
        ProgramContext context;
        const ReportFile r = shipped(context, name);
        const int bandLine = bandLineOf(r.lines);
        QVERIFY2(bandLine > 2, "one band line, below the SQL and output type lines");
        QVERIFY(r.sql.startsWith(QLatin1String("SELECT ")));
        bool number = false;
        QString(r.lines.value(1)).remove(QLatin1Char(' ')).toInt(&number);
        QVERIFY2(number, "the second line is the output type");
        // the title is found below the SQL line, above the column header
        int title = -1;
        for (int i = 0; i < r.lines.size() && title < 0; ++i)
            if (!ReportFile::titleOf(r.lines.at(i)).isEmpty())
                title = i;
        QVERIFY2(title > 1 && title < bandLine - 2, qPrintable(QString::number(title)));
        QVERIFY(!r.title.isEmpty());
        // brackets pair up on every template line, one placeholder never inside another
        for (int i = 1; i < r.lines.size(); ++i) {
            const QString &l = r.lines.at(i);
            int open = -1;
            for (int c = 0; c < l.size(); ++c) {
                if (l.at(c) == QLatin1Char('[')) {
                    QVERIFY2(open < 0, qPrintable(l));
                    open = c;
                } else if (l.at(c) == QLatin1Char(']')) {
                    QVERIFY2(open >= 0, qPrintable(l));
                    open = -1;
                }
            }
            QVERIFY2(open < 0, qPrintable(l));
        }
        const QString band = r.lines.at(bandLine);
        QVERIFY(band.startsWith(QLatin1Char('{')));
        QVERIFY(band.indexOf(QLatin1Char('{')) < band.indexOf(QLatin1Char('}')));
        QVERIFY(!r.params.isEmpty());
        // the two lines above the band are the page header: captions, then dashes
        QVERIFY(r.lines.at(bandLine - 1).contains(QLatin1String("-- --")));
        // no field name begins another one, so that a condition finds its own expression
        for (const ReportFile::Param &a : r.params) {
            for (const ReportFile::Param &b : r.params)
                QVERIFY2(&a == &b || !b.field.startsWith(a.field), qPrintable(a.field + QLatin1Char(' ') + b.field));
        }
        // conditions go after the one WHERE of the statement
        QCOMPARE(countWhere(r.sql), 1);
        QVERIFY(!r.sql.contains(QLatin1Char('\r')));
    }

    void statementRunsOnAnEmptyDatabase_data() { reportRows(); }
    void statementRunsOnAnEmptyDatabase()
    {
        QFETCH(QString, name);
        const Result r = runReport(fx(), name);
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(r.rows.isEmpty());
    }

    // Every band field is a column of the result (the engine never meets an unknown name), the
    // demo club fills every report, and a condition on each field, typed by its ":N"/":D"
    // mark, runs where the query dialog inserts it.
    void demoClubFillsTheReport_data() { reportRows(); }
    void demoClubFillsTheReport()
    {
        QFETCH(QString, name);
        QVERIFY(m_demo);
        TMorvaniDB &db = m_demo->db();
        const ReportFile file = shipped(m_demo->context, name);
        const Result r = run(db, file.sql);
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY2(!r.rows.isEmpty(), qPrintable(name));
        const ReportConditions conditions(db.dialect(), file);
        for (const ReportFile::Param &f : file.params) {
            QVERIFY2(r.columns.contains(f.field), qPrintable(f.field));
            const QString value = f.isDate() ? QStringLiteral("01.01.2000") : f.isNumber() ? QStringLiteral("0")
                                                                                             : QStringLiteral("A");
            QString where, summary, sql, error;
            QVERIFY2(conditions.build({{f.field, value, QString()}}, &where, &summary, &error), qPrintable(error));
            QVERIFY2(conditions.statement(where, QString(), QString(), QString(), &sql, &error), qPrintable(error));
            const Result c = run(db, sql);
            QVERIFY2(c.ok, qPrintable(f.field + QStringLiteral(": ") + c.error));
        }
    }

    // Every report printed by the engine over the demo club, as the query dialog hands it on:
    // every placeholder finds its field, the rows are listed and counted.
    void demoClubReportThroughTheEngine_data() { reportRows(); }
    void demoClubReportThroughTheEngine()
    {
        QFETCH(QString, name);
        QVERIFY(m_demo);
        ShippedFiles::deploy(m_demo->context);
        const ReportFile file = ReportFile::load(m_demo->context, name);
        QVERIFY(file.writeCopies(m_demo->context));
        TDDSet rows(nullptr, QStringLiteral("q"));
        QString error;
        QCOMPARE(ReportQuery::run(m_demo->db(), rows, file.sql, 60, &error), ReportQuery::Outcome::Done);
        QVERIFY(rows.recordCount() > 0);
        m_demo->ui.clear();
        TextReportInput input;
        input.templateName = file.templateName();
        input.band = &rows;
        input.title = file.title;
        const TextReport::Rendered out = TextReport(m_demo->sdm()).render(input);
        QVERIFY2(m_demo->ui.texts().isEmpty(), qPrintable(m_demo->ui.texts().join(QLatin1Char('|'))));
        QVERIFY(out.ok);
        const QString text = out.lines.join(QLatin1Char('\n'));
        QVERIFY2(!text.contains(QLatin1String("UNDEFINED")), qPrintable(text.left(2000)));
        QVERIFY(!text.contains(QLatin1Char('{')) && !text.contains(QLatin1Char('[')));
        QVERIFY2(text.contains(QStringLiteral(" Listelenen") + QString::asprintf("%5d", rows.recordCount())),
                 qPrintable(text.right(400)));
        QCOMPARE(out.pageHeader.size(), 2);
    }

    // The demo club's special bookings reach only the agenda reports' "Ops" variants.
    void demoSpecialBookingsInTheOpsVariants_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("withSpecial");
        QTest::newRow("income") << QStringLiteral("WSPAGRAP.RPR") << QStringLiteral("WSPAGRAPOps.RPR");
        QTest::newRow("premiums") << QStringLiteral("SPAGvP.rpr") << QStringLiteral("SPAGvPOPS.rpr");
    }
    void demoSpecialBookingsInTheOpsVariants()
    {
        QFETCH(QString, plain);
        QFETCH(QString, withSpecial);
        QVERIFY(m_demo);
        auto total = [this](const QString &name) {
            const Result r = runReport(*m_demo, name);
            qint64 sum = 0;
            for (int i = 0; i < r.rows.size(); ++i)
                sum += cell(r, i, QStringLiteral("ADET")).toLongLong();
            return sum;
        };
        const qint64 special = m_demo->scalar(QStringLiteral("SELECT COUNT(*) FROM AJANDA WHERE OPS=1")).toLongLong();
        QVERIFY(special > 0);
        QCOMPARE(total(withSpecial) - total(plain), special);
    }

    // Weeks are seven-day runs from the first of January, leap days counted.
    void weeksOfTheYear_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("week");
        QTest::newRow("first day") << QDate(2024, 1, 1) << 1;
        QTest::newRow("seventh day") << QDate(2024, 1, 7) << 1;
        QTest::newRow("eighth day") << QDate(2024, 1, 8) << 2;
        QTest::newRow("leap year, first of March") << QDate(2024, 3, 1) << 9;
        QTest::newRow("plain year, first of March") << QDate(2023, 3, 1) << 9;
        QTest::newRow("plain year, 4 March") << QDate(2023, 3, 4) << 9;
        QTest::newRow("leap year, 4 March") << QDate(2024, 3, 4) << 10;
        QTest::newRow("leap year's last day") << QDate(2024, 12, 31) << 53;
        QTest::newRow("plain year's last day") << QDate(2023, 12, 31) << 53;
        QTest::newRow("plain year, 30 December") << QDate(2023, 12, 30) << 52;
    }
    void weeksOfTheYear()
    {
        QFETCH(QDate, day);
        QFETCH(int, week);
        const SqlDialect &d = fx().db().dialect();
        fx().exec(QStringLiteral("INSERT INTO UYEGELIS (UYEID,TARIH,SAAT,TIP) VALUES (1,") + d.dateLiteral(day)
                  + QLatin1Char(',') + d.timeLiteral(QTime(10, 0)) + QStringLiteral(",'CIKTI')"));
        const Result r = runReport(fx(), QStringLiteral("GI102.rpr"));
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.rows.size(), 1);
        QCOMPARE(cell(r, 0, QStringLiteral("YIL")).toString(), QString::number(day.year()));
        QCOMPARE(cell(r, 0, QStringLiteral("HAFTA")).toInt(), week);
        QCOMPARE(cell(r, 0, QStringLiteral("GIRISSAYI")).toInt(), 1);
    }

    // The yearly comparison counts this year, the one before and the one before that.
    void yearlyComparisonCountsEachYear()
    {
        const SqlDialect &d = fx().db().dialect();
        const int year = fx().context.today().year();
        const QList<QDate> days = {QDate(year, 1, 2), QDate(year, 1, 3), QDate(year - 1, 1, 4), QDate(year - 2, 1, 5),
                                   QDate(year - 3, 1, 6), QDate(year, 2, 1)};
        for (const QDate &day : days)
            fx().exec(QStringLiteral("INSERT INTO UYEGELIS (UYEID,TARIH,TIP) VALUES (1,") + d.dateLiteral(day)
                      + QStringLiteral(",'CIKTI')"));
        const Result r = runReport(fx(), QStringLiteral("GI104.rpr"));
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.rows.size(), 2); // weeks 1 and 5
        QCOMPARE(cell(r, 0, QStringLiteral("HAFTA")).toInt(), 1);
        QCOMPARE(cell(r, 0, QStringLiteral("BUYIL")).toInt(), 2);
        QCOMPARE(cell(r, 0, QStringLiteral("GECENYIL")).toInt(), 1);
        QCOMPARE(cell(r, 0, QStringLiteral("ONCEKIYIL")).toInt(), 1); // three years back is left out
        QCOMPARE(cell(r, 1, QStringLiteral("HAFTA")).toInt(), 5);
        QCOMPARE(cell(r, 1, QStringLiteral("BUYIL")).toInt(), 1);
    }

    // The agenda's income report leaves out cancelled and blocked rows; only its "Ops" variant
    // takes the optional (OPS 1) bookings in.
    void agendaIncomeAndOptionalBookings_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("premium");
        QTest::newRow("income") << QStringLiteral("WSPAGRAP.RPR") << 1 << 100.0 << 0.0;
        QTest::newRow("income with optional ones") << QStringLiteral("WSPAGRAPOps.RPR") << 2 << 350.0 << 0.0;
        QTest::newRow("premiums") << QStringLiteral("SPAGvP.rpr") << 1 << 100.0 << 10.0;
        QTest::newRow("premiums with optional ones") << QStringLiteral("SPAGvPOPS.rpr") << 2 << 350.0 << 35.0;
    }
    void agendaIncomeAndOptionalBookings()
    {
        QFETCH(QString, name);
        QFETCH(int, count);
        QFETCH(double, price);
        QFETCH(double, premium);
        const SqlDialect &d = fx().db().dialect();
        fx().exec(QStringLiteral("INSERT INTO KRHIZMET (HIZMETID,HIZMETADI) VALUES (1,'Masaj')"));
        fx().exec(QStringLiteral("INSERT INTO KRGOREVLI (GOREVLIID,GOREVLIADI) VALUES (1,'Ayşe')"));
        const QString start = d.dateTimeLiteral(QDateTime(QDate(2026, 3, 4), QTime(10, 0)));
        // price, state, optional flag
        const QList<std::tuple<int, int, int>> rows
            = {{100, 0, 0}, {250, 0, 1}, {400, 9, 0}, {800, 2, 0}, {1600, 9, 1}};
        for (const auto &[ucret, durum, ops] : rows)
            fx().exec(QStringLiteral("INSERT INTO AJANDA (START,FINISH,HIZMETID,GOREVLIID,UCRET,ODEME,PRIM,DURUM,OPS) "
                                     "VALUES (")
                      + start + QLatin1Char(',') + start + QStringLiteral(",1,1,") + QString::number(ucret)
                      + QStringLiteral(",0,") + QString::number(ucret / 10) + QLatin1Char(',')
                      + QString::number(durum) + QLatin1Char(',') + QString::number(ops) + QLatin1Char(')'));
        const Result r = runReport(fx(), name);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.rows.size(), 1);
        QCOMPARE(cell(r, 0, QStringLiteral("ADET")).toInt(), count);
        QCOMPARE(cell(r, 0, QStringLiteral("UCRET")).toDouble(), price);
        if (r.columns.contains(QStringLiteral("PRIM")))
            QCOMPARE(cell(r, 0, QStringLiteral("PRIM")).toDouble(), premium);
        else
            QVERIFY(cell(r, 0, QStringLiteral("GUN")).toString().startsWith(QLatin1String("2026-03-04")));
    }

    // Debtors: what a member bought less what he paid, empty amounts counting 0; members even
    // or in credit stay out.
    void debtorsOnly()
    {
        fx().exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO) VALUES (1,'Ali','Borçlu','K1'),"
                                 "(2,'Veli','Ödemiş','K2'),(3,'Can','Alacaklı','K3')"));
        fx().exec(QStringLiteral("INSERT INTO UYEISLEM (UYEID,GELIR,TAHSILAT) VALUES (1,500,NULL),(1,NULL,200),"
                                 "(2,300,0),(2,0,300),(3,0,100)"));
        const Result r = runReport(fx(), QStringLiteral("F104.rpr"));
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.rows.size(), 1);
        QCOMPARE(cell(r, 0, QStringLiteral("KARTNO")).toString(), QStringLiteral("K1"));
        QCOMPARE(cell(r, 0, QStringLiteral("ADISOYADI")).toString(), QStringLiteral("Ali Borçlu"));
        QCOMPARE(cell(r, 0, QStringLiteral("BORC")).toDouble(), 300.0);
    }

    // The visit report shows times as "HH:MM"; an open visit has no exit time, and a hotel
    // guest's visit counts as a guest in the daily figures.
    void visitTimesAndGuests()
    {
        const SqlDialect &d = fx().db().dialect();
        const QString day = d.dateLiteral(QDate(2026, 3, 4));
        fx().exec(QStringLiteral("INSERT INTO UYEGELIS (UYEID,TARIH,SAAT,CIKISSAAT,TIP,ADISOYADI) VALUES (1,") + day
                  + QLatin1Char(',') + d.timeLiteral(QTime(9, 5)) + QLatin1Char(',') + d.timeLiteral(QTime(10, 40))
                  + QStringLiteral(",'CIKTI','Ali Veli')"));
        fx().exec(QStringLiteral("INSERT INTO UYEGELIS (UYEID,TARIH,SAAT,TIP,ADISOYADI) VALUES (2,") + day
                  + QLatin1Char(',') + d.timeLiteral(QTime(11, 15)) + QStringLiteral(",'GELDI','Ayşe Kaya')"));
        fx().exec(QStringLiteral("INSERT INTO UYEGELIS (MID,KNO,ODANO,TARIH,SAAT,TIP,ADISOYADI) VALUES (7,5101,'101',")
                  + day + QLatin1Char(',') + d.timeLiteral(QTime(12, 0)) + QStringLiteral(",'GELDI','Otel Misafiri')"));
        const Result visits = runReport(fx(), QStringLiteral("F410.rpr"));
        QVERIFY2(visits.ok, qPrintable(visits.error));
        QCOMPARE(visits.rows.size(), 3);
        QCOMPARE(cell(visits, 0, QStringLiteral("GIRISSAAT")).toString(), QStringLiteral("09:05"));
        QCOMPARE(cell(visits, 0, QStringLiteral("CIKISSAAT")).toString(), QStringLiteral("10:40"));
        QVERIFY(cell(visits, 1, QStringLiteral("CIKISSAAT")).toString().isEmpty());
        QCOMPARE(cell(visits, 2, QStringLiteral("ODANO")).toString(), QStringLiteral("101"));
        const Result daily = runReport(fx(), QStringLiteral("GI101.rpr"));
        QVERIFY2(daily.ok, qPrintable(daily.error));
        QCOMPARE(daily.rows.size(), 1);
        QCOMPARE(cell(daily, 0, QStringLiteral("GIRISSAYI")).toInt(), 3);
        QCOMPARE(cell(daily, 0, QStringLiteral("MISAFIRSAYI")).toInt(), 1);
    }
};

QTEST_MAIN(TestShippedReports)
#include "tst_shippedreports.moc"
