/*
 * Tests CharacterPrinting's text for character printers. The paging tests cover form feeds with
 * the page header repeated after each one. Others cover the condensed and final form feed control
 * characters, finding a page header in the report itself, and encoding lines into DOS code page
 * bytes with CR LF. The rest write spool files under fresh numbered names and read the options
 * from the workstation settings. Every test but the settings test works on plain string lists and
 * files; that one needs the engine through TestFixture.
 */
#include "TestFixture.h"

#include "output/CharacterPrinting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Text for a character printer: condensed character, page header, paging, code page, the
// spool file.
class tst_CharacterPrinting : public QObject
{
    Q_OBJECT

    static QStringList numbered(int count)
    {
        // Lines L0 to L(count-1), so each expected line can be rebuilt from its index alone.
        QStringList lines;
        for (int i = 0; i < count; ++i)
            lines << QStringLiteral("L%1").arg(i);
        return lines;
    }
    // Condensed and final form feed are off, so the paging tests see only form feeds and headers.
    static CharacterPrinting::Options plain(int linesPerPage)
    {
        CharacterPrinting::Options o;
        o.condensed = false;
        o.finalFormFeed = false;
        o.linesPerPage = linesPerPage;
        return o;
    }

private slots:
    void paging_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("linesPerPage");
        QTest::addColumn<QList<int>>("pageEnds"); // indexes followed by a form feed and the header
        // The first page takes linesPerPage lines and each later page one line fewer: at 55 a page
        // the breaks fall after 54 and 108, at 10 a page after 9, 18 and 27. The last line never
        // gets a break, so 109 lines give only 54.
        QTest::newRow("110 lines, 55 a page") << 110 << 55 << QList<int>{54, 108};
        QTest::newRow("109 lines: the last line gets none") << 109 << 55 << QList<int>{54};
        QTest::newRow("55 lines: index 54 is the last") << 55 << 55 << QList<int>{};
        QTest::newRow("56 lines") << 56 << 55 << QList<int>{54};
        QTest::newRow("54 lines") << 54 << 55 << QList<int>{};
        QTest::newRow("no paging") << 200 << 0 << QList<int>{};
        QTest::newRow("10 a page") << 30 << 10 << QList<int>{9, 18, 27};
    }
    void paging()
    {
        QFETCH(int, count);
        QFETCH(int, linesPerPage);
        QFETCH(QList<int>, pageEnds);
        const QStringList header{QStringLiteral("Adı   Tutar"), QStringLiteral("----- -----")};
        const QStringList out = CharacterPrinting::pagedLines(numbered(count), header, plain(linesPerPage));
        QStringList expected;
        for (int i = 0; i < count; ++i) {
            // The form feed is appended to the line that ends a page, and the header lines follow
            // as entries of their own.
            if (pageEnds.contains(i))
                expected << QStringLiteral("L%1").arg(i) + QChar(12) << header;
            else
                expected << QStringLiteral("L%1").arg(i);
        }
        QCOMPARE(out, expected);
    }

    void condensedAndFinalFormFeed()
    {
        // With paging off, condensed adds character 15 to the first line only, and the final form
        // feed is a line by itself; no input gives no lines, not even the form feed.
        CharacterPrinting::Options o = plain(0);
        o.condensed = true;
        o.finalFormFeed = true;
        const QStringList out = CharacterPrinting::pagedLines({QStringLiteral("A"), QStringLiteral("B")}, {}, o);
        QCOMPARE(out, (QStringList{QStringLiteral("A") + QChar(15), QStringLiteral("B"), QString(QChar(12))}));
        QVERIFY(CharacterPrinting::pagedLines({}, {}, o).isEmpty());
    }

    void headerFoundInTheReport_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("header");
        // Dash lines within the first three lines are never taken as a header's rule, as the last
        // row shows; the title line just above the rule and the rule make up the header.
        QTest::newRow("after the third line")
            << QStringList{"T", "", "-- --", "x", "Adı  Soyadı", "---- ------  -- --", "a"}
            << QStringList{"Adı  Soyadı", "---- ------  -- --"};
        QTest::newRow("two blanks") << QStringList{"T", "1", "2", "Kod  Ad", "--  --", "a"}
                                    << QStringList{"Kod  Ad", "--  --"};
        // A single run of dashes after a number line is not taken as a header.
        QTest::newRow("none") << QStringList{"T", "1", "2", "3", "-----"} << QStringList{};
        QTest::newRow("only within the first three") << QStringList{"-- --", "-- --", "-- --"} << QStringList{};
    }
    void headerFoundInTheReport()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, header);
        QCOMPARE(CharacterPrinting::findPageHeader(lines), header);
    }

    void foundHeaderIsRepeated()
    {
        QStringList lines = numbered(12);
        lines[4] = QStringLiteral("Kod  Ad");
        lines[5] = QStringLiteral("--  --");
        const QStringList out = CharacterPrinting::pagedLines(lines, {}, plain(10));
        QCOMPARE(out.mid(9, 4), (QStringList{QStringLiteral("L9") + QChar(12), QStringLiteral("Kod  Ad"),
                                             QStringLiteral("--  --"), QStringLiteral("L10")}));
    }

    void bytesInTheDosCodePage()
    {
        CharacterPrinting::Options o = plain(0);
        o.condensed = true;
        o.finalFormFeed = true;
        // The escape and E are written as separate literals because E would otherwise be read as
        // part of the hex escape; the CJK character is outside the code page.
        const QStringList lines{QStringLiteral("\x1b" "EŞİĞÇÖÜ şığçöü"), QStringLiteral("漢 x")};
        const QByteArray bytes = CharacterPrinting::fileBytes(lines, {}, o);
        // The 18 bytes are ESC, E, six capitals, a blank, six small letters, 0x0F and CR LF. The
        // control codes pass unchanged, the character the page lacks becomes "?", and the final
        // form feed has its own CR LF.
        const QByteArray expected = QByteArray("\x1b" "E\x9e\x98\xa6\x80\x99\x9a \x9f\x8d\xa7\x87\x94\x81\x0f\r\n", 18)
                                    + QByteArray("? x\r\n") + QByteArray("\x0c\r\n");
        // Compared as hex so a failure prints readable bytes.
        QCOMPARE(bytes.toHex(' '), expected.toHex(' '));
    }

    void spoolFileIsCreatedAnew()
    {
        QTemporaryDir dir;
        // The Temp folder doesn't exist yet and is made by the first write.
        const QString folder = dir.filePath(QStringLiteral("Temp"));
        QString error;
        const QString first = CharacterPrinting::writeSpoolFile(folder, "abc", &error);
        // Spool files are named Dokum plus a number plus .Txt, starting at 0.
        QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("Dokum0.Txt"));
        // an existing file is never overwritten, even when it could be
        const QString second = CharacterPrinting::writeSpoolFile(folder, "\x0c" "def", &error);
        QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("Dokum1.Txt"));
        QFile a(first), b(second);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), QByteArray("abc"));
        QCOMPARE(b.readAll(), QByteArray("\x0c" "def"));
        QFile::remove(first);
        // Once Dokum0.Txt is removed, number 0 is taken again although Dokum1.Txt still exists, so
        // the lowest unused number wins.
        QCOMPARE(QFileInfo(CharacterPrinting::writeSpoolFile(folder, "x", &error)).fileName(), QStringLiteral("Dokum0.Txt"));
    }

    void spoolFolderThatCannotBeMade()
    {
        QTemporaryDir dir;
        // A plain file with the folder's name makes the folder impossible, so writeSpoolFile
        // returns an empty path and fills the error text.
        QFile blocker(dir.filePath(QStringLiteral("Temp")));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        QString error;
        QVERIFY(CharacterPrinting::writeSpoolFile(blocker.fileName(), "x", &error).isEmpty());
        QVERIFY(!error.isEmpty());
    }

    void settings()
    {
        ROVIDUD_REQUIRE_ENGINE();
        TestFixture fx;
        SettingsStore &s = fx.sdm().settings();
        // The first read on a fresh fixture gives the defaults: condensed on, 55 lines a page,
        // final form feed on, code page IBM857.
        CharacterPrinting::Options o = CharacterPrinting::read(s);
        QVERIFY(o.condensed);
        QCOMPARE(o.linesPerPage, 55);
        QVERIFY(o.finalFormFeed);
        QCOMPARE(o.codePage, QStringLiteral("IBM857"));
        // the defaults were stored for this workstation at the first read
        QCOMPARE(s.TerminalConfigRead(QStringLiteral("Printer"), QStringLiteral("DOS Kod Sayfasi"), QStringLiteral("-")),
                 QStringLiteral("IBM857"));
        s.TerminalConfigWrite(QStringLiteral("Printer"), QStringLiteral("DOS Çıktısında Dar Yazı Komutu Gönder"), QStringLiteral("0"));
        // This value is not a number.
        s.TerminalConfigWrite(QStringLiteral("Printer"), QStringLiteral("DOS Çıktı Satır Sayısı"), QStringLiteral("elli"));
        s.TerminalConfigWrite(QStringLiteral("Printer"), QStringLiteral("Sayfa Sonu Komutu Gonder"), QStringLiteral("0"));
        s.TerminalConfigWrite(QStringLiteral("Printer"), QStringLiteral("DOS Kod Sayfasi"), QStringLiteral("IBM850"));
        o = CharacterPrinting::read(s);
        QVERIFY(!o.condensed);
        QCOMPARE(o.linesPerPage, 0); // not a number: no paging
        QVERIFY(!o.finalFormFeed);
        QCOMPARE(o.codePage, QStringLiteral("IBM850"));
    }
};

QTEST_GUILESS_MAIN(tst_CharacterPrinting)
#include "tst_characterprinting.moc"
