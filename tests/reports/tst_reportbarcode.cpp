/*
 * Paints barcode page items through ReportRender onto white images and reads the bars back pixel
 * by pixel to check Code 128 and QR output, the text fallback, the HTML export and the design XML.
 * The helpers form a chain: barcode() builds a PageItem, and painted() renders it alone on a page.
 * runs() then turns one pixel row into widths of dark and light runs, modules() divides them by
 * the narrowest run, and pattern() writes a stretch of module counts as digits to compare with
 * Code 128 start and stop patterns. Only the last test opens a database through m_fx, which
 * cleanup() drops after every test function.
 */
#include "TestFixture.h"

#include "core/DDSet.h"
#include "reports/design/ReportBarcode.h"
#include "reports/design/ReportLayout.h"
#include "reports/design/ReportRender.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <memory>
#include <numeric>

// Registers the symbology enum with the meta-type system so QTest data columns and QFETCH can
// carry it.
Q_DECLARE_METATYPE(ReportObject::Symbology)

// Barcode objects of designed reports: Code 128 and QR painted as modules, the same text
// always the same bars, texts a symbology cannot carry shown as text in a frame and listed,
// and the member card's number printed so that the desk reads it back.
class tst_ReportBarcode : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;

    // Every test item gets the same object name and an 8-point DejaVu Sans font, so the text drawn
    // under tall Code 128 symbols comes out the same in every test.
    static PageItem barcode(const QString &text, ReportObject::Symbology symbology,
                            const QRectF &rect)
    {
        PageItem item;
        item.kind = ReportObject::Kind::Barcode;
        item.objectName = QStringLiteral("Barkod");
        item.text = text;
        item.symbology = symbology;
        item.rect = rect;
        item.fontFamily = QStringLiteral("DejaVu Sans");
        item.fontSize = 8;
        return item;
    }

    // Renders the one item on a white RGB32 image, so anything the item does not paint stays
    // white. The painter is ended before returning, so all painting is finished in the returned
    // image.
    static QImage painted(const PageItem &item, const QSize &size)
    {
        QImage paper(size, QImage::Format_RGB32);
        paper.fill(Qt::white);
        QPainter painter(&paper);
        ReportPage page;
        page.items << item;
        ReportRender::paintPage(painter, page);
        painter.end();
        return paper;
    }

    // A pixel counts as dark when its grey level is below 128, half of the 0–255 range, so
    // anti-aliased edges fall to whichever side they are nearer.
    static bool dark(const QImage &image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

    // Widths of the dark and light runs of a row, from the first dark pixel to the last.
    static QVector<int> runs(const QImage &image, int y, int *firstDark = nullptr)
    {
        // The first pass finds the leftmost and rightmost dark pixels, so the light margins
        // outside them never become runs.
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x)
            if (dark(image, x, y)) {
                if (first < 0)
                    first = x;
                last = x;
            }
        if (firstDark)
            *firstDark = first;
        QVector<int> out;
        // A row with no dark pixel gives an empty vector and leaves *firstDark at -1.
        if (first < 0)
            return out;
        // The second pass starts on a dark run and closes a run at each change of colour. For a
        // row "..##.#.." it yields {2, 1, 1} with first at 2.
        bool current = true;
        int width = 0;
        for (int x = first; x <= last; ++x) {
            if (dark(image, x, y) == current) {
                ++width;
                continue;
            }
            out << width;
            current = !current;
            width = 1;
        }
        out << width;
        return out;
    }

    // The run widths in modules; empty when some run is not a whole number of modules.
    static QVector<int> modules(const QVector<int> &widths)
    {
        if (widths.isEmpty())
            return {};
        // The narrowest run is taken as one module. Widths {4, 2, 6} give a module of 2 and counts
        // {2, 1, 3}, while {3, 2} gives an empty result because 3 is not a multiple of 2.
        const int module = *std::min_element(widths.begin(), widths.end());
        QVector<int> out;
        for (int w : widths) {
            if (w % module != 0)
                return {};
            out << w / module;
        }
        return out;
    }

    static QString pattern(const QVector<int> &m, int from, int count)
    {
        QString out;
        // Writes each count as decimal digits from index from onward and stops early at the end of
        // m. In the tests the counts are checked to be 1 to 4, so each count is one digit.
        for (int i = from; i < from + count && i < m.size(); ++i)
            out += QString::number(m.at(i));
        return out;
    }

private slots:
    void cleanup() { m_fx.reset(); }

    // A Code 128 symbol of n symbol characters (start and check added) is 11 × (n + 2) + 13
    // modules: three bars and three spaces per character, four bars in the stop.
    void code128Modules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("characters");
        // start is the expected six-module start character. An empty value, as in the capitals
        // row, skips that check.
        QTest::addColumn<QString>("start");
        QTest::newRow("letters, set B") << QStringLiteral("Kart") << 4 << QStringLiteral("211214");
        QTest::newRow("capitals") << QStringLiteral("ROVIDUD") << 7 << QString();
        // Eight digits go in as four digit pairs, so this row counts 4 symbol characters, the same
        // as "Kart".
        QTest::newRow("card number, digit pairs")
            << QStringLiteral("00123456") << 4 << QStringLiteral("211232");
    }
    void code128Modules()
    {
        QFETCH(QString, text);
        QFETCH(int, characters);
        QFETCH(QString, start);
        const PageItem item
            = barcode(text, ReportObject::Symbology::Code128, QRectF(20, 10, 400, 50));
        const QImage image = painted(item, QSize(440, 70));
        int first = -1;
        // Row 30 crosses the bars, since the object spans rows 10 to 60, and first receives the x
        // of the leftmost bar.
        const QVector<int> widths = runs(image, 30, &first);
        const QVector<int> m = modules(widths);
        QVERIFY2(!m.isEmpty(), "every bar and space is a whole number of modules");
        // For "Kart", with 4 characters, this is 6 × 6 + 7 = 43 runs, and the next check expects
        // 11 × 6 + 13 = 79 modules.
        QCOMPARE(widths.size(), 6 * (characters + 2) + 7);
        QCOMPARE(std::accumulate(m.begin(), m.end(), 0), 11 * (characters + 2) + 13);
        for (int w : m)
            QVERIFY(w >= 1 && w <= 4);
        if (!start.isEmpty())
            QCOMPARE(pattern(m, 0, 6), start);
        QCOMPARE(pattern(m, m.size() - 7, 7), QStringLiteral("2331112")); // the stop
        // the quiet zone of ten modules stays light inside the object
        const int module = widths.at(0) / m.at(0);
        // The object starts at x 20, so the first bar must stand at least ten modules further
        // right.
        QVERIFY(first - 20 >= 10 * module);
        // the bars are as tall as the object less the text under them
        QVERIFY(dark(image, first, 11));
        QVERIFY(!dark(image, first, 58));
    }

    void samePatternForSameText()
    {
        // Renders a 300 × 30 Code 128 image of a text. Equal texts must give identical images, and
        // texts differing in one digit must give different ones.
        const auto one = [](const QString &text) {
            return painted(barcode(text, ReportObject::Symbology::Code128, QRectF(0, 0, 300, 30)),
                           QSize(300, 30));
        };
        QCOMPARE(one(QStringLiteral("KART-0042")), one(QStringLiteral("KART-0042")));
        QVERIFY(one(QStringLiteral("KART-0042")) != one(QStringLiteral("KART-0043")));
        // QR is compared on the encoded module matrix rather than on pixels. Two separate
        // encodings of the same text must give the same matrix.
        const ReportBarcode::Symbol a
            = ReportBarcode::encode(ReportObject::Symbology::Qr, QStringLiteral("Üye 42"));
        const ReportBarcode::Symbol b
            = ReportBarcode::encode(ReportObject::Symbology::Qr, QStringLiteral("Üye 42"));
        QVERIFY(a.isValid());
        QCOMPARE(a.modules, b.modules);
    }

    // Short objects keep their whole height for the bars; tall ones print the text below.
    void textUnderTallCode128()
    {
        // At 20 units high the bars reach the bottom row 19, so no text line is kept free.
        const QImage flat
            = painted(barcode(QStringLiteral("Kart"), ReportObject::Symbology::Code128,
                              QRectF(0, 0, 300, 20)),
                      QSize(300, 20));
        int first = -1;
        runs(flat, 10, &first);
        QVERIFY(first >= 0);
        QVERIFY(dark(flat, first, 19));

        const QImage tall
            = painted(barcode(QStringLiteral("Kart"), ReportObject::Symbology::Code128,
                              QRectF(0, 0, 300, 60)),
                      QSize(300, 60));
        // Row 5 of the tall symbol and row 10 of the flat one give the same run widths, so the
        // horizontal layout does not depend on the height.
        QCOMPARE(runs(tall, 5), runs(flat, 10));
        // the text line: light where the first bar stands, some ink around the middle
        QVERIFY(!dark(tall, first, 56));
        // Searches rows 50–59 and columns 120–179, around the centre of the 300-wide object, for
        // any dark pixel of the printed text.
        bool ink = false;
        for (int y = 50; y < 60 && !ink; ++y)
            for (int x = 120; x < 180 && !ink; ++x)
                ink = dark(tall, x, y);
        QVERIFY(ink);
    }

    void qrIsSquareWithThreeFinders_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRectF>("rect");
        QTest::newRow("card number") << QStringLiteral("00123456") << QRectF(10, 10, 120, 120);
        QTest::newRow("wide object, Turkish text")
            << QStringLiteral("Şükrü Öztürk 0042") << QRectF(0, 0, 300, 140);
    }
    void qrIsSquareWithThreeFinders()
    {
        QFETCH(QString, text);
        QFETCH(QRectF, rect);
        // The image extends ten pixels past the object's right and bottom edges, so the area
        // around the symbol can be scanned.
        const QImage image = painted(barcode(text, ReportObject::Symbology::Qr, rect),
                                     QSize(int(rect.right()) + 10, int(rect.bottom()) + 10));
        // Takes the bounding box of all dark pixels. The quiet zone is light, so this box is the
        // outline of the symbol.
        int left = image.width(), top = image.height(), right = -1, bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (dark(image, x, y)) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                    top = qMin(top, y);
                    bottom = qMax(bottom, y);
                }
        QVERIFY(right > left);
        const int side = right - left + 1;
        // QR symbols are square, so the height must equal the width.
        QCOMPARE(bottom - top + 1, side);
        // inside the object with the quiet zone of four modules
        const QVector<int> topRow = runs(image, top);
        QVERIFY(!topRow.isEmpty());
        // The top row starts with the top edge of the top-left finder, seven modules of dark,
        // which gives the module width in pixels.
        const int module = topRow.first() / 7;
        QCOMPARE(topRow.first(), 7 * module);
        QCOMPARE(side % module, 0);
        const int size = side / module;
        // QR sides are 17 + 4 × n modules. A 21-module symbol gives (21 − 17) % 4 = 0, and 25
        // gives 8 % 4 = 0.
        QCOMPARE((size - 17) % 4, 0); // 21, 25, … modules
        // The quiet zone of four modules is checked only on the left and right, against the
        // object's rect.
        QVERIFY(left - rect.left() >= 4 * module && rect.right() - right >= 4 * module);

        // a finder: dark ring, light ring, dark 3×3 core
        const auto finderAt = [&](int mx, int my) {
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 7; ++x) {
                    const bool ring = x == 0 || y == 0 || x == 6 || y == 6;
                    const bool core = x >= 2 && x <= 4 && y >= 2 && y <= 4;
                    // Samples the centre of each module, half a module in from its corner, so
                    // anti-aliased edges do not decide the result.
                    const int px = left + (mx + x) * module + module / 2;
                    const int py = top + (my + y) * module + module / 2;
                    if (dark(image, px, py) != (ring || core))
                        return false;
                }
            return true;
        };
        QVERIFY(finderAt(0, 0));
        QVERIFY(finderAt(size - 7, 0));
        QVERIFY(finderAt(0, size - 7));
        // QR puts finders in only three corners, so the bottom-right corner must not show one.
        QVERIFY(!finderAt(size - 7, size - 7));
    }

    // Texts Code 128 cannot carry (letters outside Latin-1, an empty text) and what becomes
    // of them: the text in a frame, exactly as a framed memo shows it, and a listed problem.
    void fallback_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<ReportObject::Symbology>("symbology");
        QTest::newRow("Turkish letters in Code 128")
            << QStringLiteral("ŞİŞLİ-42") << ReportObject::Symbology::Code128;
        QTest::newRow("too long for Code 128")
            << QString(200, QLatin1Char('A')) << ReportObject::Symbology::Code128;
        QTest::newRow("too long for QR")
            << QString(8000, QLatin1Char('7')) << ReportObject::Symbology::Qr;
    }
    void fallback()
    {
        QFETCH(QString, text);
        QFETCH(ReportObject::Symbology, symbology);
        // encode reports failure as an invalid symbol with a non-empty error text. The layout
        // problem below must quote that text.
        const ReportBarcode::Symbol symbol = ReportBarcode::encode(symbology, text);
        QVERIFY(!symbol.isValid());
        QVERIFY(!symbol.error.isEmpty());

        // The failed barcode, painted, must equal pixel for pixel the same item drawn as a framed
        // memo with its text.
        PageItem code = barcode(text, symbology, QRectF(10, 10, 200, 30));
        const QImage shown = painted(code, QSize(220, 50));
        PageItem memo = code;
        memo.kind = ReportObject::Kind::Memo;
        memo.frame = true;
        QCOMPARE(shown, painted(memo, QSize(220, 50)));
        // the frame
        QVERIFY(shown.pixel(10, 25) != QColor(Qt::white).rgb());
        QVERIFY(shown.pixel(110, 10) != QColor(Qt::white).rgb());

        // A one-band design with the same barcode object, run through ReportLayout, still gives
        // its one page. It also lists exactly one problem that names the object and contains the
        // encoder's error.
        ReportDesign d;
        ReportObject o;
        o.kind = ReportObject::Kind::Barcode;
        o.name = QStringLiteral("KartBarkod");
        o.symbology = symbology;
        o.text = text;
        o.rect = QRectF(0, 0, 200, 30);
        ReportBand title;
        title.kind = ReportBand::Kind::ReportTitle;
        title.height = 40;
        title.objects = {o};
        d.bands = {title};
        ReportLayout layout(d);
        const PageModel model = layout.run();
        QCOMPARE(model.pages.size(), 1);
        QCOMPARE(layout.problems().size(), 1);
        QVERIFY(layout.problems().first().contains(QStringLiteral("KartBarkod")));
        QVERIFY(layout.problems().first().contains(symbol.error));
    }

    // HTML carries the bars as an image (the text written instead only when it cannot be
    // encoded).
    void htmlShowsTheBars()
    {
        PageModel model;
        model.pageWidth = 500;
        model.pageHeight = 200;
        ReportPage page;
        page.items << barcode(QStringLiteral("Kart"), ReportObject::Symbology::Code128,
                              QRectF(10, 10, 300, 30))
                   << barcode(QStringLiteral("Şule"), ReportObject::Symbology::Code128,
                              QRectF(10, 60, 300, 30));
        model.pages << page;
        const QString html = ReportRender::html(model, QStringLiteral("Kart"));
        // The encodable item must appear as an img whose alt is its text and whose src is a base64
        // PNG data URI. The capture group is the base64 payload.
        const QRegularExpressionMatch img
            = QRegularExpression(QStringLiteral("<img alt=\"Kart\" [^>]*src=\"data:image/png;"
                                                "base64,([A-Za-z0-9+/=]+)\">"))
                  .match(html);
        QVERIFY(img.hasMatch());
        QImage bars;
        QVERIFY(bars.loadFromData(QByteArray::fromBase64(img.captured(1).toLatin1()), "PNG"));
        // The 300 × 30 object comes out as a 600 × 60 image, two pixels per unit. Its row 30 must
        // still count 11 × 6 + 13 = 79 modules for the four characters of "Kart".
        QCOMPARE(bars.size(), QSize(600, 60));
        const QVector<int> m = modules(runs(bars, 30));
        QCOMPARE(std::accumulate(m.begin(), m.end(), 0), 11 * (4 + 2) + 13);
        // Ş lies outside Latin-1, so this item must appear only as text in a div and never as an
        // img.
        QVERIFY(html.contains(QStringLiteral(">Şule</div>")));
        QVERIFY(!html.contains(QStringLiteral("alt=\"Şule\"")));
    }

    void emptyTextPaintsNothing()
    {
        // An empty text paints neither bars nor the framed-text fallback, so the image must equal
        // an all-white one of the same size.
        const QImage image
            = painted(barcode(QString(), ReportObject::Symbology::Code128, QRectF(0, 0, 100, 30)),
                      QSize(100, 30));
        QImage white(100, 30, QImage::Format_RGB32);
        white.fill(Qt::white);
        QCOMPARE(image, white);
    }

    void designKeepsSymbology_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<ReportObject::Symbology>("symbology");
        // Without the attribute the object reads as Code 128. An unknown value makes the whole
        // read fail.
        QTest::newRow("none: Code 128") << QString() << true << ReportObject::Symbology::Code128;
        QTest::newRow("code128") << QStringLiteral(" symbology=\"code128\"") << true
                                 << ReportObject::Symbology::Code128;
        QTest::newRow("qr") << QStringLiteral(" symbology=\"qr\"") << true
                            << ReportObject::Symbology::Qr;
        QTest::newRow("unknown") << QStringLiteral(" symbology=\"pdf417\"") << false
                                 << ReportObject::Symbology::Code128;
    }
    void designKeepsSymbology()
    {
        QFETCH(QString, attribute);
        QFETCH(bool, readable);
        QFETCH(ReportObject::Symbology, symbology);
        // %1 takes the attribute together with its leading space. The stretching Memo checks that
        // reading symbology leaves another object's attribute alone and does not give the barcode
        // a stretch.
        const QString xml
            = QStringLiteral(
                  "<RovidudReport version=\"1\"><Band kind=\"MasterData\" name=\"MasterData1\" "
                  "height=\"40\" slot=\"frDB\"><Object kind=\"Barcode\" name=\"Kod\" x=\"0\" "
                  "y=\"0\" "
                  "width=\"200\" height=\"40\"%1><Text>[frDB.\"KARTNO\"]</Text></Object>"
                  "<Object kind=\"Memo\" name=\"Not\" x=\"0\" y=\"0\" width=\"100\" height=\"20\" "
                  "stretch=\"1\"/></Band></RovidudReport>")
                  .arg(attribute);
        ReportDesign d;
        QString error;
        // fromXml returns whether it read the design. On failure the error must name the rejected
        // value.
        QCOMPARE(d.fromXml(xml, &error), readable);
        if (!readable) {
            QVERIFY(error.contains(QStringLiteral("pdf417")));
            return;
        }
        QCOMPARE(d.findObject(QStringLiteral("Kod"))->symbology, symbology);
        QVERIFY(d.findObject(QStringLiteral("Not"))->stretch);
        QVERIFY(!d.findObject(QStringLiteral("Kod"))->stretch);
        // written back and read again the same
        ReportDesign again;
        QVERIFY2(again.fromXml(d.toXml(), &error), qPrintable(error));
        QCOMPARE(again.findObject(QStringLiteral("Kod"))->symbology, symbology);
        QVERIFY(again.findObject(QStringLiteral("Not"))->stretch);
        // toXml writes the attribute even for the default Code 128.
        QVERIFY(d.toXml().contains(symbology == ReportObject::Symbology::Qr
                                       ? QStringLiteral("symbology=\"qr\"")
                                       : QStringLiteral("symbology=\"code128\"")));
    }

    // The member card prints the card number as the bars, nothing added, so that a reader at
    // the desk types exactly the number the card box looks up.
    void memberCardCarriesTheCardNumber()
    {
        // The test is skipped without a database engine. Otherwise it builds a two-row card table
        // and a dataset that feeds slot frDB.
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        m_fx->exec(QStringLiteral("CREATE TABLE RKART (ID INTEGER PRIMARY KEY, "
                                  "KARTNO VARCHAR(20), ADI VARCHAR(30))"));
        m_fx->exec(QStringLiteral("INSERT INTO RKART (ID,KARTNO,ADI) VALUES "
                                  "(1,'00012345','Ayşe'),(2,'K-77','Şule')"));
        TDDSet ds(nullptr, QStringLiteral("q"));
        ds.setConnection(&m_fx->db());
        ds.setCommandText(QStringLiteral("SELECT ID, KARTNO, ADI FROM RKART ORDER BY ID"));
        ds.open();

        // An 85 × 54 page with no margins. newPage on the data band puts each of the two records
        // on its own page, hence two pages.
        const QString xml = QStringLiteral(
            "<RovidudReport version=\"1\"><Page width=\"85\" height=\"54\" "
            "orientation=\"portrait\" left=\"0\" top=\"0\" right=\"0\" bottom=\"0\"/>"
            "<Band kind=\"MasterData\" name=\"MasterData1\" height=\"180\" slot=\"frDB\" "
            "newPage=\"1\"><Object kind=\"Barcode\" name=\"Kod\" x=\"10\" y=\"10\" width=\"300\" "
            "height=\"60\" size=\"8\"><Text>[frDB.\"KARTNO\"]</Text></Object>"
            "<Object kind=\"Barcode\" name=\"Karekod\" x=\"10\" y=\"80\" width=\"90\" "
            "height=\"90\" symbology=\"qr\"><Text>[frDB.\"KARTNO\"]</Text></Object>"
            "</Band></RovidudReport>");
        ReportDesign d;
        QString error;
        QVERIFY2(d.fromXml(xml, &error), qPrintable(error));
        ReportLayout layout(d);
        layout.setSlot(QStringLiteral("frDB"), &ds);
        const PageModel model = layout.run();
        // Both numbers can be encoded in both symbologies, so the layout must list no problem.
        QCOMPARE(layout.problems(), QStringList());
        QCOMPARE(model.pages.size(), 2);
        const QStringList numbers = {QStringLiteral("00012345"), QStringLiteral("K-77")};
        for (int p = 0; p < 2; ++p) {
            const ReportPage &page = model.pages.at(p);
            QCOMPARE(page.items.size(), 2);
            QCOMPARE(page.items.at(0).text, numbers.at(p));
            QCOMPARE(page.items.at(0).symbology, ReportObject::Symbology::Code128);
            QCOMPARE(page.items.at(1).text, numbers.at(p));
            QCOMPARE(page.items.at(1).symbology, ReportObject::Symbology::Qr);
            const ReportBarcode::Symbol symbol
                = ReportBarcode::encode(page.items.at(0).symbology, page.items.at(0).text);
            // humanReadable equals the raw card number, so nothing is added to the printed text.
            QCOMPARE(symbol.humanReadable, numbers.at(p));
            // the bars on paper: start, check and stop around the number only
            QImage paper(int(model.pageWidth), int(model.pageHeight), QImage::Format_RGB32);
            paper.fill(Qt::white);
            QPainter painter(&paper);
            ReportRender::paintPage(painter, page);
            painter.end();
            // Row 30 of the page crosses the Kod bars, which span y 10 to 70.
            const QVector<int> m = modules(runs(paper, 30));
            QVERIFY(!m.isEmpty());
            // eight digits go in four pairs of set C; "K-77" is four characters of set B
            const int characters = 4;
            // Both pages thus expect 11 × 6 + 13 = 79 modules.
            QCOMPARE(std::accumulate(m.begin(), m.end(), 0), 11 * (characters + 2) + 13);
        }
    }
};

QTEST_MAIN(tst_ReportBarcode)
#include "tst_reportbarcode.moc"
