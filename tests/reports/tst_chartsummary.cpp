/*
 * Tests the window-free parts of the chart in ChartSummary. These cover which fields can serve as
 * X or Y, the shape an X field's kind chooses, removing a closing ORDER BY, building and running
 * the GROUP BY summary, turning rows into labelled points, and the label and date helpers. Each
 * test gets a new fixture holding a five-row CTEST table. Its column types come from dialect
 * tokens, so the same tests run on each engine. Rows are opened with openRows and then handed to
 * run or points, in the state the query dialog would leave them.
 */
#include "TestFixture.h"

#include "core/DDSet.h"
#include "core/SqlDialect.h"
#include "reports/ChartSummary.h"

#include <QTest>
#include <memory>

// What the chart draws, without the window: field lists by kind, the shape an X field gives,
// the points and their labels, and the summary over a report's statement on each engine.
class tst_ChartSummary : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    // Only valid between init and cleanup.
    TestFixture &fx() { return *m_fx; }

    // The report's rows as the query dialog leaves them.
    void openRows(TDDSet &ds, const QString &sql)
    {
        // The connection is set before the command text, and both are set before open.
        ds.setConnection(&fx().db());
        ds.setCommandText(sql);
        ds.open();
    }

    // label=value of each point, in the points' order
    static QStringList pairs(const QVector<ChartSummary::Point> &points)
    {
        QStringList out;
        // Values go through QString::number, so 10.5 stays "10.5" and 15 shows as "15".
        for (const ChartSummary::Point &p : points)
            out << p.label + QLatin1Char('=') + QString::number(p.value);
        return out;
    }

private slots:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        fx().loginSupervisor();
        // applyTokens turns the @...@ tokens into the engine's own column types.
        fx().exec(fx().db().dialect().applyTokens(QStringLiteral(
            "CREATE TABLE CTEST (ID INTEGER, ADI VARCHAR(20), TARIH @DATETIME@, TUTAR @MONEY@, "
            "ADET INTEGER, RESIM @BLOB@)")));
        // Sums by name: ALI 10.5+4.5=15, BEKIR 20+40=60, CEM 30. Both ALI rows fall on 05.12, so
        // the detail test has two points on one day.
        fx().exec(QStringLiteral(
            "INSERT INTO CTEST (ID,ADI,TARIH,TUTAR,ADET) VALUES "
            "(1,'ALI','2026-12-05 00:00:00',10.5,1),(2,'BEKIR','2026-12-01 00:00:00',20,2),"
            "(3,'ALI','2026-12-05 00:00:00',4.5,3),(4,'CEM','2026-01-12 00:00:00',30,4),"
            "(5,'BEKIR','2026-08-20 00:00:00',40,5)"));
    }
    void cleanup() { m_fx.reset(); }

    void fieldListsByKind()
    {
        TDDSet q;
        openRows(
            q, QStringLiteral("SELECT ID, ADI, TARIH, TUTAR, ADET, RESIM FROM CTEST ORDER BY ID"));
        // Text and date columns can serve as X, and numeric columns as Y; the blob RESIM appears
        // in neither list, and the integer ID only appears as a Y.
        QCOMPARE(ChartSummary::xFields(q),
                 QStringList({QStringLiteral("ADI"), QStringLiteral("TARIH")}));
        QCOMPARE(
            ChartSummary::yFields(q),
            QStringList({QStringLiteral("ID"), QStringLiteral("TUTAR"), QStringLiteral("ADET")}));
    }

    void shapeByXKind_data()
    {
        QTest::addColumn<FieldKind>("kind");
        QTest::addColumn<bool>("bars");
        // Of the kinds listed, only the two date kinds give bars.
        QTest::newRow("date-time") << FieldKind::DateTime << true;
        QTest::newRow("date") << FieldKind::Date << true;
        QTest::newRow("text") << FieldKind::String << false;
        QTest::newRow("integer") << FieldKind::Integer << false;
        QTest::newRow("yes/no") << FieldKind::Boolean << false;
    }
    void shapeByXKind()
    {
        QFETCH(FieldKind, kind);
        QFETCH(bool, bars);
        QCOMPARE(ChartSummary::shapeFor(kind) == ChartSummary::Shape::Bars, bars);
    }

    void withoutOrderBy_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        // Only a closing, top-level ORDER BY is removed. One inside quotes or a sub-select stays,
        // and so does one in the middle of a name.
        QTest::newRow("closing order") << "SELECT A FROM T ORDER BY A"
                                       << "SELECT A FROM T";
        QTest::newRow("lower case, blanks") << "select a from t where b=1\norder   by a desc, b"
                                            << "select a from t where b=1";
        QTest::newRow("none") << "SELECT A FROM T "
                              << "SELECT A FROM T";
        QTest::newRow("in a quoted text") << "SELECT A FROM T WHERE B='X ORDER BY Y'"
                                          << "SELECT A FROM T WHERE B='X ORDER BY Y'";
        QTest::newRow("inside a sub-select")
            << "SELECT A FROM (SELECT A FROM T ORDER BY A LIMIT 3) X ORDER BY A"
            << "SELECT A FROM (SELECT A FROM T ORDER BY A LIMIT 3) X";
        // The ORDER BY is kept when a LIMIT follows, because dropping it would change which rows
        // the LIMIT takes.
        QTest::newRow("order needed by a limit") << "SELECT A FROM T ORDER BY A LIMIT 2"
                                                 << "SELECT A FROM T ORDER BY A LIMIT 2";
        QTest::newRow("part of a name") << "SELECT XORDER BY_A FROM T"
                                        << "SELECT XORDER BY_A FROM T";
    }
    void withoutOrderBy()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(ChartSummary::withoutOrderBy(sql), expected);
    }

    void summaryStatement_data()
    {
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<QString>("expected");
        // The statement, without its ORDER BY, becomes the derived table TBL1, grouped by X, with
        // Y summed under its own name.
        QTest::newRow("plain names")
            << "ADI"
            << "TUTAR"
            << "SELECT ADI,SUM(TUTAR) AS TUTAR FROM (SELECT ADI, TUTAR FROM CTEST) AS TBL1 "
               "GROUP BY ADI";
        // Names with a blank are double-quoted in the select and the GROUP BY, while the SUM
        // argument is left as given.
        QTest::newRow("names with blanks")
            << "MUSTERI ADI"
            << "TOPLAM"
            << "SELECT \"MUSTERI ADI\",SUM(TOPLAM) AS TOPLAM FROM (SELECT ADI, TUTAR "
               "FROM CTEST) AS TBL1 GROUP BY \"MUSTERI ADI\"";
    }
    void summaryStatement()
    {
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(QString, expected);
        QCOMPARE(ChartSummary::statement(
                     QStringLiteral("SELECT ADI, TUTAR FROM CTEST ORDER BY ADI"), x, y),
                 expected);
    }

    // the summary runs on the engine and sums Y per X; a closing ORDER BY does not break it
    void summarySums_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<QStringList>("expected"); // by label
        QTest::newRow("money per name, ordered")
            << "SELECT ID, ADI, TUTAR FROM CTEST ORDER BY ADI DESC, ID"
            << "ADI"
            << "TUTAR" << QStringList({"ALI=15", "BEKIR=60", "CEM=30"});
        // id > 1 drops ALI's row 1, so ALI=3, BEKIR=2+5=7, CEM=4.
        QTest::newRow("count per name, lower-case order")
            << "select adi, adet from CTEST where id > 1 order by adet"
            << "ADI"
            << "ADET" << QStringList({"ALI=3", "BEKIR=7", "CEM=4"});
        // Days come in date order, and 05 Ara sums 10.5+4.5=15.
        QTest::newRow("money per day")
            << "SELECT TARIH, TUTAR FROM CTEST ORDER BY TARIH"
            << "TARIH"
            << "TUTAR" << QStringList({"12 Oca=30", "20 Ağu=40", "01 Ara=20", "05 Ara=15"});
        QTest::newRow("names with blanks")
            << "SELECT ADI AS \"MUSTERI ADI\", TUTAR AS \"TOPLAM TUTAR\" FROM CTEST ORDER BY 1"
            << "MUSTERI ADI"
            << "TOPLAM TUTAR" << QStringList({"ALI=15", "BEKIR=60", "CEM=30"});
        QTest::newRow("quoted order in a condition")
            << "SELECT ADI, TUTAR FROM CTEST WHERE ADI <> 'ORDER BY' ORDER BY ID"
            << "ADI"
            << "TUTAR" << QStringList({"ALI=15", "BEKIR=60", "CEM=30"});
    }
    void summarySums()
    {
        QFETCH(QString, sql);
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(QStringList, expected);
        TDDSet q;
        openRows(q, sql);
        TDDSet ozet;
        QString error;
        QVERIFY2(ChartSummary::run(fx().db(), ozet, q.commandText(), x, y, 30, &error),
                 qPrintable(error));
        QCOMPARE(ozet.recordCount(), expected.size());
        // The X kind is read from the source rows, not from the summary.
        const FieldKind xKind = q.fieldByName(x)->kind;
        QStringList got = pairs(ChartSummary::points(ozet, x, y, xKind));
        if (ChartSummary::shapeFor(xKind) == ChartSummary::Shape::Pie)
            got.sort(); // a pie has no order of its own
        QCOMPARE(got, expected);
    }

    void summaryFailureGivesTheEngineText()
    {
        TDDSet ozet;
        QString error;
        // YOK is not a column, so run fails, fills in the engine's error text, and leaves the
        // summary closed.
        QVERIFY(!ChartSummary::run(fx().db(), ozet, QStringLiteral("SELECT ADI FROM CTEST"),
                                   QStringLiteral("ADI"), QStringLiteral("YOK"), 30, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!ozet.isActive());
    }

    // bars come in date order with Turkish day labels; rows of one day stay separate in DETAY
    void detailDatePoints()
    {
        TDDSet q;
        openRows(q, QStringLiteral("SELECT TARIH, TUTAR FROM CTEST ORDER BY ID"));
        QCOMPARE(ChartSummary::shapeFor(q.fieldByName(QStringLiteral("TARIH"))->kind),
                 ChartSummary::Shape::Bars);
        const QVector<ChartSummary::Point> points = ChartSummary::points(
            q, QStringLiteral("TARIH"), QStringLiteral("TUTAR"), FieldKind::DateTime);
        // The rows are read in ID order but come out sorted by date. The two 05 Ara rows stay
        // separate points because detail is not summed.
        QCOMPARE(pairs(points),
                 QStringList({"12 Oca=30", "20 Ağu=40", "01 Ara=20", "05 Ara=10.5", "05 Ara=4.5"}));
        // Each point keeps its date in at, as well as its label.
        QCOMPARE(points.first().at.date(), QDate(2026, 1, 12));
    }

    void labels_data()
    {
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("expected");
        // The label is a two-digit day plus the short Turkish month, and the time is dropped.
        QTest::newRow("day and month")
            << ChartSummary::dateLabel(QDateTime(QDate(2026, 12, 5), QTime(9, 30))) << "05 Ara";
        QTest::newRow("February") << ChartSummary::dateLabel(QDateTime(QDate(2026, 2, 28), QTime()))
                                  << "28 Şub";
        // 15 of 60 is 25%, and a share of zero out of zero gives %0 instead of a division.
        QTest::newRow("share") << ChartSummary::pieMark(QStringLiteral("ALI"), 15, 60) << "ALI %25";
        QTest::newRow("share of nothing")
            << ChartSummary::pieMark(QStringLiteral("ALI"), 0, 0) << "ALI %0";
        // Two blanks separate name and value. The value has dot grouping and two decimals, and a
        // whole value has no decimals.
        QTest::newRow("legend value")
            << ChartSummary::legendText(QStringLiteral("ALI"), 1234.5) << "ALI  1.234,50";
        QTest::newRow("legend whole value")
            << ChartSummary::legendText(QStringLiteral("CEM"), 30) << "CEM  30";
    }
    void labels()
    {
        QFETCH(QString, got);
        QFETCH(QString, expected);
        QCOMPARE(got, expected);
    }

    void datesReadBackFromText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime at(QDate(2026, 12, 5), QTime(8, 15));
        QTest::newRow("date-time") << QVariant(at) << at;
        // Engine text and ISO text both read back as 08:15, and a null value gives an invalid
        // QDateTime.
        QTest::newRow("engine text") << QVariant(QStringLiteral("2026-12-05 08:15:00")) << at;
        QTest::newRow("ISO text") << QVariant(QStringLiteral("2026-12-05T08:15:00.000")) << at;
        QTest::newRow("null") << QVariant() << QDateTime();
    }
    void datesReadBackFromText()
    {
        QFETCH(QVariant, value);
        QFETCH(QDateTime, expected);
        QCOMPARE(ChartSummary::toDateTime(value), expected);
    }
};

// No window is created, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(tst_ChartSummary)
#include "tst_chartsummary.moc"
