#include "TestFixture.h"

#include "app/DemoClub.h"
#include "core/MorvaniDB.h"
#include "core/SqlDialect.h"
#include "session/ShippedFiles.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The text reports the program carries: their files read the way the query dialog and the
// template engine read them, their statements run on an empty and on a demo club database, a
// condition on each of their fields put where the dialog puts it, and the figures of the
// reports whose arithmetic is ours (weeks of the year, the agenda's optional bookings, debts).
namespace {

struct BandField
{
    QString name;   // as the engine resolves it
    QChar type;     // 'N', 'D' or none
};

struct ReportFile
{
    QStringList lines;
    QString sql;
    int bandLine = -1;
    QList<BandField> fields;
};

QByteArray resourceOf(const QString &name)
{
    QFile f(QStringLiteral(":/reports/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The name a placeholder's text gives: first-position flags (a digit after "~" and "|"), then a
// ":" and the character after it (the parameter type), blanks removed.
BandField fieldOf(QString inner)
{
    static const QString flags = QStringLiteral("^_+>~|$€:%");
    BandField f;
    if (!inner.isEmpty() && flags.contains(inner.at(0))) {
        const QChar flag = inner.at(0);
        inner.remove(0, 1);
        if ((flag == QLatin1Char('~') || flag == QLatin1Char('|')) && !inner.isEmpty() && inner.at(0).isDigit())
            inner.remove(0, 1);
    }
    const int colon = inner.indexOf(QLatin1Char(':'));
    if (colon >= 0 && colon + 1 < inner.size()) {
        f.type = inner.at(colon + 1).toUpper();
        inner.remove(colon, 2);
    }
    inner.remove(QLatin1Char(' '));
    f.name = inner.toUpper();
    return f;
}

ReportFile parse(const QByteArray &bytes)
{
    ReportFile r;
    r.lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    if (!r.lines.isEmpty() && r.lines.last().isEmpty())
        r.lines.removeLast();
    r.sql = r.lines.value(0);
    for (int i = 0; i < r.lines.size(); ++i) {
        const QString &l = r.lines.at(i);
        if (l.contains(QLatin1Char('{')) && l.contains(QLatin1Char('}'))) {
            if (r.bandLine >= 0)
                return {}; // two band lines: the engine would take both
            r.bandLine = i;
        }
    }
    if (r.bandLine < 0)
        return r;
    static const QRegularExpression placeholder(QStringLiteral("\\[([^\\]]*)\\]"));
    const QString band = r.lines.at(r.bandLine);
    for (auto m = placeholder.globalMatch(band); m.hasNext();)
        r.fields << fieldOf(m.next().captured(1));
    return r;
}

// The title the query dialog shows: the first line that reads as a list or report title.
int titleLine(const QStringList &lines)
{
    for (int i = 0; i < lines.size(); ++i) {
        QString u = lines.at(i).toUpper();
        for (const char *v : {"LİSTESİ", "R A P O R U", "RAPORU", "L İ S T E S İ", "L I S T", "LIST", "R E P O R T"})
            u.replace(QString::fromUtf8(v), QStringLiteral("REPORT"));
        if (u.contains(QLatin1String("REPORT")))
            return i;
    }
    return -1;
}

QString withToday(const QString &sql, const SqlDialect &d, const QDate &today)
{
    QString s = sql;
    return s.replace(QLatin1String("BUGUN"), d.dateLiteral(today));
}

// The expression a statement selects under a name ("expr AS NAME"), else the name itself: a
// condition on the field must name what the WHERE part can see.
QString conditionTarget(const QString &sql, const QString &name)
{
    const QRegularExpression as(QStringLiteral("\\bAS\\s+") + QRegularExpression::escape(name) + QStringLiteral("\\b"),
                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = as.match(sql);
    if (!m.hasMatch())
        return name;
    int depth = 0;
    int start = m.capturedStart();
    for (int i = m.capturedStart() - 1; i >= 0; --i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char(')'))
            ++depth;
        else if (c == QLatin1Char('(')) {
            if (depth == 0)
                break;
            --depth;
        } else if (depth == 0 && c == QLatin1Char(',')) {
            break;
        } else if (depth == 0 && sql.mid(i, 7).compare(QLatin1String("SELECT "), Qt::CaseInsensitive) == 0) {
            start = i + 7;
            break;
        }
        start = i;
    }
    return sql.mid(start, m.capturedStart() - start).trimmed();
}

int countWhere(const QString &sql)
{
    return int(sql.toUpper().count(QLatin1String("WHERE ")));
}

QString withCondition(const QString &sql, const QString &condition)
{
    const int at = sql.toUpper().indexOf(QLatin1String("WHERE "));
    return sql.left(at + 6) + condition + QStringLiteral(" AND ") + sql.mid(at + 6);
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
        const ReportFile r = parse(resourceOf(name));
        return run(f.db(), withToday(r.sql, f.db().dialect(), f.context.today()));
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
        const ReportFile r = parse(bytes);
        QVERIFY2(r.bandLine > 2, "one band line, below the SQL and output type lines");
        QVERIFY(r.sql.startsWith(QLatin1String("SELECT ")));
        bool number = false;
        QString(r.lines.value(1)).remove(QLatin1Char(' ')).toInt(&number);
        QVERIFY2(number, "the second line is the output type");
        // the title is found below the SQL line, above the column header
        const int title = titleLine(r.lines);
        QVERIFY2(title > 1 && title < r.bandLine - 2, qPrintable(QString::number(title)));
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
        const QString band = r.lines.at(r.bandLine);
        QVERIFY(band.startsWith(QLatin1Char('{')));
        QVERIFY(band.indexOf(QLatin1Char('{')) < band.indexOf(QLatin1Char('}')));
        QVERIFY(!r.fields.isEmpty());
        // the two lines above the band are the page header: captions, then dashes
        QVERIFY(r.lines.at(r.bandLine - 1).contains(QLatin1String("-- --")));
        // no field name begins another one, so that a condition finds its own expression
        for (const BandField &a : r.fields) {
            for (const BandField &b : r.fields)
                QVERIFY2(&a == &b || !b.name.startsWith(a.name), qPrintable(a.name + QLatin1Char(' ') + b.name));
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
        const SqlDialect &d = db.dialect();
        const ReportFile file = parse(resourceOf(name));
        const QString sql = withToday(file.sql, d, m_demo->context.today());
        const Result r = run(db, sql);
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY2(!r.rows.isEmpty(), qPrintable(name));
        for (const BandField &f : file.fields) {
            QVERIFY2(r.columns.contains(f.name), qPrintable(f.name));
            QString value = QStringLiteral("'A'");
            if (f.type == QLatin1Char('D'))
                value = d.dateLiteral(QDate(2000, 1, 1));
            else if (f.type == QLatin1Char('N'))
                value = QStringLiteral("0");
            const QString condition = conditionTarget(sql, f.name) + QStringLiteral(" >= ") + value;
            const Result c = run(db, withCondition(sql, condition));
            QVERIFY2(c.ok, qPrintable(f.name + QStringLiteral(": ") + c.error));
        }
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
