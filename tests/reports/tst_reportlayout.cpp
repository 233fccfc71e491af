/*
 * Tests ReportLayout, which fills a ReportDesign of bands from data sets bound to named slots and
 * cuts the result into a PageModel of positioned PageItems. ReportRender then paints a page,
 * writes a PDF or builds HTML from that model. Each test creates tables in the TestFixture
 * database, opens TDDSet queries with open(), builds a design with band() and memo(), binds slots
 * and runs. It then compares item texts, positions or painted pixels. Expression and data errors
 * are collected in problems() and do not stop the run. DetailQueries opens the design's own detail
 * statements into data sets that can fill "frDB2".
 */
#include "TestFixture.h"

#include "core/DDSet.h"
#include "core/SqlDialect.h"
#include "reports/design/DetailQueries.h"
#include "reports/design/ReportLayout.h"
#include "reports/design/ReportRender.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// Designed reports filled from data sets and cut into pages, on both engines: page and band
// breaks, groups and their sums, master and detail rows, dates and times, and the PDF.
class tst_ReportLayout : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;

    // A page of exactly 960 units (10 inches) without margins: a title of 100, a page header
    // of 20 and a page footer of 40 leave 40 rows of 20 on the first page and 45 on the others.
    static ReportDesign pagedDesign(bool withSummary)
    {
        // The height of 254 mm gives the 960 units stated above. With 40 units of footer, rows
        // must end by 920.
        ReportDesign d;
        d.paperWidthMm = 210;
        d.paperHeightMm = 254;
        d.marginLeftMm = d.marginTopMm = d.marginRightMm = d.marginBottomMm = 0;
        d.bands
            = {band(ReportBand::Kind::ReportTitle, QStringLiteral("ReportTitle1"), 100,
                    {memo(QStringLiteral("Memo1"), QStringLiteral("SATIŞ LİSTESİ"))}),
               band(ReportBand::Kind::PageHeader, QStringLiteral("PageHeader1"), 20,
                    {memo(QStringLiteral("H"), QStringLiteral("Ad"))}),
               band(ReportBand::Kind::MasterData, QStringLiteral("MasterData1"), 20,
                    {memo(QStringLiteral("D"), QStringLiteral("[Line#] [frDB.\"AD\"]"))},
                    QStringLiteral("frDB")),
               band(ReportBand::Kind::PageFooter, QStringLiteral("PageFooter1"), 40,
                    {memo(QStringLiteral("PS"), QStringLiteral("[SUM(<frDB.ID>,MasterData1)]")),
                     memo(QStringLiteral("P"), QStringLiteral("Sayfa [Page#]/[TotalPages#]"))})};
        // The summary sits at index 3, between the data band and the page footer, and is 30 high.
        // 38 rows end at 100+20+760=880, so the summary fits by 910. 40 rows end at 920, which
        // pushes it onto a new page.
        if (withSummary)
            d.bands.insert(
                3,
                band(ReportBand::Kind::Summary, QStringLiteral("ReportSummary1"), 30,
                     {memo(QStringLiteral("S"), QStringLiteral("Adet [COUNT(MasterData1)]"))}));
        return d;
    }

    static ReportObject memo(const QString &name, const QString &text, const QString &format = {})
    {
        ReportObject o;
        o.name = name;
        o.text = text;
        o.format = format;
        // At 18 high, each memo fits inside a 20-high band.
        o.rect = QRectF(0, 0, 300, 18);
        return o;
    }

    static ReportBand band(ReportBand::Kind kind, const QString &name, double height,
                           const QVector<ReportObject> &objects, const QString &slot = {})
    {
        ReportBand b;
        b.kind = kind;
        b.name = name;
        b.height = height;
        b.objects = objects;
        // The slot names the data set the band runs over. Title, header and footer bands leave it
        // empty.
        b.dataSlot = slot;
        return b;
    }

    void fillSales(int rows)
    {
        // The dialect supplies date-time and number literals, so the inserted rows are valid on
        // whichever database the fixture uses.
        const SqlDialect &d = m_fx->db().dialect();
        m_fx->exec(QStringLiteral(
            "CREATE TABLE RSATIS (ID INTEGER PRIMARY KEY, GRUP VARCHAR(10), AD VARCHAR(30), "
            "TUTAR DOUBLE PRECISION, TARIH TIMESTAMP)"));
        QStringList values;
        // IDs 1-3 are group A and the rest are group B. TUTAR is i*1000+0.25, so row 1 holds
        // 1000.25. TARIH for row 1 is 2026-03-02 09:01:30, from i%28+1 days and i%60 minutes.
        for (int i = 1; i <= rows; ++i)
            values << QStringLiteral("(%1,'%2','Üye %1',%3,%4)")
                          .arg(i)
                          .arg(i <= 3 ? QStringLiteral("A") : QStringLiteral("B"))
                          .arg(SqlDialect::numberLiteral(i * 1000 + 0.25))
                          .arg(d.dateTimeLiteral(
                              QDateTime(QDate(2026, 3, i % 28 + 1), QTime(9, i % 60, 30))));
        // The table is still created for zero rows so the queries run, but an INSERT with no value
        // list would not be valid SQL.
        if (!values.isEmpty())
            m_fx->exec(QStringLiteral("INSERT INTO RSATIS (ID,GRUP,AD,TUTAR,TARIH) VALUES ")
                       + values.join(QLatin1Char(',')));
    }

    std::unique_ptr<TDDSet> open(const QString &sql)
    {
        // No parent is given, so the returned unique_ptr is the data set's only owner.
        auto ds = std::make_unique<TDDSet>(nullptr, QStringLiteral("q"));
        ds->setConnection(&m_fx->db());
        ds->setCommandText(sql);
        ds->open();
        return ds;
    }

private slots:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        // The fixture, and with it the database, is rebuilt for every test after the engine check.
        m_fx = std::make_unique<TestFixture>();
    }
    void cleanup() { m_fx.reset(); }

    void pageBreaks_data()
    {
        // rowsPerPage has one entry per expected page. The first page holds 800/20=40 rows after
        // title, header and footer, and later pages hold 900/20=45. So 85 rows fill two pages and
        // 86 need a third, while no rows still give one page.
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("summary");
        QTest::addColumn<QVector<int>>("rowsPerPage");
        QTest::newRow("no rows") << 0 << false << QVector<int> {0};
        QTest::newRow("first page full") << 40 << false << QVector<int> {40};
        QTest::newRow("one more row") << 41 << false << QVector<int> {40, 1};
        QTest::newRow("second page full") << 85 << false << QVector<int> {40, 45};
        QTest::newRow("third page") << 86 << false << QVector<int> {40, 45, 1};
        QTest::newRow("summary fits") << 38 << true << QVector<int> {38};
        QTest::newRow("summary moves on") << 40 << true << QVector<int> {40, 0};
    }
    void pageBreaks()
    {
        QFETCH(int, rows);
        QFETCH(bool, summary);
        QFETCH(QVector<int>, rowsPerPage);
        fillSales(rows);
        auto ds = open(QStringLiteral("SELECT ID, AD FROM RSATIS ORDER BY ID"));
        const ReportDesign design = pagedDesign(summary);
        ReportLayout layout(design);
        layout.setSlot(QStringLiteral("frDB"), ds.get());
        const PageModel model = layout.run();
        QCOMPARE(layout.problems(), QStringList());
        QCOMPARE(model.pages.size(), rowsPerPage.size());
        const int pages = rowsPerPage.size();
        int line = 0;
        for (int p = 0; p < pages; ++p) {
            const QStringList texts = model.pages.at(p).texts();
            int dataRows = 0;
            // Only data rows contain "Üye ", so this counts the rows on the page.
            for (const QString &t : texts)
                if (t.contains(QStringLiteral("Üye ")))
                    ++dataRows;
            QCOMPARE(dataRows, rowsPerPage.at(p));
            QCOMPARE(texts.contains(QStringLiteral("SATIŞ LİSTESİ")), p == 0);
            QVERIFY(texts.contains(QStringLiteral("Ad")));
            // The page-number memo is the last text on every page, and its total is the final page
            // count.
            QCOMPARE(texts.last(), QStringLiteral("Sayfa %1/%2").arg(p + 1).arg(pages));
            // rows keep their order and numbers across pages, and stay above the footer; the
            // footer sums the page's rows
            int pageSum = 0;
            for (const PageItem &item : model.pages.at(p).items) {
                if (item.objectName == QLatin1String("D")) {
                    // line runs on across pages, so Line# is expected to keep counting rather than
                    // restart per page. With ID equal to the row number, row n reads "n Üye n".
                    ++line;
                    pageSum += line;
                    QCOMPARE(item.text, QStringLiteral("%1 Üye %1").arg(line));
                    // The 0.01 allows for rounding in positions; the footer starts at 920.
                    QVERIFY(item.rect.top() + 20 <= 920.01);
                }
                if (item.objectName == QLatin1String("PS")) {
                    // The footer's SUM covers only that page's rows. For example, page 2 of 86
                    // rows sums IDs 41 to 85.
                    QCOMPARE(item.text, QString::number(pageSum));
                    QCOMPARE(item.rect.top(), 920.0);
                }
            }
        }
        QCOMPARE(line, rows);
        if (summary)
            QCOMPARE(model.pages.last().texts().at(model.pages.last().texts().size() - 3),
                     QStringLiteral("Adet %1").arg(rows));
    }

    void groupsAndSums()
    {
        fillSales(5); // A: 1, 2, 3; B: 4, 5
        auto ds = open(QStringLiteral("SELECT ID, GRUP, AD, TUTAR FROM RSATIS ORDER BY GRUP, ID"));
        ReportDesign d = pagedDesign(false);
        // Removing the page footer leaves the title, the header and the data band. After the group
        // header is inserted at 2, index 3 is the data band.
        d.bands.removeLast(); // no page footer
        ReportBand gh = band(ReportBand::Kind::GroupHeader, QStringLiteral("GroupHeader1"), 20,
                             {memo(QStringLiteral("G"), QStringLiteral("Grup [frDB.\"GRUP\"]"))});
        // The group header prints whenever this value changes from the previous row.
        gh.condition = QStringLiteral("frDB.\"GRUP\"");
        d.bands.insert(2, gh);
        d.bands[3].objects
            = {memo(QStringLiteral("D"), QStringLiteral("[frDB.\"AD\"]: [frDB.\"TUTAR\"]"),
                    QStringLiteral("%2.2n"))};
        d.bands.append(
            band(ReportBand::Kind::GroupFooter, QStringLiteral("GroupFooter1"), 20,
                 {memo(QStringLiteral("GS"),
                       QStringLiteral("[frDB.\"GRUP\"] toplam [SUM(<frDB.\"TUTAR\">,MasterData1)]"),
                       QStringLiteral("%2.2n"))}));
        d.bands.append(band(
            ReportBand::Kind::Summary, QStringLiteral("ReportSummary1"), 20,
            {memo(QStringLiteral("T"), QStringLiteral("Genel [SUM(<frDB.\"TUTAR\">,MasterData1)]"),
                  QStringLiteral("%2.0n"))}));
        ReportLayout layout(d);
        layout.setSlot(QStringLiteral("frDB"), ds.get());
        const PageModel model = layout.run();
        QCOMPARE(model.pages.size(), 1);
        // "%2.2n" gives a dot for thousands and a comma for decimals. Group sums restart per
        // group: A is 1000.25+2000.25+3000.25=6000.75. The summary sums everything, 15001.25,
        // which "%2.0n" shows as "15.001".
        QCOMPARE(model.texts(),
                 QStringList({"SATIŞ LİSTESİ", "Ad", "Grup A", "Üye 1: 1.000,25", "Üye 2: 2.000,25",
                              "Üye 3: 3.000,25", "A toplam 6.000,75", "Grup B", "Üye 4: 4.000,25",
                              "Üye 5: 5.000,25", "B toplam 9.000,50", "Genel 15.001"}));
    }

    void groupStartsNewPage()
    {
        fillSales(5);
        auto ds = open(QStringLiteral("SELECT ID, GRUP, AD FROM RSATIS ORDER BY GRUP, ID"));
        ReportDesign d = pagedDesign(false);
        ReportBand gh = band(ReportBand::Kind::GroupHeader, QStringLiteral("GroupHeader1"), 20,
                             {memo(QStringLiteral("G"), QStringLiteral("[frDB.GRUP]"))});
        // The bracketed form without quotes is also accepted as a condition.
        gh.condition = QStringLiteral("[frDB.GRUP]");
        gh.startNewPage = true;
        d.bands.insert(2, gh);
        ReportLayout layout(d);
        layout.setSlot(QStringLiteral("frDB"), ds.get());
        const PageModel model = layout.run();
        // Only a change of group forces a page, so group A does not get an empty page in front of
        // it, and the five rows make two pages.
        QCOMPARE(model.pages.size(), 2);
        QVERIFY(model.pages.at(0).texts().contains(QStringLiteral("A")));
        QVERIFY(model.pages.at(1).texts().contains(QStringLiteral("B")));
        QVERIFY(model.pages.at(1).texts().contains(QStringLiteral("4 Üye 4")));
        QCOMPARE(model.pages.at(1).texts().last(), QStringLiteral("Sayfa 2/2"));
    }

    void masterDetail_data()
    {
        QTest::addColumn<QString>("mfield");
        QTest::addColumn<QString>("dfield");
        QTest::addColumn<QStringList>("texts");
        // MFIELD may be quoted or list several fields with ';', paired with DFIELD by position.
        // All sales and details in group A make both rows give the same texts.
        QTest::newRow("linked") << "'ID'"
                                << "SATISID"
                                << QStringList {"Üye 1", "  Havlu 2", "  Masaj 1", "  * 1/Havlu",
                                                "Üye 2", "Üye 3",     "  Sauna 4", "  * 1/Sauna"};
        QTest::newRow("two fields")
            << "ID;GRUP"
            << "SATISID;GRUP" << QStringList {"Üye 1", "  Havlu 2", "  Masaj 1", "  * 1/Havlu",
                                              "Üye 2", "Üye 3",     "  Sauna 4", "  * 1/Sauna"};
    }
    void masterDetail()
    {
        QFETCH(QString, mfield);
        QFETCH(QString, dfield);
        QFETCH(QStringList, texts);
        fillSales(3);
        m_fx->exec(QStringLiteral(
            "CREATE TABLE RDETAY (ID INTEGER PRIMARY KEY, SATISID INTEGER, GRUP VARCHAR(10), "
            "KALEM VARCHAR(20), MIKTAR INTEGER)"));
        // SATISID 9 matches no sale, so "Yok" never prints. Sale 2 has no details.
        m_fx->exec(
            QStringLiteral("INSERT INTO RDETAY VALUES (1,1,'A','Havlu',2),(2,3,'A','Sauna',4),"
                           "(3,1,'A','Masaj',1),(4,9,'A','Yok',7)"));
        auto master = open(QStringLiteral("SELECT ID, GRUP, AD FROM RSATIS ORDER BY ID"));
        auto detail
            = open(QStringLiteral("SELECT SATISID, GRUP, KALEM, MIKTAR FROM RDETAY ORDER BY ID"));
        auto second = open(
            QStringLiteral("SELECT SATISID, GRUP, KALEM FROM RDETAY WHERE MIKTAR > 1 ORDER BY ID"));
        ReportDesign d;
        d.setVariable(QStringLiteral("MFIELD"), mfield);
        d.setVariable(QStringLiteral("DFIELD"), dfield);
        d.bands = {
            band(ReportBand::Kind::MasterData, QStringLiteral("MasterData1"), 20,
                 {memo(QStringLiteral("M"), QStringLiteral("[frDB.AD]"))}, QStringLiteral("frDB")),
            band(ReportBand::Kind::DetailData, QStringLiteral("DetailData1"), 20,
                 {memo(QStringLiteral("D"), QStringLiteral("  [frDB2.KALEM] [frDB2.MIKTAR]"))},
                 QStringLiteral("frDB2")),
            band(ReportBand::Kind::SubDetailData, QStringLiteral("SubDetailData1"), 20,
                 {memo(QStringLiteral("S"), QStringLiteral("  * [Line#]/[frDB3.\"KALEM\"]"))},
                 QStringLiteral("frDB3"))};
        ReportLayout layout(d);
        layout.setSlot(QStringLiteral("frDB"), master.get());
        layout.setSlot(QStringLiteral("frDB2"), detail.get());
        layout.setSlot(QStringLiteral("frDB3"), second.get());
        const PageModel model = layout.run();
        QCOMPARE(layout.problems(), QStringList());
        // Details are shown per master row in ID order, and the sub-detail, which only keeps rows
        // with MIKTAR over 1, follows them. Line# restarts at 1 for each master, as "* 1/Sauna"
        // under sale 3 shows.
        QCOMPARE(model.texts(), texts);
        // the data sets' own positions are not moved
        QCOMPARE(master->recNo(), 0);
        QCOMPARE(detail->recNo(), 0);
    }

    // The design's own detail statements feed "frDB2" and "frDB3"; a missing link is said and
    // the report still runs, a failing statement is said and its band stays empty.
    void detailQueries_data()
    {
        QTest::addColumn<QString>("sqld");
        QTest::addColumn<QString>("mfield");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("texts");
        const QString sql = QStringLiteral("SELECT SATISID, KALEM FROM RDETAY ORDER BY ID");
        QTest::newRow("linked") << sql << "ID" << true << ""
                                << QStringList {"Üye 1", "Havlu", "Üye 2", "Sauna"};
        QTest::newRow("no MFIELD")
            << sql << "" << true << "Detay SQL İçin Master Field Tanımlayınız : MFIELD ?"
            << QStringList {"Üye 1", "Havlu", "Sauna", "Üye 2", "Havlu", "Sauna"};
        // The failing statement leaves "frDB2" unbound, so only the master rows print.
        QTest::newRow("failing statement") << "SELECT NOPE FROM YOKTABLO"
                                           << "ID" << false << "" << QStringList {"Üye 1", "Üye 2"};
    }
    void detailQueries()
    {
        QFETCH(QString, sqld);
        QFETCH(QString, mfield);
        QFETCH(bool, opened);
        QFETCH(QString, message);
        QFETCH(QStringList, texts);
        fillSales(2);
        m_fx->exec(QStringLiteral("CREATE TABLE RDETAY (ID INTEGER PRIMARY KEY, SATISID INTEGER, "
                                  "KALEM VARCHAR(20))"));
        m_fx->exec(QStringLiteral("INSERT INTO RDETAY VALUES (1,1,'Havlu'),(2,2,'Sauna')"));
        auto master = open(QStringLiteral("SELECT ID, AD FROM RSATIS ORDER BY ID"));
        ReportDesign d;
        d.setVariable(QStringLiteral("SQLD"), sqld);
        if (!mfield.isEmpty())
            d.setVariable(QStringLiteral("MFIELD"), mfield);
        d.setVariable(QStringLiteral("DFIELD"), QStringLiteral("SATISID"));
        d.bands = {band(ReportBand::Kind::MasterData, QStringLiteral("MasterData1"), 20,
                        {memo(QStringLiteral("M"), QStringLiteral("[frDB.AD]"))},
                        QStringLiteral("frDB")),
                   band(ReportBand::Kind::DetailData, QStringLiteral("DetailData1"), 20,
                        {memo(QStringLiteral("D"), QStringLiteral("[frDB2.KALEM]"))},
                        QStringLiteral("frDB2"))};
        TDDSet first(nullptr, QStringLiteral("qDetay")), second(nullptr, QStringLiteral("qDetay2"));
        const DetailQueries::Result r = DetailQueries::open(d, m_fx->db(), 0, first, second);
        QCOMPARE(r.first, opened);
        // No SQLD2 is set, so the second data set is never opened.
        QVERIFY(!r.second);
        if (opened)
            QCOMPARE(r.messages, message.isEmpty() ? QStringList() : QStringList {message});
        else
            QCOMPARE(r.messages.size(), 1); // the statement's error
        ReportLayout layout(d);
        layout.setSlot(QStringLiteral("frDB"), master.get());
        // Binding only an opened data set keeps a failed statement from filling the band.
        if (r.first)
            layout.setSlot(QStringLiteral("frDB2"), &first);
        QCOMPARE(layout.run().texts(), texts);
    }

    void detailLinkProblems_data()
    {
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QString>("message");
        QTest::newRow("no detail query") << QStringList {} << "";
        // A message about a missing MFIELD or DFIELD appears only when SQLD or SQLD2 is set. With
        // no detail query, nothing is reported.
        QTest::newRow("no MFIELD") << QStringList {"SQLD", "DFIELD"}
                                   << "Detay SQL İçin Master Field Tanımlayınız : MFIELD ?";
        QTest::newRow("no DFIELD") << QStringList {"SQLD2", "MFIELD"}
                                   << "Detay SQL İçin Detay Field Tanımlayınız  : DFIELD ?";
        QTest::newRow("complete") << QStringList {"SQLD", "MFIELD", "DFIELD"} << "";
    }
    void detailLinkProblems()
    {
        QFETCH(QStringList, variables);
        QFETCH(QString, message);
        ReportDesign d;
        for (const QString &v : variables)
            d.setVariable(v, QStringLiteral("ID"));
        QCOMPARE(ReportLayout::detailLinkProblem(d), message);
    }

    void datesAndTimes()
    {
        fillSales(2);
        auto ds = open(QStringLiteral("SELECT ID, TARIH FROM RSATIS ORDER BY ID"));
        ReportDesign d;
        d.bands = {band(
            ReportBand::Kind::MasterData, QStringLiteral("MasterData1"), 20,
            {memo(QStringLiteral("T"), QStringLiteral("[frDB.TARIH]"),
                  QStringLiteral("dd.MM.yyyy")),
             memo(QStringLiteral("S"), QStringLiteral("[frDB.TARIH]"), QStringLiteral("HH:MM"))},
            QStringLiteral("frDB"))};
        ReportLayout layout(d);
        layout.setSlot(QStringLiteral("frDB"), ds.get());
        // Row 1 is 2026-03-02 09:01:30, so "dd.MM.yyyy" gives "02.03.2026". In "HH:MM" the MM is
        // shown as minutes, "09:01".
        QCOMPARE(layout.run().texts(), QStringList({"02.03.2026", "09:01", "03.03.2026", "09:02"}));
    }

    void unreadableExpressionsShowEmpty()
    {
        fillSales(1);
        auto ds = open(QStringLiteral("SELECT ID, AD FROM RSATIS"));
        ReportDesign d;
        // The variable holds a quoted literal, which prints without its quotes. The "<" and ">"
        // outside brackets are printed as written.
        d.setVariable(QStringLiteral("FIRMA"), QStringLiteral("'Zomar Spa'"));
        d.bands
            = {band(ReportBand::Kind::ReportTitle, QStringLiteral("T"), 20,
                    {memo(QStringLiteral("A"), QStringLiteral("<[FIRMA]> [BASLIK] [frDB4.X]"))}),
               band(ReportBand::Kind::MasterData, QStringLiteral("MasterData1"), 20,
                    {memo(QStringLiteral("B"), QStringLiteral("[frDB.AD]/[frDB.YOK]"))},
                    QStringLiteral("frDB"))};
        ReportLayout layout(d);
        layout.setSlot(QStringLiteral("frDB"), ds.get());
        // The value is set as "Baslik" but found through "[BASLIK]", so the lookup ignores case.
        layout.setValue(QStringLiteral("Baslik"), QStringLiteral("Ocak"));
        // The unbound frDB4 and the unknown field print as empty text; the trailing space before
        // "[frDB4.X]" remains.
        QCOMPARE(layout.run().texts(), QStringList({"<Zomar Spa> Ocak ", "Üye 1/"}));
        QCOMPARE(layout.problems(),
                 QStringList({"Veri kümesi bağlanmamış: frDB4", "Alan bulunamadı: frDB.YOK"}));
    }

    // Pictures, frames, barcodes (their text for now) and filled memos reach the paper.
    void paintsItems()
    {
        fillSales(1);
        auto ds = open(QStringLiteral("SELECT ID, AD FROM RSATIS"));
        ReportDesign d;
        d.marginLeftMm = d.marginTopMm = 0;
        ReportObject head = memo(QStringLiteral("H"), QStringLiteral("Ad"));
        head.fill = QColor(0x80, 0, 0);
        head.rect = QRectF(0, 0, 100, 20);
        ReportObject logo;
        logo.kind = ReportObject::Kind::Picture;
        logo.name = QStringLiteral("Logo");
        logo.rect = QRectF(200, 0, 40, 40);
        QImage red(4, 4, QImage::Format_RGB32);
        red.fill(Qt::red);
        logo.picture = red;
        ReportObject code;
        code.kind = ReportObject::Kind::Barcode;
        code.name = QStringLiteral("Barkod");
        code.text = QStringLiteral("[frDB.ID]-[frDB.AD]");
        code.rect = QRectF(300, 0, 100, 20);
        d.bands = {band(ReportBand::Kind::MasterData, QStringLiteral("MasterData1"), 40,
                        {head, logo, code}, QStringLiteral("frDB"))};
        ReportLayout layout(d);
        layout.setSlot(QStringLiteral("frDB"), ds.get());
        const PageModel model = layout.run();
        QCOMPARE(model.pages.size(), 1);
        // Items keep the band's object order (head, logo, barcode), and the barcode's text expands
        // its fields.
        QCOMPARE(model.pages.first().items.at(2).text, QStringLiteral("1-Üye 1"));
        QCOMPARE(model.pages.first().items.at(1).picture.pixelColor(0, 0), QColor(Qt::red));
        QImage paper(500, 60, QImage::Format_RGB32);
        paper.fill(Qt::white);
        QPainter painter(&paper);
        ReportRender::paintPage(painter, model.pages.first());
        painter.end();
        // With zero margins the painted coordinates match item rects. (90,15) lies inside the
        // filled head, and (220,20) inside the scaled red logo.
        QCOMPARE(paper.pixelColor(90, 15), QColor(0x80, 0, 0));
        QCOMPARE(paper.pixelColor(220, 20), QColor(Qt::red));
        bool bars = false; // the barcode's modules inside its place
        for (int x = 300; x < 400 && !bars; ++x)
            bars = paper.pixelColor(x, 10) == QColor(Qt::black);
        QVERIFY(bars);
        // (450,10) is outside every item, so it stays unpainted.
        QCOMPARE(paper.pixelColor(450, 10), QColor(Qt::white));
    }

    // A picture whose text names a field shows each row's image from that field's bytes; an
    // empty value or bytes that are no image leave its place empty, and no problem is listed.
    void picturesFromAField()
    {
        const SqlDialect &sql = m_fx->db().dialect();
        m_fx->exec(QStringLiteral("CREATE TABLE RRESIM (ID INTEGER PRIMARY KEY, RESIM ")
                   + sql.blobType() + QLatin1Char(')'));
        auto encoded = [](const QColor &color, const char *format) {
            QImage image(20, 20, QImage::Format_RGB32);
            image.fill(color);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, format);
            return bytes;
        };
        // The rows hold a PNG, a JPG, NULL, bytes that are no image, and an empty value, in that
        // order.
        m_fx->exec(QStringLiteral("INSERT INTO RRESIM (ID,RESIM) VALUES (1,%1),(2,%2),(3,NULL),"
                                  "(4,%3),(5,%4)")
                       .arg(sql.blobLiteral(encoded(QColor(200, 0, 0), "PNG")),
                            sql.blobLiteral(encoded(QColor(0, 160, 0), "JPG")),
                            sql.blobLiteral(QByteArray("\xff\xd8\xff kırık resim")),
                            sql.blobLiteral(QByteArray())));
        auto rows = open(QStringLiteral("SELECT ID,RESIM FROM RRESIM ORDER BY ID"));

        ReportDesign d;
        d.marginLeftMm = d.marginTopMm = 0;
        ReportObject photo;
        photo.kind = ReportObject::Kind::Picture;
        photo.name = QStringLiteral("Foto");
        photo.text = QStringLiteral("[frDB.\"RESIM\"]");
        photo.rect = QRectF(0, 0, 40, 40);
        d.bands = {band(ReportBand::Kind::MasterData, QStringLiteral("MasterData1"), 40,
                        {photo, memo(QStringLiteral("No"), QStringLiteral("[frDB.ID]"))},
                        QStringLiteral("frDB"))};
        // the field goes through the design file
        ReportDesign read;
        QString error;
        // The design goes through toXml and fromXml before the run, so the field reference has to
        // survive the file.
        QVERIFY2(read.fromXml(d.toXml(), &error), qPrintable(error));
        QCOMPARE(read.findObject(QStringLiteral("Foto"))->text, photo.text);

        ReportLayout layout(read);
        layout.setSlot(QStringLiteral("frDB"), rows.get());
        const PageModel model = layout.run();
        QCOMPARE(layout.problems(), QStringList());
        QCOMPARE(model.problems, QStringList());
        QCOMPARE(model.pages.size(), 1);
        QImage paper(100, 200, QImage::Format_RGB32);
        paper.fill(Qt::white);
        QPainter painter(&paper);
        ReportRender::paintPage(painter, model.pages.first());
        painter.end();
        // JPG is lossy, so the green row is checked within 12 per channel, while the PNG red must
        // match exactly.
        auto near = [](const QColor &a, const QColor &b) {
            return qAbs(a.red() - b.red()) < 12 && qAbs(a.green() - b.green()) < 12
                && qAbs(a.blue() - b.blue()) < 12;
        };
        // Rows stack at 40 units each, so y=20 is row 1 and y=60 row 2. y=100, 140 and 180 are
        // rows 3 to 5, which stay white.
        QCOMPARE(paper.pixelColor(20, 20), QColor(200, 0, 0));
        QVERIFY2(near(paper.pixelColor(20, 60), QColor(0, 160, 0)),
                 qPrintable(paper.pixelColor(20, 60).name()));
        for (int y : {100, 140, 180}) // NULL, broken, empty
            QCOMPARE(paper.pixelColor(20, y), QColor(Qt::white));

        // a picture whose text is no field says so
        ReportDesign wrong = d;
        wrong.bands[0].objects[0].text = QStringLiteral("Resim");
        ReportLayout other(wrong);
        other.setSlot(QStringLiteral("frDB"), rows.get());
        other.run();
        // The problem names both the object and its text.
        QCOMPARE(other.problems(), QStringList({"Resim alanı okunamadı: Foto: Resim"}));
    }

    // HTML carries a picture as an embedded PNG, kept in proportion inside its place as the
    // pages paint it; an empty picture writes nothing.
    void htmlShowsPictures()
    {
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(QColor(200, 30, 30));
        // The model is built by hand, so only ReportRender is tested.
        PageModel model;
        model.pageWidth = 500;
        model.pageHeight = 300;
        ReportPage page;
        PageItem picture;
        picture.kind = ReportObject::Kind::Picture;
        picture.objectName = QStringLiteral("Logo");
        picture.rect = QRectF(10, 20, 100, 100);
        picture.picture = logo;
        PageItem empty = picture;
        empty.objectName = QStringLiteral("Foto");
        empty.picture = QImage();
        page.items << picture << empty;
        model.pages << page;
        const QString html = ReportRender::html(model, QStringLiteral("Logo"));
        const QRegularExpressionMatch img
            = QRegularExpression(QStringLiteral("<img alt=\"Logo\" style=\"([^\"]*)\" "
                                                "src=\"data:image/png;base64,([A-Za-z0-9+/=]+)\">"))
                  .match(html);
        QVERIFY(img.hasMatch());
        // The 40x20 image in a 100x100 place scales to 100 by 50, keeping its 2:1 proportion.
        QVERIFY(img.captured(1).contains(QStringLiteral("width:100.0px")));
        QVERIFY(img.captured(1).contains(QStringLiteral("height:50.0px")));
        QImage back;
        QVERIFY(back.loadFromData(QByteArray::fromBase64(img.captured(2).toLatin1()), "PNG"));
        // The embedded PNG keeps the picture's own 40x20 size; only the style scales it.
        QCOMPARE(back.size(), logo.size());
        QCOMPARE(back.pixelColor(5, 5), QColor(200, 30, 30));
        QVERIFY(!html.contains(QStringLiteral("alt=\"Foto\"")));
    }

    void pdfAndHtml()
    {
        fillSales(86);
        auto ds = open(QStringLiteral("SELECT ID, AD FROM RSATIS ORDER BY ID"));
        const ReportDesign design = pagedDesign(true);
        ReportLayout layout(design);
        layout.setSlot(QStringLiteral("frDB"), ds.get());
        const PageModel model = layout.run();
        // 86 rows give 40, 45 and 1 rows, and the summary fits after the last row, so there are
        // three pages.
        QCOMPARE(model.pages.size(), 3);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Rapor.pdf"));
        QString error;
        QVERIFY2(ReportRender::writePdf(model, path, &error), qPrintable(error));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray pdf = f.readAll();
        QVERIFY(pdf.startsWith("%PDF-"));
        // "/Type /Page" is counted only when followed by a newline, CR, slash or space, so "/Type
        // /Pages" entries are excluded.
        QCOMPARE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page/")
                     + pdf.count("/Type /Page "),
                 3);
        const QString html = ReportRender::html(model, QStringLiteral("Satış & Liste"));
        // The title text is HTML-escaped.
        QVERIFY(html.contains(QStringLiteral("<title>Satış &amp; Liste</title>")));
        QCOMPARE(html.count(QStringLiteral("class=\"page\"")), 3);
        QVERIFY(html.contains(QStringLiteral(">86 Üye 86</div>")));
        QVERIFY(html.contains(QStringLiteral(">Sayfa 3/3</div>")));

        ReportDesign wide = design;
        // Landscape swaps the page size, and the PDF media box follows it.
        wide.landscape = true;
        ReportLayout again(wide);
        again.setSlot(QStringLiteral("frDB"), ds.get());
        const PageModel across = again.run();
        QVERIFY(across.pageWidth > across.pageHeight);
        const QString second = dir.filePath(QStringLiteral("Yatay.pdf"));
        QVERIFY(ReportRender::writePdf(across, second, &error));
        QFile g(second);
        QVERIFY(g.open(QIODevice::ReadOnly));
        // the media box is wider than tall
        const QRegularExpressionMatch box
            = QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"))
                  .match(QString::fromLatin1(g.readAll()));
        QVERIFY(box.hasMatch());
        QVERIFY(box.captured(1).toDouble() > box.captured(2).toDouble());
    }
};

// Uses the application form rather than the GUI-less one, since these tests paint text onto images
// and write PDFs.
QTEST_MAIN(tst_ReportLayout)
#include "tst_reportlayout.moc"
