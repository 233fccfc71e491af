/*
 * Checks the income analysis by writing fixed member cards and transaction rows, then comparing
 * what IncomeAnalysis returns with counts and sums the test works out itself from the same rows.
 * `fill` writes the data, while `selected` and `groupOf` repeat the period, real-only, kind and
 * grouping rules that the expected numbers rest on. `statements` runs every combination and checks
 * the detail, group-total and month-total data sets. The last two tests cover one surname's months
 * and the report window opened from the main window, with ReportRecorder capturing what the report
 * is handed.
 */
#include "ReportRecorder.h"
#include "TestFixture.h"

#include "core/DDSet.h"
#include "core/SqlDialect.h"
#include "forms/ui/FormRegistry.h"
#include "members/ui/TFMain.h"
#include "reports/IncomeAnalysis.h"
#include "reports/ui/TFRapor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>
#include <tuple>

// The income analysis on both engines: its condition, its three statements against sums the
// test works out from the rows it wrote, the report's name, and the window ("Gelirler").
// The fixture's clock stands at 2026-12-15 10:30:00.
namespace {

using Grouping = IncomeAnalysis::Grouping;
using Kind = IncomeAnalysis::Kind;

// One transaction as `fill` writes it to UYEISLEM: `gelir` goes to GELIR, `tahsilat` to TAHSILAT,
// `yetkili` to YETKILI, and `gercek` becomes GERCEK as 1 or 0.
struct Row
{
    int member; // 9: a member deleted since
    QString day; // "yyyy-MM-dd HH:mm:ss"
    QString islem;
    double gelir;
    double tahsilat;
    QString yetkili;
    bool gercek;
};

// Members 1 and 3 share the surname; member 9 has no card any more.
const QMap<int, QString> Surnames
    = {{1, QStringLiteral("Yılmaz")}, {2, QStringLiteral("Kaya")}, {3, QStringLiteral("Yılmaz")}};

// The rows sit at the edges of First..Last, include rows whose GERCEK is 0, and include member 9,
// whose surname lookup comes back empty. For example, Kind::Collection without the real box
// selects NAKIT 120, KK 450.25 and NAKIT 45.5, so three rows.
const QVector<Row> Rows = {
    {1, "2026-11-19 00:00:00", "MASAJ", 100, 0, "U1", true}, // the day before the period
    {1, "2026-11-20 00:00:00", "MASAJ", 120, 0, "U1", true},
    {1, "2026-11-20 00:00:00", "NAKIT", 0, 120, "U1", true},
    {2, "2026-11-30 00:00:00", "SAUNA", 45.5, 0, "U2", true},
    {2, "2026-11-30 00:00:00", "SAUNA", 30, 0, "U2", false}, // not taken place
    {3, "2026-12-01 00:00:00", "UYELIK", 900, 0, "U2", true},
    {3, "2026-12-01 00:00:00", "KK", 0, 450.25, "U1", true},
    {9, "2026-12-05 00:00:00", "MASAJ", 80, 0, "U3", true},
    {2, "2026-12-10 00:00:00", "NAKIT", 0, 45.5, "U2", true}, // the last day
    {1, "2026-12-10 23:00:00", "HAMAM", 60, 0, "U1", false}, // late on the last day
    {2, "2026-12-11 00:00:00", "MASAJ", 75, 0, "U1", true}, // the day after
};

// The period used by `statements`, `monthsOfOneGroup` and the window test; rows one day outside it
// test both ends.
const QDate First(2026, 11, 20);
const QDate Last(2026, 12, 10);

// Compares only the date part of TARIH, so "2026-12-10 23:00:00" gives 2026-12-10, which equals
// Last, and is kept. Kind::All lets every row in the period through.
bool selected(const Row &r, const IncomeAnalysis::Request &q)
{
    const QDate day = QDate::fromString(r.day.left(10), Qt::ISODate);
    if (day < q.first || day > q.last)
        return false;
    if (q.realOnly && !r.gercek)
        return false;
    if (q.kind == Kind::Income && r.gelir == 0)
        return false;
    if (q.kind == Kind::Collection && r.tahsilat == 0)
        return false;
    return true;
}

// The group key the test expects for a row. For Member it is the surname, so members 1 and 3 fall
// into one "Yılmaz" group, and member 9 gets the empty QString that QMap::value returns for a
// missing key.
QString groupOf(const Row &r, Grouping g)
{
    switch (g) {
    case Grouping::Date:
        return r.day.left(10);
    case Grouping::Transaction:
        return r.islem;
    case Grouping::Member:
        return Surnames.value(r.member);
    case Grouping::User:
        // User leaves the switch here and returns `yetkili` below.
        break;
    }
    return r.yetkili;
}

// A group value as read back: dates as their day (text on SQLite, a timestamp on PostgreSQL).
QString keyOf(const QVariant &v, Grouping g)
{
    // A null group value is kept as an empty string, so it can match member 9's empty surname key.
    if (g == Grouping::Date)
        return v.isNull() ? QString() : SqlDialect::parseDateTime(v).date().toString(Qt::ISODate);
    return v.toString();
}

// Running totals for one group or one (month, group) pair; all start at zero.
struct Sum
{
    int count = 0;
    double gelir = 0;
    double tahsilat = 0;
};

// Reads the named column of one row by looking up the field's index first.
QVariant field(const TDDSet &ds, int row, const QString &name)
{
    return ds.rowValue(row, ds.fieldByName(name)->index());
}

// Writes cards for members 1 to 3 only, then every Row, so member 9's transaction has no card to
// join.
void fill(TestFixture &fx)
{
    // ADI is "Üye" plus the id and KARTNO is "C" plus the id; every text goes through
    // SqlDialect::quote.
    for (auto it = Surnames.cbegin(); it != Surnames.cend(); ++it)
        fx.exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO) VALUES (%1,%2,%3,%4)")
                    .arg(it.key())
                    .arg(SqlDialect::quote(QStringLiteral("Üye") + QString::number(it.key())),
                         SqlDialect::quote(it.value()),
                         SqlDialect::quote(QStringLiteral("C") + QString::number(it.key()))));
    // EVRAKNO counts up from "1" in Rows order, because the pre-increment runs before the first
    // insert.
    int document = 0;
    // ACIKLAMA is always empty and ISLEMTIPI always 0. Amounts such as 45.5 and 450.25 go through
    // numberLiteral so each dialect gets a proper number.
    for (const Row &r : Rows)
        fx.exec(QStringLiteral(
                    "INSERT INTO UYEISLEM (UYEID,TARIH,EVRAKNO,ACIKLAMA,ISLEM,GELIR,"
                    "TAHSILAT,YETKILI,GERCEK,ISLEMTIPI) VALUES (%1,%2,%3,'',%4,%5,%6,%7,%8,0)")
                    .arg(r.member)
                    .arg(SqlDialect::quote(r.day), SqlDialect::quote(QString::number(++document)),
                         SqlDialect::quote(r.islem), SqlDialect::numberLiteral(r.gelir),
                         SqlDialect::numberLiteral(r.tahsilat), SqlDialect::quote(r.yetkili))
                    .arg(r.gercek ? 1 : 0));
}

} // namespace

// Registering the enums lets QTest data columns and QFETCH carry them.
Q_DECLARE_METATYPE(IncomeAnalysis::Grouping)
Q_DECLARE_METATYPE(IncomeAnalysis::Kind)

class tst_IncomeAnalysis : public QObject
{
    Q_OBJECT

private slots:
    void init() { ROVIDUD_REQUIRE_ENGINE(); }
    // Drops the "Rapor" entry from FormRegistry after each test function, so the window opened in
    // one test does not carry into the next.
    void cleanup() { FormRegistry::remove(QStringLiteral("Rapor")); }

    // The text each real/kind pair must add after the date range; GERCEK always comes before the
    // GELIR or TAHSILAT test.
    void condition_data()
    {
        QTest::addColumn<bool>("realOnly");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("tail");
        QTest::newRow("all") << false << Kind::All << QString();
        QTest::newRow("income") << false << Kind::Income << QStringLiteral(" AND GELIR<>0");
        QTest::newRow("collection")
            << false << Kind::Collection << QStringLiteral(" AND TAHSILAT<>0");
        QTest::newRow("real, all") << true << Kind::All << QStringLiteral(" AND GERCEK<>0");
        QTest::newRow("real income")
            << true << Kind::Income << QStringLiteral(" AND GERCEK<>0 AND GELIR<>0");
        QTest::newRow("real collection")
            << true << Kind::Collection << QStringLiteral(" AND GERCEK<>0 AND TAHSILAT<>0");
    }
    void condition()
    {
        QFETCH(bool, realOnly);
        QFETCH(Kind, kind);
        QFETCH(QString, tail);
        IncomeAnalysis::Request r;
        r.first = QDate(2026, 12, 1);
        // The upper bound is exclusive at the day after Last, so 2026-12-31 becomes '2027-01-01
        // 00:00:00' and times late on the last day still count.
        r.last = QDate(2026, 12, 31); // the day after is in the next year
        r.realOnly = realOnly;
        r.kind = kind;
        // Both dialects must give exactly the same condition text.
        for (const SqlDialect *d : {&SqlDialect::sqlite(), &SqlDialect::postgres()})
            QCOMPARE(IncomeAnalysis::condition(*d, r),
                     QStringLiteral("TARIH>='2026-12-01 00:00:00' AND TARIH<'2027-01-01 00:00:00'")
                         + tail);
    }

    // The report file name is the group column without any table prefix, followed by
    // "UYEGELIR1.FR3"; the member row checks that "UYEKART." is dropped.
    void reportName_data()
    {
        QTest::addColumn<Grouping>("grouping");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("name");
        QTest::newRow("dates") << Grouping::Date << "TARIH"
                               << "TARIHUYEGELIR1.FR3";
        QTest::newRow("transactions") << Grouping::Transaction << "ISLEM"
                                      << "ISLEMUYEGELIR1.FR3";
        // grouped by the member table's column, named without the table
        QTest::newRow("members") << Grouping::Member << "UYEKART.SOYADI"
                                 << "SOYADIUYEGELIR1.FR3";
        QTest::newRow("users") << Grouping::User << "YETKILI"
                               << "YETKILIUYEGELIR1.FR3";
    }
    void reportName()
    {
        QFETCH(Grouping, grouping);
        QFETCH(QString, column);
        QFETCH(QString, name);
        QCOMPARE(IncomeAnalysis::groupColumn(grouping), column);
        QCOMPARE(IncomeAnalysis::reportName(grouping), name);
    }

    // Every grouping, kind and real box: the rows, the group totals and the month totals are
    // the ones worked out here from the rows written.
    void statements_data()
    {
        QTest::addColumn<Grouping>("grouping");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("realOnly");
        // 4 groupings × 3 kinds × 2 box states give 24 rows, named like "member, income, real".
        const std::pair<Grouping, const char *> groupings[]
            = {{Grouping::Date, "date"},
               {Grouping::Transaction, "transaction"},
               {Grouping::Member, "member"},
               {Grouping::User, "user"}};
        const std::pair<Kind, const char *> kinds[]
            = {{Kind::All, "all"}, {Kind::Income, "income"}, {Kind::Collection, "collection"}};
        for (const auto &g : groupings)
            for (const auto &k : kinds)
                for (bool real : {false, true})
                    QTest::addRow("%s, %s%s", g.second, k.second, real ? ", real" : "")
                        << g.first << k.first << real;
    }
    void statements()
    {
        QFETCH(Grouping, grouping);
        QFETCH(Kind, kind);
        QFETCH(bool, realOnly);
        TestFixture fx;
        fill(fx);
        IncomeAnalysis::Request q;
        q.first = First;
        q.last = Last;
        q.kind = kind;
        q.realOnly = realOnly;
        q.grouping = grouping;

        // `months` is keyed by ("yyyy-MM", group), so one group that has rows in November and
        // December gets two entries.
        QMap<QString, Sum> groups;
        QMap<std::pair<QString, QString>, Sum> months;
        int count = 0;
        for (const Row &r : Rows) {
            if (!selected(r, q))
                continue;
            ++count;
            const QString g = groupOf(r, grouping);
            const QDate day = QDate::fromString(r.day.left(10), Qt::ISODate);
            const auto month = std::make_pair(day.toString(QStringLiteral("yyyy-MM")), g);
            // Each selected row adds to both its group and its month; QMap::operator[] creates a
            // zeroed Sum on first use.
            for (Sum *s : {&groups[g], &months[month]}) {
                ++s->count;
                s->gelir += r.gelir;
                s->tahsilat += r.tahsilat;
            }
        }
        // Every combination selects at least one row; for "collection, real" these are NAKIT 120,
        // KK 450.25 and NAKIT 45.5. That keeps the comparisons below from passing on empty sets.
        QVERIFY(count > 0);

        TDDSet detail, totals, monthly;
        // `open` fills all three data sets from one request. `groupField` names the column they
        // carry the group in, and that can differ from `groupColumn`, as in "UYEKART.SOYADI".
        IncomeAnalysis(fx.sdm()).open(q, detail, totals, monthly);
        const QString column = IncomeAnalysis::groupField(grouping);

        // the rows, each group's rows together
        QCOMPARE(detail.recordCount(), count);
        // Rows of one group must be adjacent: if a group value comes back after another group, it
        // is caught as appearing twice.
        QStringList seen;
        QMap<QString, int> perGroup;
        for (int i = 0; i < detail.recordCount(); ++i) {
            const QString g = keyOf(field(detail, i, column), grouping);
            if (seen.isEmpty() || seen.last() != g) {
                QVERIFY2(!seen.contains(g), qPrintable(g + QStringLiteral(" comes twice")));
                seen << g;
            }
            ++perGroup[g];
        }
        // The detail set must carry the member card's columns as well as the transaction's.
        for (const char *name : {"ADI", "SOYADI", "KARTNO", "TARIH", "EVRAKNO", "ACIKLAMA", "ISLEM",
                                 "GELIR", "TAHSILAT", "YETKILI", "UYEID"})
            QVERIFY2(detail.fieldByName(QLatin1String(name)), name);

        // One totals row per expected group. ADET is checked exactly, and GELIR and TAHSILAT
        // within 0.005 to allow for floating-point sums.
        QCOMPARE(totals.recordCount(), groups.size());
        for (int i = 0; i < totals.recordCount(); ++i) {
            const QString g = keyOf(field(totals, i, column), grouping);
            QVERIFY2(groups.contains(g), qPrintable(g));
            const Sum &s = groups[g];
            QCOMPARE(field(totals, i, QStringLiteral("ADET")).toInt(), s.count);
            // The detail rows counted per group must agree with the group totals too.
            QCOMPARE(perGroup.value(g), s.count);
            QVERIFY(qAbs(field(totals, i, QStringLiteral("GELIR")).toDouble() - s.gelir) < 0.005);
            QVERIFY(qAbs(field(totals, i, QStringLiteral("TAHSILAT")).toDouble() - s.tahsilat)
                    < 0.005);
        }

        QCOMPARE(monthly.recordCount(), months.size());
        for (int i = 0; i < monthly.recordCount(); ++i) {
            // AY is compared as text against the "yyyy-MM" key built from the row's day.
            const auto key = std::make_pair(field(monthly, i, QStringLiteral("AY")).toString(),
                                            keyOf(field(monthly, i, column), grouping));
            QVERIFY2(months.contains(key), qPrintable(key.first + QLatin1Char(' ') + key.second));
            const Sum &s = months[key];
            QCOMPARE(field(monthly, i, QStringLiteral("ADET")).toInt(), s.count);
            QVERIFY(qAbs(field(monthly, i, QStringLiteral("GELIR")).toDouble() - s.gelir) < 0.005);
            QVERIFY(qAbs(field(monthly, i, QStringLiteral("TAHSILAT")).toDouble() - s.tahsilat)
                    < 0.005);
        }
    }

    // The month totals keep November and December apart, also for one member's surname.
    void monthsOfOneGroup()
    {
        TestFixture fx;
        fill(fx);
        IncomeAnalysis::Request q;
        q.first = First;
        q.last = Last;
        q.grouping = Grouping::Member;
        TDDSet detail, totals, monthly;
        IncomeAnalysis(fx.sdm()).open(q, detail, totals, monthly);
        QStringList got;
        // Only "Yılmaz" rows are kept, so members 1 and 3 are added together. In December that
        // gives 900 + 60 = 960 income.
        for (int i = 0; i < monthly.recordCount(); ++i) {
            if (field(monthly, i, QStringLiteral("SOYADI")).toString() != QStringLiteral("Yılmaz"))
                continue;
            // QString::arg(double) uses its default format, so the amounts print as "120" and
            // "450.25", not with fixed decimals.
            got << QStringLiteral("%1 %2 %3")
                       .arg(field(monthly, i, QStringLiteral("AY")).toString())
                       .arg(field(monthly, i, QStringLiteral("GELIR")).toDouble())
                       .arg(field(monthly, i, QStringLiteral("TAHSILAT")).toDouble());
        }
        // 20.11: 120 and 120 paid; 1.12: 900 and 450.25 paid; 10.12 23:00: 60
        QCOMPARE(got, QStringList({"2026-11 120 120", "2026-12 960 450.25"}));
    }

    // "Gelirler" opens the window; a button hands the three data sets to the report.
    void windowFromMainWindow()
    {
        TestFixture fx;
        fill(fx);
        ReportRecorder rec;
        // Stores the member report's design with three data slots and the fields recorded for
        // each. A recorded row then reads as the slot name and those fields joined by "|", for
        // example "frDB2|Kaya|1".
        ReportRecorder::writeDesign(
            fx.sdm(), QStringLiteral("SOYADIUYEGELIR1.FR3"),
            {{QStringLiteral("frDB"), {QStringLiteral("EVRAKNO")}},
             {QStringLiteral("frDB2"), {QStringLiteral("SOYADI"), QStringLiteral("ADET")}},
             {QStringLiteral("frDB3"), {QStringLiteral("AY"), QStringLiteral("SOYADI")}}});
        // Installs the report window so the main window's command has something to open.
        TFRapor::install(fx.sdm());
        TFMain main(fx.sdm());
        QAction *gelirler = main.command(QStringLiteral("TBGelirler"));
        QVERIFY(gelirler && gelirler->isEnabled());
        gelirler->trigger();
        // Searches the top-level widgets for the report window; the last match is kept.
        TFRapor *w = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *r = qobject_cast<TFRapor *>(top))
                w = r;
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QVERIFY(!w->isModal());
        QCOMPARE(w->windowTitle(), QStringLiteral("Gelir Analizi"));
        // The period opens from the first of the fixture clock's month up to the clock's day,
        // 2026-12-15.
        QCOMPARE(w->DTIlkTarih->date(), QDate(2026, 12, 1));
        QCOMPARE(w->DTSonTarih->date(), QDate(2026, 12, 15));
        QVERIFY(w->RBHepsi->isChecked());
        QCOMPARE(w->BTarih->text(), QStringLiteral("&1 Tarihlere Göre Gelir ve Tahsilat"));
        QCOMPARE(w->BYetkili->text(), QStringLiteral("&4 Yapanlara Göre Gelir ve Tahsilat"));
        QVERIFY(w->width() <= 1366 && w->height() <= 728);
        // a second opening brings the same window back
        gelirler->trigger();
        // After a second trigger there must still be exactly one visible report window.
        int windows = 0;
        for (QWidget *top : QApplication::topLevelWidgets())
            windows += qobject_cast<TFRapor *>(top) && top->isVisible() ? 1 : 0;
        QCOMPARE(windows, 1);

        // Sets the test period, the real box and the income kind, then asks for the member
        // grouping.
        w->DTIlkTarih->setDate(First);
        w->DTSonTarih->setDate(Last);
        w->CBGercek->setChecked(true);
        w->RBGelir->setChecked(true);
        w->BUye->click();
        QCOMPARE(rec.runs.size(), 1);
        QCOMPARE(rec.runs[0].title, QStringLiteral("SOYADIUYEGELIR1.FR3"));
        // real income rows: 20.11 120, 30.11 45.5, 1.12 900, 5.12 80 (a deleted member)
        QCOMPARE(rec.rows(0, QStringLiteral("frDB")).size(), 4);
        // Sorted because the order in which the engine returns groups is not fixed. The "|"
        // character sorts after the letters, so member 9's empty surname comes last. Yılmaz has 2
        // rows (120 on 20.11 and 900 on 1.12) and Kaya has 1 (45.5).
        QStringList groups = rec.rows(0, QStringLiteral("frDB2"));
        groups.sort();
        QCOMPARE(groups, QStringList({"frDB2|Kaya|1", "frDB2|Yılmaz|2", "frDB2||1"}));
        // Kaya has rows only in November, Yılmaz in both months, and the empty surname only in
        // December.
        QStringList months = rec.rows(0, QStringLiteral("frDB3"));
        months.sort();
        QCOMPARE(months,
                 QStringList({"frDB3|2026-11|Kaya", "frDB3|2026-11|Yılmaz", "frDB3|2026-12|",
                              "frDB3|2026-12|Yılmaz"}));
        w->close();
    }
};

QTEST_MAIN(tst_IncomeAnalysis)
#include "tst_incomeanalysis.moc"
