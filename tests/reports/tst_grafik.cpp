/*
 * Tests the chart window headless over a four-row GTEST table. It covers the X and Y field lists,
 * bars drawn for a date X and a pie otherwise, the summary tab, printing a single landscape PDF
 * page, and opening the chart from the query dialog. Each chart reads a query set built by q(),
 * which owns the rows for as long as the window uses them. Small helpers read the axis categories,
 * the bar values, the slice labels and the legend back out of the drawn chart. cleanup restores
 * the printer-setup, modal, chart and text-runner hooks, then releases the rows before the
 * fixture.
 */
#include "TestFixture.h"

#include "core/DDSet.h"
#include "output/ui/PrintingWindows.h"
#include "reports/ui/ReportWindows.h"
#include "reports/ui/TFFilitre.h"
#include "reports/ui/TFGrafik.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <memory>

// The chart window run headless over a small report: the field lists, bars for dates and a
// pie otherwise, the summary tab, printing into a PDF file, and the query dialog opening it.
class tst_Grafik : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    TestFixture &fx() { return *m_fx; }
    std::unique_ptr<TDDSet> m_q;

    // The statement orders by ID DESC, so rows on the same date reach the chart with the higher ID
    // first.
    static const QString &statement()
    {
        static const QString sql
            = QStringLiteral("SELECT ID, ADI, TARIH, TUTAR FROM GTEST ORDER BY ID DESC");
        return sql;
    }

    // Each call replaces and closes the previous set, so a test calls it once per window.
    TDDSet &q()
    {
        m_q = std::make_unique<TDDSet>();
        m_q->setConnection(&fx().db());
        m_q->setCommandText(statement());
        m_q->open();
        return *m_q;
    }

    static QStringList categories(const TFGrafik &w)
    {
        const auto axes = w.DBChart1->chart()->axes(Qt::Horizontal);
        auto *axis = axes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis *>(axes.first());
        QStringList out;
        // Labels are compared without U+200B zero-width spaces.
        for (QString c : axis ? axis->categories() : QStringList())
            out << c.remove(QChar(0x200B));
        return out;
    }
    static QList<double> bars(const TFGrafik &w)
    {
        QList<double> out;
        // Empty when no bar series is drawn.
        const QBarSet *set = w.Series1 ? w.Series1->barSets().value(0) : nullptr;
        for (int i = 0; set && i < set->count(); ++i)
            out << set->at(i);
        return out;
    }
    static QStringList sliceMarks(const TFGrafik &w)
    {
        QStringList out;
        // Sorted, so that the slice order the chart uses does not matter.
        for (const QPieSlice *s : w.Series2 ? w.Series2->slices() : QList<QPieSlice *>())
            out << s->label();
        out.sort();
        return out;
    }
    static QStringList legend(const TFGrafik &w)
    {
        QStringList out;
        for (const QLegendMarker *m : w.DBChart1->chart()->legend()->markers())
            out << m->label();
        out.sort();
        return out;
    }

private slots:
    void init()
    {
        // Skips the test when no database engine is available.
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        fx().loginSupervisor();
        // applyTokens swaps @DATETIME@ and @MONEY@ for the dialect's own column types.
        fx().exec(fx().db().dialect().applyTokens(QStringLiteral(
            "CREATE TABLE GTEST (ID INTEGER, ADI VARCHAR(20), TARIH @DATETIME@, TUTAR @MONEY@)")));
        fx().exec(QStringLiteral(
            "INSERT INTO GTEST (ID,ADI,TARIH,TUTAR) VALUES "
            "(1,'ALI','2026-12-05 00:00:00',10),(2,'BEKIR','2026-12-01 00:00:00',20),"
            "(3,'ALI','2026-12-05 00:00:00',5),(4,'CEM','2026-11-28 00:00:00',25)"));
    }
    void cleanup()
    {
        PrintingDialogs::installed().printerSetup = nullptr;
        TFGrafik::showModal() = [](TFGrafik &w) { return w.exec(); };
        TFFilitre::chartRunner() = nullptr;
        TFFilitre::textReportRunner() = nullptr;
        m_q.reset();
        m_fx.reset();
    }

    void opensWithTheFieldListsAndControls()
    {
        TFGrafik w(fx().sdm(), q(), QStringLiteral("TEST LISTESI"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Grafik"));
        // The window opens maximised.
        QVERIFY(w.windowState() & Qt::WindowMaximized);
        // X offers the name and date columns; Y offers the two numeric columns.
        QCOMPARE(w.cbXFields->count(), 2);
        QCOMPARE(w.cbXFields->itemText(0), QStringLiteral("ADI"));
        QCOMPARE(w.cbXFields->itemText(1), QStringLiteral("TARIH"));
        QCOMPARE(w.cbYFields->count(), 2);
        QCOMPARE(w.cbYFields->itemText(0), QStringLiteral("ID"));
        QCOMPARE(w.cbYFields->itemText(1), QStringLiteral("TUTAR"));
        QCOMPARE(w.cbXFields->currentIndex(), 0);
        QCOMPARE(w.cbYFields->currentIndex(), 0);
        QCOMPARE(w.tcDetayOzet->tabText(TFGrafik::Detay), QStringLiteral("DETAY"));
        QCOMPARE(w.tcDetayOzet->tabText(TFGrafik::Ozet), QStringLiteral("ÖZET"));
        QCOMPARE(w.BGrafikHazirla->text(), QStringLiteral("&Grafiği Hazırla"));
        QCOMPARE(w.BKapat->text(), QStringLiteral("&Kapat"));
        QCOMPARE(w.BYazdir->text(), QStringLiteral("&Yazdır"));
        w.show();
        QVERIFY(!w.BtnPost->isVisible());
        QCOMPARE(w.DBChart1->chart()->title(), QStringLiteral("TEST LISTESI"));
        // drawn on opening: the first X (a name) gives a pie of the first Y
        QVERIFY(w.Series2);
        QVERIFY(!w.Series1);
        QCOMPARE(w.Series2->count(), 4);
        QVERIFY(fx().ui.texts().isEmpty());
    }

    // a date X draws bars in date order with "dd MMM" labels, the legend hidden; any other a pie
    void barsForDatesPieOtherwise_data()
    {
        QTest::addColumn<QString>("x");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("labels"); // bars: the axis; pie: the slice marks
        QTest::addColumn<QList<double>>("values"); // bars only
        QTest::addColumn<QStringList>("legendTexts"); // pie only
        // Dates run in ascending order: CEM 28 Nov, BEKIR 1 Dec, then on 5 Dec ID 3 (5) before ID
        // 1 (10), following the ID DESC statement. Month names are abbreviated in Turkish.
        QTest::newRow("date, detail") << "TARIH" << int(TFGrafik::Detay)
                                      << QStringList({"28 Kas", "01 Ara", "05 Ara", "05 Ara"})
                                      << QList<double>({25, 20, 5, 10}) << QStringList();
        // The summary adds the two 5 December rows together: 5 + 10 = 15.
        QTest::newRow("date, summary")
            << "TARIH" << int(TFGrafik::Ozet) << QStringList({"28 Kas", "01 Ara", "05 Ara"})
            << QList<double>({25, 20, 15}) << QStringList();
        // Slices show each row's share of the 60 total, rounded: ALI 10 is %17, 5 is %8, BEKIR 20
        // is %33 and CEM 25 is %42. Legend entries are the name, two spaces and the value.
        QTest::newRow("name, detail")
            << "ADI" << int(TFGrafik::Detay)
            << QStringList({"ALI %17", "ALI %8", "BEKIR %33", "CEM %42"}) << QList<double>()
            << QStringList({"ALI  10", "ALI  5", "BEKIR  20", "CEM  25"});
        // Summed per name, ALI becomes 15, which is %25 of 60.
        QTest::newRow("name, summary")
            << "ADI" << int(TFGrafik::Ozet) << QStringList({"ALI %25", "BEKIR %33", "CEM %42"})
            << QList<double>() << QStringList({"ALI  15", "BEKIR  20", "CEM  25"});
    }
    void barsForDatesPieOtherwise()
    {
        QFETCH(QString, x);
        QFETCH(int, tab);
        QFETCH(QStringList, labels);
        QFETCH(QList<double>, values);
        QFETCH(QStringList, legendTexts);
        TFGrafik w(fx().sdm(), q(), QStringLiteral("TEST"));
        w.show();
        w.cbYFields->setCurrentText(QStringLiteral("TUTAR"));
        w.cbXFields->setCurrentText(x);
        w.tcDetayOzet->setCurrentIndex(tab);
        QVERIFY2(fx().ui.texts().isEmpty(), qPrintable(fx().ui.texts().join(QLatin1Char('|'))));
        // The summary tab draws from the window's qOzet set; the detail tab draws from the
        // report's own rows.
        QCOMPARE(&w.source(), tab == TFGrafik::Ozet ? &w.qOzet : m_q.get());
        if (legendTexts.isEmpty()) {
            QVERIFY(w.Series1);
            QVERIFY(!w.Series2);
            QVERIFY(!w.DBChart1->chart()->legend()->isVisible());
            QCOMPARE(categories(w), labels);
            QCOMPARE(bars(w), values);
            QCOMPARE(w.Series1->barSets().first()->color(), QColor(0x00, 0x80, 0xff));
            QVERIFY(w.Series1->isLabelsVisible());
        } else {
            QVERIFY(w.Series2);
            QVERIFY(!w.Series1);
            QVERIFY(w.DBChart1->chart()->legend()->isVisible());
            QCOMPARE(sliceMarks(w), labels);
            QCOMPARE(legend(w), legendTexts);
        }
    }

    // many days put the month under the day, so that narrow bars keep whole labels
    void manyDaysLabelOnTwoLines()
    {
        // Ten extra October days make 14 rows, enough for the date labels to put the month under
        // the day.
        for (int day = 10; day < 20; ++day)
            fx().exec(QStringLiteral("INSERT INTO GTEST (ID,ADI,TARIH,TUTAR) VALUES "
                                     "(%1,'DENIZ','2026-10-%1 00:00:00',1)")
                          .arg(day));
        TFGrafik w(fx().sdm(), q(), QStringLiteral("TEST"));
        w.cbXFields->setCurrentText(QStringLiteral("TARIH"));
        const QStringList labels = categories(w);
        QCOMPARE(labels.size(), 14);
        QCOMPARE(labels.first(), QStringLiteral("10<br>Eki"));
        QCOMPARE(labels.last(), QStringLiteral("05<br>Ara"));
        w.tcDetayOzet->setCurrentIndex(TFGrafik::Ozet);
        // 14 rows become 13 categories once the two rows of 5 December are summed.
        QCOMPARE(categories(w).size(), 13); // the two rows of 5 December summed
    }

    // back on DETAY the report's rows are drawn again and the summary is let go
    void summaryAndBack()
    {
        TFGrafik w(fx().sdm(), q(), QStringLiteral("TEST"));
        w.cbYFields->setCurrentText(QStringLiteral("TUTAR"));
        w.tcDetayOzet->setCurrentIndex(TFGrafik::Ozet);
        QVERIFY(w.qOzet.isActive());
        QCOMPARE(w.Series2->count(), 3);
        // The summary groups by the X field and drops the report's ORDER BY.
        QVERIFY(w.qOzet.commandText().contains(QStringLiteral("GROUP BY ADI")));
        QVERIFY(!w.qOzet.commandText().contains(QStringLiteral("ORDER BY")));
        // a new Y while on the summary sums that field
        w.cbYFields->setCurrentText(QStringLiteral("ID"));
        // ID summed per name: ALI 1 + 3 = 4, BEKIR 2, CEM 4.
        QCOMPARE(legend(w), QStringList({"ALI  4", "BEKIR  2", "CEM  4"}));
        w.tcDetayOzet->setCurrentIndex(TFGrafik::Detay);
        QVERIFY(!w.qOzet.isActive());
        QCOMPARE(w.Series2->count(), 4);
        // the report's rows are untouched
        QCOMPARE(m_q->commandText(), statement());
        QCOMPARE(m_q->recordCount(), 4);
    }

    void summaryFailureIsReported()
    {
        TFGrafik w(fx().sdm(), q(), QStringLiteral("TEST"));
        // The summary is built from the set's current command text, so pointing it at a missing
        // table after opening makes the summary fail. Nothing is drawn and a message is shown.
        m_q->setCommandText(QStringLiteral("SELECT ID, ADI FROM YOKTABLO"));
        w.tcDetayOzet->setCurrentIndex(TFGrafik::Ozet);
        QVERIFY(!w.Series1 && !w.Series2);
        QVERIFY(fx().ui.texts().join(QLatin1Char('|')).contains(QStringLiteral("Query Calismadi")));
    }

    void printsOneLandscapePage_data()
    {
        QTest::addColumn<QString>("x");
        QTest::newRow("bars") << "TARIH";
        QTest::newRow("pie") << "ADI";
    }
    void printsOneLandscapePage()
    {
        QFETCH(QString, x);
        TFGrafik w(fx().sdm(), q(), QStringLiteral("TEST"));
        w.resize(900, 600);
        w.show();
        w.cbXFields->setCurrentText(x);
        const QString pdf = fx().folder() + QStringLiteral("/grafik.pdf");
        bool asked = false;
        // Sends the print into a PDF file. The portrait request is overridden, since the chart
        // page comes out landscape.
        PrintingDialogs::installed().printerSetup = [&](QWidget *, QPrinter &printer) {
            asked = true;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageOrientation(QPageLayout::Portrait); // the chart still goes landscape
            return true;
        };
        fx().ui.confirmAnswers << true;
        QVERIFY(w.print());
        QVERIFY(asked);
        QCOMPARE(fx().ui.questions,
                 QStringList({QStringLiteral("Grafik Yazdırılacaktır. Emin misiniz ?")}));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        // Page objects are counted in both spellings, with newline or space after them, and
        // exactly one must appear.
        QCOMPARE(data.count(QByteArrayLiteral("/Type /Page\n"))
                     + data.count(QByteArrayLiteral("/Type /Page ")),
                 1);
        const QRegularExpressionMatch box
            = QRegularExpression(QStringLiteral("/MediaBox \\[\\s*0 0 ([0-9.]+) ([0-9.]+)\\s*\\]"))
                  .match(QString::fromLatin1(data));
        QVERIFY2(box.hasMatch(), "no page size in the file");
        // A MediaBox wider than it is tall means a landscape page.
        QVERIFY(box.captured(1).toDouble() > box.captured(2).toDouble());
        QVERIFY(data.size() > 2000); // the chart is on the page, not an empty sheet
    }

    void printingRefusedPrintsNothing()
    {
        TFGrafik w(fx().sdm(), q(), QStringLiteral("TEST"));
        bool asked = false;
        PrintingDialogs::installed().printerSetup
            = [&](QWidget *, QPrinter &) { return asked = true; };
        // A refused confirmation returns false before the printer setup is ever reached.
        fx().ui.confirmAnswers << false;
        QVERIFY(!w.print());
        QVERIFY(!asked);
    }

    // "&5 Grafik Çiz" is offered once the windows are installed and hands the rows over
    void queryDialogOpensTheChart()
    {
        QFile f(fx().context.subFolder(QStringLiteral("RPR")) + QStringLiteral("GRF.rpr"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // This template has only the statement, the second line, the title and the band line.
        f.write(
            QStringList({statement(), QStringLiteral("0"), QStringLiteral("        TEST LISTESI"),
                         QStringLiteral("{[ID:N][ADI       ][TARIH:D   ][+TUTAR:N]}")})
                .join(QLatin1Char('\n'))
                .toUtf8());
        f.close();
        {
            // This fixture does not install the windows in init, so until the install the chart
            // choice is disabled.
            TFFilitre before(fx().sdm(), QStringLiteral("GRF.rpr"));
            QVERIFY(!before.RGCiktiTuru->button(TFFilitre::Chart)->isEnabled());
        }
        ReportWindows::install(fx().sdm());
        QStringList seen;
        // The hook switches X to TARIH, then records the title and the bar count in place of
        // running the window.
        TFGrafik::showModal() = [&seen](TFGrafik &w) {
            w.cbXFields->setCurrentText(QStringLiteral("TARIH"));
            seen << w.DBChart1->chart()->title()
                 << QString::number(w.Series1 ? w.Series1->barSets().first()->count() : -1);
            return 0;
        };
        TFFilitre d(fx().sdm(), QStringLiteral("GRF.rpr"));
        QAbstractButton *chart = d.RGCiktiTuru->button(TFFilitre::Chart);
        QCOMPARE(chart->text(), QStringLiteral("&5 Grafik Çiz"));
        QVERIFY(chart->isEnabled());
        chart->setChecked(true);
        d.TableCB[0]->setCurrentText(QStringLiteral("TUTAR"));
        // TUTAR of at least 10 keeps three of the four rows (10, 20 and 25) and drops the 5, so
        // the chart gets 3 bars.
        d.EDeger[0]->setText(QStringLiteral("10"));
        d.BRaporla->click();
        QVERIFY2(fx().ui.texts().isEmpty(), qPrintable(fx().ui.texts().join(QLatin1Char('|'))));
        QCOMPARE(seen, QStringList({QStringLiteral("TEST LISTESI"), QStringLiteral("3")}));
    }
};

QTEST_MAIN(tst_Grafik)
#include "tst_grafik.moc"
