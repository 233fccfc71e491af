/*
 * Qt Test suite for the text report engine. Each test writes a template into the program's Tsr
 * folder, fills a TRT table, and either calls TextReport::render to compare the produced lines or
 * calls TextReport::run with every output sink replaced by a recording lambda. init builds a fresh
 * TestFixture before every test with a fixed clock, Turkish number formatting, list output kind 0
 * and user U1, and cleanup restores the default sinks before dropping the fixture. Within a test
 * the order is table(), then openTable(), then writeTemplate(), then render or run. Most checks
 * are data driven: each *_data slot feeds rows to the slot of the same name.
 */
#include "TestFixture.h"
#include "core/DDSet.h"
#include "output/OutputSinks.h"
#include "output/OutputTable.h"
#include "output/TextReport.h"
#include "output/TextReportFormat.h"
#include "output/TextReportTemplate.h"
#include "output/TextTemplates.h"
#include "security/PasswordPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

// The text report engine: templates with placeholders, printer codes, an SQL line, a band line
// with groups and totals, and the delivery of the result by output kind.
class tst_TextReport : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    // Dereferences the fixture built in init; it is only valid between init and cleanup.
    TestFixture &fx() { return *m_fx; }

    // A placeholder of exactly `width` columns, brackets included.
    static QString ph(const QString &inner, int width)
    {
        // Example: ph(">TUTAR", 11) pads ">TUTAR" to 9 characters, giving "[>TUTAR   ]".
        // leftJustified does not truncate here, so an inner text longer than width - 2 yields a
        // wider placeholder.
        return QLatin1Char('[') + inner.leftJustified(width - 2) + QLatin1Char(']');
    }
    static QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

    // One TRT record; ad, grup, tutar and alacak fill the AD, GRUP, TUTAR and ALACAK columns, and
    // id gives the order openTable reads them in.
    struct Row {
        int id;
        QString ad;
        QString grup;
        double tutar;
        double alacak;
    };

    // Creates TRT with the extra columns GIRSAAT, FONT and TARIH. Every inserted row gets GIRSAAT
    // '14:35:20' and FONT 0, and leaves TARIH unset, which sqlLine fills in with its own inserts.
    void table(const QList<Row> &rows)
    {
        fx().exec(QStringLiteral("CREATE TABLE TRT (ID INTEGER, AD VARCHAR(20), GRUP VARCHAR(5), "
                                 "TUTAR DOUBLE PRECISION, ALACAK DOUBLE PRECISION, GIRSAAT VARCHAR(8), "
                                 "FONT INTEGER, TARIH TIMESTAMP)"));
        // arg(double, 0, 'f', 4) ignores the locale, so the SQL literal always carries a dot
        // decimal even though the report prints Turkish commas.
        for (const Row &r : rows)
            fx().exec(QStringLiteral("INSERT INTO TRT (ID,AD,GRUP,TUTAR,ALACAK,GIRSAAT,FONT) "
                                     "VALUES (%1,%2,%3,%4,%5,'14:35:20',0)")
                          .arg(r.id)
                          .arg(SqlHelpers::SQLQuote(r.ad), SqlHelpers::SQLQuote(r.grup))
                          .arg(r.tutar, 0, 'f', 4)
                          .arg(r.alacak, 0, 'f', 4));
    }
    // The set is opened ordered by ID, and the group and total tests rely on that order for their
    // group changes.
    std::unique_ptr<TDDSet> openTable()
    {
        auto set = std::make_unique<TDDSet>();
        set->eTableName = QStringLiteral("TRT");
        set->eOrder = QStringLiteral("ID");
        set->open();
        return set;
    }
    // QVERIFY inside this helper only returns from the helper. A failed write is recorded, but the
    // calling test carries on.
    void writeTemplate(const QString &name, const QStringList &lines)
    {
        QVERIFY(TextTemplates::writeTemplate(fx().sdm().ProgramSubFolder(QStringLiteral("Tsr")) + name, lines));
    }
    // Uses render rather than run, so no sink is called. header feeds placeholders on ordinary
    // lines, and band supplies the rows of the {...} line.
    TextReport::Rendered render(const QString &name, TDDSet *header, TDDSet *band,
                                const QString &conditions = {})
    {
        TextReportInput input;
        input.templateName = name;
        input.header = header;
        input.band = band;
        input.conditions = conditions;
        return TextReport(fx().sdm()).render(input);
    }

    // Every sink records what reached it.
    struct Recorder {
        // One entry per sink call; the screen, spreadsheet and designed sinks append the title or
        // name they got, so a test can tell which sink ran and with what.
        QStringList calls;
        QStringList lines;
        QStringList pageHeader;
        // Stays -1 unless a table-based sink (spreadsheet, xml, designed) ran.
        int tableRows = -1;
        QString editorPath;
    };
    // Replaces every sink in the installed OutputSinks with lambdas that capture r by reference. r
    // must outlive the run, and cleanup resets the sinks so no later test reaches a dead Recorder.
    static void record(Recorder &r)
    {
        OutputSinks &s = OutputSinks::installed();
        s.screen = [&r](TFSDM &, const QStringList &lines, const QString &title, const QStringList &header) {
            r.calls << QStringLiteral("screen:") + title;
            r.lines = lines;
            r.pageHeader = header;
        };
        s.spreadsheet = [&r](TFSDM &, const OutputTable &rows, const QString &title) {
            r.calls << QStringLiteral("spreadsheet:") + title;
            r.tableRows = rows.rowCount();
        };
        s.textFile = [&r](TFSDM &, const QStringList &lines) {
            r.calls << QStringLiteral("textFile");
            r.lines = lines;
        };
        s.xml = [&r](TFSDM &, const OutputTable &rows) {
            r.calls << QStringLiteral("xml");
            r.tableRows = rows.rowCount();
        };
        s.characterPrinter = [&r](TFSDM &, const QStringList &lines, const QStringList &header) {
            r.calls << QStringLiteral("printer");
            r.lines = lines;
            r.pageHeader = header;
            // The character printer reports success so the run can finish as a successful one.
            return true;
        };
        s.designedReport = [&r](TFSDM &, const QString &name, const OutputTable &rows) {
            r.calls << QStringLiteral("designed:") + name;
            r.tableRows = rows.rowCount();
        };
        s.textEditor = [&r](const QString &path) {
            r.calls << QStringLiteral("editor");
            r.editorPath = path;
        };
    }

private slots:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        // The fixed clock makes BUGUN, BUGUN+n and BUSAAT deterministic. turkishSystem selects dot
        // thousands and comma decimals, as the numbers test shows, and U1 is what PYETKILI prints.
        fx().context.clock = [] { return QDateTime(QDate(2026, 12, 15), QTime(10, 30, 5)); };
        fx().context.turkishSystem = true;
        fx().context.listOutputKind = 0;
        fx().sdm().User = QStringLiteral("U1");
    }
    void cleanup()
    {
        // Sinks are process-wide, so they are reset here rather than left pointing at lambdas of a
        // finished test.
        OutputSinks::installed() = OutputSinks();
        m_fx.reset();
    }

    // ------------------------------------------------------------- ordinary lines

    void ordinaryLine_data()
    {
        // Each row gives a single template line, the AD and TUTAR values of the one table row, and
        // the expected output line.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("ad");
        QTest::addColumn<double>("tutar");
        QTest::addColumn<QString>("expected");
        // No decimals are set, so 1234.5 rounds half up to 1.235 and is right-aligned over all 11
        // columns, brackets included.
        QTest::newRow("right-aligned, no decimals set")
            << ph(">TUTAR", 11) << "X" << 1234.5 << "      1.235";
        // "~2" sets 2 decimals for its own field and also for the later ">" field, which otherwise
        // would round to 1.235.
        QTest::newRow("~2 holds for a later >")
            << ph("~2TUTAR", 11) + " " + ph(">TUTAR", 11) << "X" << 1234.5 << "   1.234,50    1.234,50";
        QTest::newRow("~ with a non-digit: 2")
            << ph("~TUTAR", 10) << "X" << 7.0 << "      7,00";
        QTest::newRow("$ gives 2 decimals") << ph("$TUTAR", 10) << "X" << 12.0 << "     12,00";
        QTest::newRow("centred 3 letters in 11") << ph(":AD", 11) << "ABC" << 0.0 << "    ABC    ";
        // The placeholder "[AD]" is 4 columns wide, so ABCDEFG is cut to ABCD and the 6-column
        // line keeps its length.
        QTest::newRow("long value cut, line keeps its length")
            << "X[AD]Y" << "ABCDEFG" << 0.0 << "XABCDY";
        QTest::newRow("brackets in a value become blanks") << "[AD   ]" << "A[B]C" << 0.0 << "A B C  ";
        // The spelled-out amount is left-aligned and padded to the placeholder's 34 columns.
        QTest::newRow("amount in words")
            << "[%TUTAR                          ]" << "X" << 1250.75
            << QStringLiteral("BinİkiYüzElliTL-YetmişBeşKR       ");
        // *M multiplies by a million: 2 becomes 2.000.000. /M divides: 1500 becomes 0,002 with the
        // 3 decimals set by ~3.
        QTest::newRow("*M") << ph(">TUTAR*M", 15) << "X" << 2.0 << "      2.000.000";
        QTest::newRow("/M with decimals") << ph("~3TUTAR/M", 13) << "X" << 1500.0 << "        0,002";
        // The stored '14:35:20' is printed as 14:35, padded to the 9-column placeholder.
        QTest::newRow("SAAT field as HH:MM") << "[GIRSAAT]" << "X" << 0.0 << "14:35    ";
        // ".1" picks the column at index 1, counting ID as 0, which is AD.
        QTest::newRow("field by position") << "[.1   ]" << "ABC" << 0.0 << "ABC    ";
        QTest::newRow("colon and letter dropped from the name") << "[AD:X  ]" << "ABC" << 0.0 << "ABC     ";
        QTest::newRow("unknown field") << "[NOPE     ]" << "X" << 0.0 << "UNDEFINED  ";
        QTest::newRow("BUGUN") << "[BUGUN    ]" << "X" << 0.0 << "15.12.2026 ";
        // BUGUN+20 adds 20 days to the clock's day, which here moves into the next year.
        QTest::newRow("BUGUN+n") << "[BUGUN+20  ]" << "X" << 0.0 << "04.01.2027  ";
        QTest::newRow("PYETKILI") << "[PYETKILI]" << "X" << 0.0 << "U1        ";
        QTest::newRow("BUSAAT") << "[BUSAAT  ]" << "X" << 0.0 << "10:30:05  ";
        // This row takes the special branch in ordinaryLine, so its expected value is never
        // compared.
        QTest::newRow("FILITRE and UNVAN1 blank") << "<[FILITRE][unvan1 ]>" << "X" << 0.0 << "";
        QTest::newRow("plain text stays") << "Toplam : " << "X" << 0.0 << "Toplam : ";
    }
    // Uses a one-row table as the header set and no band, so the single template line must give
    // exactly one output line.
    void ordinaryLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, ad);
        QFETCH(double, tutar);
        QFETCH(QString, expected);
        table({{1, ad, QStringLiteral("A"), tutar, 0}});
        auto set = openTable();
        writeTemplate(QStringLiteral("T.Rpf"), {line});
        const TextReport::Rendered r = render(QStringLiteral("T.Rpf"), set.get(), nullptr);
        QVERIFY(r.ok);
        QCOMPARE(r.lines.size(), 1);
        // The template line starting with '<' is read as a printer code, so the expected column
        // does not apply.
        if (line.startsWith(QLatin1Char('<'))) {
            // "<[" is read as a wrong printer code: the message, and blanks over the code
            QVERIFY(fx().ui.texts().contains(QString::fromUtf8(TextReportTemplate::wrongPrinterCodeText())));
            QCOMPARE(r.lines.first(), QString(line.size(), QLatin1Char(' ')));
            return;
        }
        QCOMPARE(r.lines.first(), expected);
    }

    // Amounts are the fields a window shows with 2 decimals: 2 unless a flag set others.
    void moneyColumns()
    {
        table({{1, QStringLiteral("a"), QString(), 1234.5, 0}, {2, QStringLiteral("b"), QString(), 1, 0}});
        auto set = openTable();
        // With TUTAR's display decimals set to 2, the ">" field prints 1.234,50 instead of
        // rounding to 1.235 as in ordinaryLine.
        set->setDisplayDecimals(QStringLiteral("TUTAR"), 2);
        // Positions the header set on the first row, which the ordinary line reads.
        set->first();
        writeTemplate(QStringLiteral("M.Rpf"), {ph(QStringLiteral(">TUTAR"), 11) + ph(QStringLiteral("|0TUTAR"), 9),
                                                QStringLiteral("{") + ph(QStringLiteral("AD"), 4)
                                                    + ph(QStringLiteral("+TUTAR"), 10) + QStringLiteral("}")});
        // The same set serves as header and band. Output lines: 0 is the ordinary line, 1 and 2
        // are the band rows, 3 is the rule, and 4 holds the totals.
        const TextReport::Rendered r = render(QStringLiteral("M.Rpf"), set.get(), set.get());
        QVERIFY(r.ok);
        // "|" is no flag of ordinary lines: it stays in the name, which is then unknown
        QCOMPARE(r.lines.at(0), QStringLiteral("   1.234,50UNDEFINED"));
        QCOMPARE(r.lines.at(1), QStringLiteral(" a   ") + QStringLiteral("1.234,50").rightJustified(10) + QStringLiteral(" "));
        // the last field of the band is an amount: totals with 2 decimals
        QCOMPARE(r.lines.at(4), blanks(5) + QStringLiteral("1.235,50").rightJustified(10) + QStringLiteral(" "));
    }

    void heading()
    {
        // "Rapor Baslik" is stored under the database's name and supplies the :morvani
        // placeholder; the terminal setting supplies UNVAN2.
        const QString database = fx().sdm().DatabaseNameOf(fx().db());
        fx().sdm().ConfigWrite(QStringLiteral("Rapor Baslik"), database, QStringLiteral("Kulup"));
        fx().sdm().TerminalConfigWrite(QStringLiteral("Rapor Tasarim"), QStringLiteral("Raporda Standart Unvan2"),
                                       QStringLiteral("Spa"));
        // ":morvani" centres "Kulup" in 11 columns, giving three blanks on each side, and
        // "[UNVAN2]" pads "Spa" to 8 columns. No set is needed for either.
        writeTemplate(QStringLiteral("T.Rpf"), {ph(QStringLiteral(":morvani"), 11) + QStringLiteral("|[UNVAN2]")});
        const TextReport::Rendered r = render(QStringLiteral("T.Rpf"), nullptr, nullptr);
        QCOMPARE(r.lines, QStringList{QStringLiteral("   Kulup   |Spa     ")});
    }

    void numbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("turkish");
        QTest::addColumn<QString>("expected");
        // Rounding is half away from zero, so 2.5 gives 3 and -1234.5 gives -1.235. A negative
        // value that rounds to zero prints without a minus sign.
        QTest::newRow("half rounds up") << 2.5 << 0 << true << "3";
        QTest::newRow("negative half rounds away") << -1234.5 << 0 << true << "-1.235";
        QTest::newRow("no minus zero") << -0.004 << 2 << true << "0,00";
        QTest::newRow("millions") << 1234567.891 << 2 << true << "1.234.567,89";
        QTest::newRow("other systems") << 1234567.891 << 2 << false << "1,234,567.89";
        QTest::newRow("three digits, no separator") << 999.0 << 0 << true << "999";
        // 1e17 goes past the range where doubles hold every whole number exactly, yet the digits
        // come out in full.
        QTest::newRow("beyond exact whole numbers") << 1e17 << 0 << true << "100.000.000.000.000.000";
    }
    void numbers()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(bool, turkish);
        QFETCH(QString, expected);
        QCOMPARE(TextReportFormat::number(value, decimals, turkish), expected);
    }

    // Older templates are in the Turkish Windows code page.
    void windowsCodePageTemplate()
    {
        // Bypasses writeTemplate so the raw bytes reach the file unconverted; the expected line
        // shows how the reader decodes them and that the CRLF ending is dropped.
        QFile file(fx().sdm().ProgramSubFolder(QStringLiteral("Tsr")) + QStringLiteral("CP.Rpf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\xDDsim \xDEube \xF0\xFD\xFE\r\n");
        file.close();
        const TextReport::Rendered r = render(QStringLiteral("CP.Rpf"), nullptr, nullptr);
        QCOMPARE(r.lines, QStringList{QStringLiteral("İsim Şube ğış")});
    }

    // ------------------------------------------------------------- printer codes

    void printerCodes_data()
    {
        // A code is 3-digit decimal groups between '<' and '>'. Each group becomes one character,
        // and the code's own columns become blanks.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("wrong");
        // "<027015>" gives ESC and SI followed by 8 blanks for its 8 columns. Control characters
        // take no printed column, so CD still prints at column 10 as in the template.
        QTest::newRow("ESC SI keeps CD in its column")
            << "AB<027015>CD" << QStringLiteral("AB\x1b\x0f        CD") << false;
        // The blank inside is skipped, and the short last group "15" still gives SI.
        QTest::newRow("blanks ignored, short last group")
            << "<027 15>X" << QStringLiteral("\x1b\x0f        X") << false;
        QTest::newRow("two codes") << "<027>A<012>" << QStringLiteral("\x1b     A\x0c     ") << false;
        // After 027, "1A5" is not a number, so only ESC is emitted and the wrong-code message is
        // shown.
        QTest::newRow("not a number ends the code")
            << "<0271A5>Z" << QStringLiteral("\x1b        Z") << true;
        // Without a closing '>', the '<' is plain text.
        QTest::newRow("no closing sign") << "a < b" << QStringLiteral("a < b") << false;
    }
    void printerCodes()
    {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        QFETCH(bool, wrong);
        writeTemplate(QStringLiteral("P.Rpf"), {line});
        const TextReport::Rendered r = render(QStringLiteral("P.Rpf"), nullptr, nullptr);
        QVERIFY(r.ok);
        QCOMPARE(r.lines.first(), expected);
        // The message must appear exactly when the code was malformed, and never for a well-formed
        // or plain line.
        QCOMPARE(fx().ui.texts().contains(QStringLiteral("Yazıcı Komutları Hatalı; Formatı <027015> Şeklinde Olmalı")),
                 wrong);
    }

    // ------------------------------------------------------------- the band

    void groupsAndTotals()
    {
        // Two rows fall in group A and one in group B, so the output has one group change and two
        // group footers.
        table({{1, QStringLiteral("a"), QStringLiteral("A"), 1, 0},
               {2, QStringLiteral("b"), QStringLiteral("A"), 2, 0},
               {3, QStringLiteral("c"), QStringLiteral("B"), 3, 0}});
        auto set = openTable();
        // Lines before the band line become the page header. ^GRUP groups the rows, and +TUTAR is
        // summed per group and overall. The braces print as blanks, so each row is as long as the
        // 20-column band line.
        writeTemplate(QStringLiteral("G.Lst"),
                      {QStringLiteral("Baslik"), QStringLiteral(" Grup  Tutar"),
                       QStringLiteral("{[^GRUP] [+TUTAR  ]}"), QStringLiteral("Son")});
        const TextReport::Rendered r = render(QStringLiteral("G.Lst"), nullptr, set.get());
        QVERIFY(r.ok);
        // Each group gives a heading, a dotted line, its rows, a rule, a count with its sum, and a
        // blank line. After the groups come the grand rule, the grand total, a blank line, and the
        // "Listelenen" count before the template's last line.
        const QStringList expected = {
            QStringLiteral("Baslik"),
            QStringLiteral(" Grup  Tutar"),
            QStringLiteral(" Grup : A"),
            QStringLiteral(" ........"),
            QStringLiteral(" A                1 "),
            QStringLiteral(" A                2 "),
            QStringLiteral(" __________________"),
            QStringLiteral(" Adet :    2      3 "),
            QString(),
            QStringLiteral(" Grup : B"),
            QStringLiteral(" ........"),
            QStringLiteral(" B                3 "),
            QStringLiteral(" __________________"),
            QStringLiteral(" Adet :    1      3 "),
            QString(),
            QStringLiteral(" ==================="),
            QStringLiteral("                  6 "),
            QString(),
            QStringLiteral(" _______________"),
            QStringLiteral(" Listelenen    3"),
            QStringLiteral("Son"),
        };
        QCOMPARE(r.lines, expected);
        QCOMPARE(r.pageHeader, (QStringList{QStringLiteral("Baslik"), QStringLiteral(" Grup  Tutar")}));
    }

    void subgroups()
    {
        table({{1, QStringLiteral("x"), QStringLiteral("A"), 1, 0},
               {2, QStringLiteral("y"), QStringLiteral("A"), 2, 0},
               {3, QStringLiteral("y"), QStringLiteral("A"), 4, 0}});
        auto set = openTable();
        // Turning this setting to 0 leaves out the rule and the "Listelenen" count that
        // groupsAndTotals ends with.
        fx().sdm().TerminalConfigWrite(QStringLiteral("Rapor Ciktisi"), QStringLiteral("Listelenen Kismi Yazsin"),
                                       QStringLiteral("0"));
        // "_AD" makes AD a subgroup inside the ^GRUP group. Sums: x gives 1, y gives 2 + 4 = 6,
        // and group A and the grand total both give 7.
        writeTemplate(QStringLiteral("S.Lst"), {QString(), QString(), QStringLiteral("{[^GRUP][_AD][+TUTAR   ]}")});
        const TextReport::Rendered r = render(QStringLiteral("S.Lst"), nullptr, set.get());
        QVERIFY(r.ok);
        // band: " " + 7 (group) + 5 (subgroup) + 11 (amount) + " ": 25 columns
        const auto row = [](const QString &g, const QString &a, const QString &t) {
            return QStringLiteral(" ") + g.leftJustified(7) + a.leftJustified(5) + t.rightJustified(11) + QStringLiteral(" ");
        };
        // The subgroup rule starts after three blanks and runs for 21 dots.
        const QString subSeparator = QStringLiteral("   ") + QString(21, QLatin1Char('.'));
        const QStringList expected = {
            QString(), QString(),
            QStringLiteral(" Grup : A"), QStringLiteral(" ........"),
            QStringLiteral("   Alt Grup : x").leftJustified(24, QLatin1Char('.')),
            row("A", "x", "1"),
            subSeparator,
            QStringLiteral("   Adet:   1") + row("", "", "1").mid(12),
            QString(),
            QStringLiteral("   Alt Grup : y").leftJustified(24, QLatin1Char('.')),
            row("A", "y", "2"),
            row("A", "y", "4"),
            subSeparator,
            QStringLiteral("   Adet:   2") + row("", "", "6").mid(12),
            QString(),
            QStringLiteral(" ") + QString(23, QLatin1Char('_')),
            QStringLiteral(" Adet :    3") + row("", "", "7").mid(12),
            QString(),
            QStringLiteral(" ") + QString(24, QLatin1Char('=')),
            row("", "", "7"),
        };
        QCOMPARE(r.lines, expected);
    }

    // Decimals of a band column in its rows and on the totals line.
    void bandDecimals_data()
    {
        // The table rows hold 1.5 and 2, whose total is 3.5.
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("total");
        // "+" has no decimals: 1.5 rounds up to 2 in the row, and the total 3.5 rounds to 4.
        QTest::newRow("+") << "+" << "2" << "4";
        QTest::newRow("~ and a digit") << "~1" << "1,5" << "3,5";
        QTest::newRow("~ without a digit: rows 0, totals 2") << "~" << "2" << "3,50";
        QTest::newRow("$") << "$" << "1,50" << "3,50";
        // Inside the band "|" is a decimals flag, unlike on ordinary lines, but the column is not
        // totalled, so the totals line is blank there.
        QTest::newRow("| not totalled") << "|2" << "1,50" << "";
        QTest::newRow("> not totalled") << ">" << "2" << "";
    }
    void bandDecimals()
    {
        QFETCH(QString, flag);
        QFETCH(QString, row);
        QFETCH(QString, total);
        table({{1, QStringLiteral("a"), QString(), 1.5, 0}, {2, QStringLiteral("b"), QString(), 2, 0}});
        auto set = openTable();
        // Output lines: 0 and 1 are the rows, 2 is the rule, and 3 holds the totals.
        writeTemplate(QStringLiteral("D.Rpf"), {QStringLiteral("{") + ph(flag + QStringLiteral("TUTAR"), 10) + QStringLiteral("}")});
        const TextReport::Rendered r = render(QStringLiteral("D.Rpf"), nullptr, set.get());
        QVERIFY(r.ok);
        QCOMPARE(r.lines.at(0), QStringLiteral(" ") + row.rightJustified(10) + QStringLiteral(" "));
        QCOMPARE(r.lines.at(3), QStringLiteral(" ") + total.rightJustified(10) + QStringLiteral(" "));
    }

    void minimumRows_data()
    {
        // Text after the closing brace: two digits followed by at least one more character set a
        // minimum row count. "05 " asks for 5 rows, so 2 data rows are followed by 3 empty lines.
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("emptyLines");
        QTest::newRow("05 and one more character") << "05 " << 3;
        QTest::newRow("05 ending the line: no minimum") << "05" << 0;
        QTest::newRow("not digits") << "x5 " << 0;
    }
    void minimumRows()
    {
        QFETCH(QString, after);
        QFETCH(int, emptyLines);
        table({{1, QStringLiteral("a"), QStringLiteral("A"), 1, 0}, {2, QStringLiteral("b"), QStringLiteral("A"), 2, 0}});
        auto set = openTable();
        writeTemplate(QStringLiteral("N.Rpf"), {QStringLiteral("{") + ph(QStringLiteral("AD"), 4) + ph(QStringLiteral("+TUTAR"), 10) + QStringLiteral("}") + after,
                       QStringLiteral("Son")});
        const TextReport::Rendered r = render(QStringLiteral("N.Rpf"), set.get(), set.get());
        QVERIFY(r.ok);
        // rows, rule, grand totals, the empty lines, then the next template line
        QCOMPARE(r.lines.size(), 2 + 2 + emptyLines + 1);
        QCOMPARE(r.lines.at(0), QStringLiteral(" a   ") + QStringLiteral("1").rightJustified(10) + QStringLiteral(" "));
        QCOMPARE(r.lines.at(3), blanks(5) + QStringLiteral("3").rightJustified(10) + QStringLiteral(" "));
        for (int i = 0; i < emptyLines; ++i)
            QCOMPARE(r.lines.at(4 + i), QString());
        QCOMPARE(r.lines.last(), QStringLiteral("Son"));
    }

    // Row 1 has a debit of 100, and rows 2 and 3 have credits of 30 and 100.
    void balanceFormula()
    {
        table({{1, QStringLiteral("a"), QString(), 100, 0},
               {2, QStringLiteral("b"), QString(), 0, 30},
               {3, QStringLiteral("c"), QString(), 0, 100}});
        auto set = openTable();
        // "&&01-02" subtracts column 2 from column 1 and carries the result from row to row: 100,
        // then 100 - 30 = 70, then 70 - 100 = -30. It is marked (B) while positive and (A) once
        // negative. ">&01+02" adds the two columns within one row only and is not totalled.
        writeTemplate(QStringLiteral("B.Rpf"),
                      {QStringLiteral("{") + ph("+TUTAR", 9) + ph("+ALACAK", 9) + ph("+&&01-02BA", 14) + ph(">&01+02", 11)
                       + QStringLiteral("}")});
        const TextReport::Rendered r = render(QStringLiteral("B.Rpf"), nullptr, set.get());
        QVERIFY(r.ok);
        const auto line = [](const QString &a, const QString &b, const QString &balance, const QString &sum) {
            return QStringLiteral(" ") + a.rightJustified(9) + b.rightJustified(9) + balance.rightJustified(14)
                   + sum.rightJustified(11) + QStringLiteral(" ");
        };
        QCOMPARE(r.lines.at(0), line("100", "0", "100,00 (B)", "100,00"));
        QCOMPARE(r.lines.at(1), line("0", "30", "70,00 (B)", "30,00"));
        QCOMPARE(r.lines.at(2), line("0", "100", "-30,00 (A)", "100,00"));
        // grand totals: the formula column shows debit minus credit
        QCOMPARE(r.lines.at(4), line("100", "130", "-30,00 (A)", ""));
    }

    // Row 2 gets FONT = 1, and together with the printer setting this prints that row bold.
    void rowNumberSplitAndBold()
    {
        table({{1, QStringLiteral("a"), QString(), 1, 0}, {2, QStringLiteral("b"), QString(), 2, 0}});
        fx().exec(QStringLiteral("UPDATE TRT SET FONT=1 WHERE ID=2"));
        fx().sdm().TerminalConfigWrite(QStringLiteral("Printer"), QStringLiteral("FONT Alanina Göre Koyu Yaz"),
                                       QStringLiteral("1"));
        auto set = openTable();
        // "[#  ]" prints the row number, and 'é' splits every band row into two output lines.
        writeTemplate(QStringLiteral("R.Rpf"), {QStringLiteral("{[#  ][AD ]é[+TUTAR ]}")});
        const TextReport::Rendered r = render(QStringLiteral("R.Rpf"), nullptr, set.get());
        QVERIFY(r.ok);
        const QString esc(QChar(27));
        // The bold row is wrapped in ESC G before its first part and ESC H after its second part.
        QCOMPARE(r.lines.mid(0, 4),
                 (QStringList{QStringLiteral(" 1    a    "), QStringLiteral("        1 "),
                              esc + QStringLiteral("G 2    b    "), QStringLiteral("        2 ") + esc + QStringLiteral("H")}));
        // the rule stops at the split; the grand totals split like a row
        QCOMPARE(r.lines.at(4), QStringLiteral(" =========="));
        // The first part of the grand totals is all blanks, because only the TUTAR column in the
        // second part is totalled.
        QCOMPARE(r.lines.at(5), blanks(11));
        QCOMPARE(r.lines.at(6), QStringLiteral("        3 "));
    }

    void conditionsLine()
    {
        table({{1, QStringLiteral("a"), QString(), 1, 0}});
        auto set = openTable();
        fx().sdm().TerminalConfigWrite(QStringLiteral("Rapor Ciktisi"), QStringLiteral("Listelenen Kismi Yazsin"),
                                       QStringLiteral("0"));
        writeTemplate(QStringLiteral("C.Lst"), {QStringLiteral("H1"), QStringLiteral("H2"), QStringLiteral("{[AD    ]}")});
        // The conditions text comes first, then an empty line, then the header lines, and then the
        // band rows.
        const TextReport::Rendered r = render(QStringLiteral("C.Lst"), nullptr, set.get(),
                                              QStringLiteral("  Tarih 01.12.2026 - 15.12.2026  "));
        QVERIFY(r.ok);
        // cut to the band line's length - 1
        QCOMPARE(r.lines.mid(0, 5), (QStringList{QStringLiteral(" Tarih 01."), QString(), QStringLiteral("H1"),
                                                 QStringLiteral("H2"), QStringLiteral(" a        ")}));
        QCOMPARE(r.pageHeader, (QStringList{QStringLiteral("H1"), QStringLiteral("H2")}));
    }

    void unknownBandField_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("ok");
        // An unknown band field raises a yes/no question. "No" makes the result not ok, and "yes"
        // prints blanks in its place.
        QTest::newRow("no ends the run") << "NOPE" << false << true << false;
        QTest::newRow("yes goes on with blanks") << "NOPE" << true << true << true;
        // A name starting with 3 is blanked without asking, so the queued answer is never used.
        QTest::newRow("a name beginning with 3 is blanked") << "3NOPE" << false << false << true;
    }
    void unknownBandField()
    {
        QFETCH(QString, name);
        QFETCH(bool, answer);
        QFETCH(bool, asked);
        QFETCH(bool, ok);
        table({{1, QStringLiteral("a"), QString(), 1, 0}});
        auto set = openTable();
        writeTemplate(QStringLiteral("U.Rpf"), {QStringLiteral("{[") + name + QStringLiteral("  ][AD  ]}")});
        fx().ui.confirmAnswers.enqueue(answer);
        const TextReport::Rendered r = render(QStringLiteral("U.Rpf"), nullptr, set.get());
        QCOMPARE(r.ok, ok);
        QCOMPARE(fx().ui.questions.contains(name + QStringLiteral(" isimli alan hatali ; Devam Edilsin mi ?")), asked);
        // The brace and the unknown placeholder ("[" + name + "  ]", which is name.size() + 4
        // columns) become blanks, then AD fills its 6 columns and the closing brace adds one
        // blank.
        if (ok)
            QCOMPARE(r.lines.first(), blanks(1 + name.size() + 4) + QStringLiteral("a      "));
    }

    void withoutBandSet()
    {
        writeTemplate(QStringLiteral("W.Rpf"), {QStringLiteral("A"), QStringLiteral("{[AD]}"), QStringLiteral("B")});
        const TextReport::Rendered r = render(QStringLiteral("W.Rpf"), nullptr, nullptr);
        // With no band set, the band line comes out as a single blank, and the lines around it are
        // unchanged.
        QCOMPARE(r.lines, (QStringList{QStringLiteral("A"), QStringLiteral(" "), QStringLiteral("B")}));
    }

    // ------------------------------------------------------------- the SQL line

    void sqlLine()
    {
        // Creates the table without rows; the three rows below fill TARIH one day apart around the
        // clock's day.
        table({});
        const QDate today = fx().context.today();
        const auto add = [&](int id, const QString &ad, double tutar, const QDate &date) {
            fx().exec(QStringLiteral("INSERT INTO TRT (ID,AD,TUTAR,TARIH) VALUES (%1,'%2',%3,%4)")
                          .arg(id).arg(ad).arg(tutar).arg(fx().sdm().SQLDate(date)));
        };
        add(1, QStringLiteral("dun"), 5, today.addDays(-1));
        add(2, QStringLiteral("bugun"), 1, today);
        add(3, QStringLiteral("yarin"), 7, today.addDays(1));
        // The line of '>' signs marks the next line as an SQL statement. Its result becomes the
        // band, and BUGUN in it is replaced by today's SQL date, so the row dated tomorrow is left
        // out.
        writeTemplate(QStringLiteral("Q.RPR"),
                      {QStringLiteral(">>>>>>>>>>>>>>>"),
                       QStringLiteral("SELECT AD, TUTAR FROM TRT WHERE TARIH <= BUGUN ORDER BY ID"),
                       QStringLiteral("{[AD   ][+TUTAR ]}")});
        TextReportInput input;
        input.templateName = QStringLiteral("Q.RPR");
        TextReport::Rendered r = TextReport(fx().sdm()).render(input);
        QVERIFY(r.ok);
        // The band comes from the SQL line even though the input named no band set.
        QVERIFY(r.band);
        const auto row = [](const QString &ad, const QString &tutar) {
            return QStringLiteral(" ") + ad.leftJustified(7) + tutar.rightJustified(9) + QStringLiteral(" ");
        };
        QCOMPARE(r.lines.mid(0, 2), (QStringList{row("dun", "5"), row("bugun", "1")}));
        QCOMPARE(r.lines.at(3), row("", "6"));

        // once the settings are read, a run sends the template's statement and nothing else
        QStringList statements;
        const auto before = fx().db().onStatementBegin;
        fx().db().onStatementBegin = [&statements](TMorvaniDB &, const QString &sql) { statements << sql; };
        r = TextReport(fx().sdm()).render(input);
        fx().db().onStatementBegin = before;
        QVERIFY(r.ok);
        QCOMPARE(statements.size(), 1);
        QVERIFY(statements.first().startsWith(QLatin1String("SELECT AD, TUTAR FROM TRT WHERE TARIH <= ")));

        // the query dialog's extra conditions go after every "WHERE "
        input.extraWhere = QStringLiteral("TUTAR > 2");
        // With TUTAR > 2 added after WHERE, only the row "dun" with 5 is left.
        r = TextReport(fx().sdm()).render(input);
        QVERIFY(r.ok);
        QCOMPARE(r.band->recordCount(), 1);
        QCOMPARE(r.lines.first(), row("dun", "5"));
    }

    void prepareSql_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("expected");
        // BUGUN is replaced by the given date text. With an empty extra nothing else changes.
        QTest::newRow("today") << "SELECT 1 WHERE T<=BUGUN" << "" << "SELECT 1 WHERE T<=#D#";
        // Each "WHERE " gets the extra condition followed by " AND ", including the one in the
        // subquery.
        QTest::newRow("two WHEREs")
            << "SELECT A FROM X WHERE B=1 AND C IN (SELECT C FROM Y WHERE D=2)" << "E=3"
            << "SELECT A FROM X WHERE E=3 AND B=1 AND C IN (SELECT C FROM Y WHERE E=3 AND D=2)";
        // Without a WHERE the extra condition is not added at all.
        QTest::newRow("no WHERE") << "SELECT A FROM X" << "E=3" << "SELECT A FROM X";
    }
    void prepareSql()
    {
        QFETCH(QString, sql);
        QFETCH(QString, extra);
        QFETCH(QString, expected);
        QCOMPARE(TextReportTemplate::prepareSql(sql, QStringLiteral("#D#"), extra), expected);
    }

    // ------------------------------------------------------------- failures

    void missingTemplate()
    {
        Recorder rec;
        record(rec);
        TextReportInput input;
        input.templateName = QStringLiteral("YOK.Lst");
        // run fails before any output. The message names the native path of the template under
        // Tsr, and no sink is called.
        QVERIFY(!TextReport(fx().sdm()).run(input));
        const QString path = QDir::toNativeSeparators(fx().sdm().context().resolvePath(QStringLiteral("Tsr/YOK.Lst")));
        QVERIFY2(fx().ui.texts().contains(path + QStringLiteral(" Form Dosyasi Bulunamadi")),
                 qPrintable(fx().ui.texts().join(QLatin1Char('|'))));
        QVERIFY(rec.calls.isEmpty());
    }

    // ------------------------------------------------------------- delivery

    void delivery_data()
    {
        // Columns: template name, list output kind, the value written to the printer's
        // invoice-output setting (empty for none), the expected sink call, and run's expected
        // result.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("fixedSetting");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("ran");
        // Forms (.Rpf) go to the screen for kinds 0, 2 and 5 and to the character printer for 9.
        QTest::newRow("form 0") << "F.Rpf" << 0 << "" << "screen:F.Rpf" << true;
        QTest::newRow("form 2 goes to the screen") << "F.Rpf" << 2 << "" << "screen:F.Rpf" << true;
        QTest::newRow("form 5 goes to the screen") << "F.Rpf" << 5 << "" << "screen:F.Rpf" << true;
        QTest::newRow("form 9") << "F.Rpf" << 9 << "" << "printer" << true;
        QTest::newRow("list 0") << "L.Lst" << 0 << "" << "screen:L.Lst" << true;
        QTest::newRow("list 1") << "L.Lst" << 1 << "" << "designed:L.Lst" << true;
        QTest::newRow("list 2") << "L.Lst" << 2 << "" << "spreadsheet:L.Lst" << true;
        QTest::newRow("list 3") << "L.Lst" << 3 << "" << "textFile" << true;
        // List kind 5 hands the designed-report sink the template name with an FR3 extension. Kind
        // 9 calls no sink and fails, and kind 4 opens the template in the editor yet still returns
        // false.
        QTest::newRow("list 5") << "L.Lst" << 5 << "" << "designed:L.FR3" << true;
        QTest::newRow("list 9: none") << "L.Lst" << 9 << "" << "" << false;
        QTest::newRow("list 4: editor") << "L.Lst" << 4 << "" << "editor" << false;
        QTest::newRow("report 0") << "R.RPR" << 0 << "" << "screen:R.RPR" << true;
        QTest::newRow("report 1") << "R.RPR" << 1 << "" << "designed:R.RPR" << true;
        QTest::newRow("report 2") << "R.RPR" << 2 << "" << "spreadsheet:R.RPR" << true;
        QTest::newRow("report 3") << "R.RPR" << 3 << "" << "textFile" << true;
        // Reports (.RPR) map kind 5 to the xml sink, where lists map it to a designed report, and
        // map kind 9 to the printer.
        QTest::newRow("report 5") << "R.RPR" << 5 << "" << "xml" << true;
        QTest::newRow("report 9") << "R.RPR" << 9 << "" << "printer" << true;
        // These named templates take their kind from the printer setting instead of
        // listOutputKind: 1 is the printer, 2 the screen, 3 the spreadsheet and 4 the text file.
        QTest::newRow("TCIN by its setting: 1") << "TCIN.RPF" << 0 << "1" << "printer" << true;
        QTest::newRow("FFATURA by its setting: 3") << "FFATURA.RPF" << 9 << "3" << "spreadsheet:FFATURA.RPF" << true;
        QTest::newRow("OZFAT by its setting: 4") << "OZFAT.RPF" << 0 << "4" << "textFile" << true;
        QTest::newRow("OZFAT by its setting: 2") << "OZFAT.RPF" << 9 << "2" << "screen:OZFAT.RPF" << true;
    }
    void delivery()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(QString, fixedSetting);
        QFETCH(QString, target);
        QFETCH(bool, ran);
        table({{1, QStringLiteral("a"), QString(), 1, 0}, {2, QStringLiteral("b"), QString(), 2, 0}});
        auto set = openTable();
        writeTemplate(name, {QStringLiteral("Baslik"), QStringLiteral("------"), QStringLiteral("{[AD ][+TUTAR]}")});
        if (!fixedSetting.isEmpty())
            fx().sdm().TerminalConfigWrite(
                QStringLiteral("Printer"),
                QStringLiteral("Folyo ve Fatura Çıktısı (0:Ekran 1:DOS 2:Windows 3:Excel 4 :Dosya)"), fixedSetting);
        fx().context.listOutputKind = kind;
        Recorder rec;
        record(rec);
        TextReportInput input;
        input.templateName = name;
        input.header = set.get();
        input.band = set.get();
        QCOMPARE(TextReport(fx().sdm()).run(input), ran);
        QCOMPARE(rec.calls, target.isEmpty() ? QStringList() : QStringList{target});
        // Line-based sinks receive the rendered lines and the two lines above the band as the page
        // header.
        if (target.startsWith(QLatin1String("screen")) || target == QLatin1String("printer")) {
            QCOMPARE(rec.lines.first(), QStringLiteral("Baslik"));
            QCOMPARE(rec.pageHeader, (QStringList{QStringLiteral("Baslik"), QStringLiteral("------")}));
        }
        // Table-based sinks receive one table row per band record, so 2 here.
        if (target.startsWith(QLatin1String("spreadsheet")) || target.startsWith(QLatin1String("designed"))
            || target == QLatin1String("xml"))
            QCOMPARE(rec.tableRows, 2);
        if (target == QLatin1String("editor"))
            QCOMPARE(rec.editorPath, fx().sdm().ProgramSubFolder(QStringLiteral("Tsr")) + QStringLiteral("L.Lst"));
        // A list with kind 9 calls no sink but reports a message.
        if (!ran && target.isEmpty())
            QVERIFY(!fx().ui.texts().isEmpty());
    }

    void editorNeedsTheOperationPassword()
    {
        // Kind 4 opens the template in the editor, but only after the operation's password is
        // given.
        fx().context.listOutputKind = 4;
        Recorder rec;
        record(rec);
        // a password set for the operation and no answer to the prompt
        PasswordPrompts(fx().sdm()).setPassword(QStringLiteral("Liste Çıktı Tasarımı"), QStringLiteral("gizli"));
        // The prompt returns no answer, so run fails without opening the editor.
        PasswordPrompts::installedPrompt() = [](const QString &) { return std::optional<QString>(); };
        TextReportInput input;
        input.templateName = QStringLiteral("L.Lst");
        QVERIFY(!TextReport(fx().sdm()).run(input));
        QVERIFY(rec.calls.isEmpty());
        // The right password opens the editor, yet run still returns false, as it does for kind 4
        // in delivery.
        PasswordPrompts::installedPrompt() = [](const QString &) { return std::optional<QString>(QStringLiteral("gizli")); };
        QVERIFY(!TextReport(fx().sdm()).run(input));
        QCOMPARE(rec.calls, QStringList{QStringLiteral("editor")});
        // The prompt is global, and cleanup does not reset it, so it is cleared here.
        PasswordPrompts::installedPrompt() = nullptr;
    }

    // No recorder is installed, so the sinks are the defaults cleanup leaves behind. A screen
    // list, a text-file list and a printed report must each fail with exactly one message.
    void emptySinkIsReported()
    {
        writeTemplate(QStringLiteral("E.Lst"), {QStringLiteral("x")});
        writeTemplate(QStringLiteral("E.RPR"), {QStringLiteral("x")});
        const QList<QPair<QString, int>> runs = {
            {QStringLiteral("E.Lst"), 0}, {QStringLiteral("E.Lst"), 3}, {QStringLiteral("E.RPR"), 9}};
        for (const auto &run : runs) {
            TextReportInput input;
            input.templateName = run.first;
            // Clearing the messages each time lets the single-message check apply to each run on
            // its own.
            fx().ui.clear();
            fx().context.listOutputKind = run.second;
            QVERIFY(!TextReport(fx().sdm()).run(input));
            QVERIFY2(fx().ui.texts().size() == 1 && fx().ui.texts().first().contains(QStringLiteral("Kullanılamıyor")),
                     qPrintable(fx().ui.texts().join(QLatin1Char('|'))));
        }
    }

    // ------------------------------------------------------------- templates the program writes

    void defaultFormTemplate()
    {
        table({{1, QStringLiteral("a"), QString(), 1, 0}});
        auto set = openTable();
        // The file name is the form name cut to 8 characters, plus the .Rpf extension.
        QVERIFY(TextTemplates::ensureFormTemplate(fx().sdm(), *set, QStringLiteral("FTRTESTFORM")));
        QFile file(fx().sdm().ProgramSubFolder(QStringLiteral("Tsr")) + QStringLiteral("FTRTESTF.Rpf"));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(TextTemplates::formTemplatePath(fx().sdm(), QStringLiteral("FTRTESTFORM"))));
        // The template holds one line per field, with the name padded and followed by its
        // placeholder; SkipEmptyParts drops the empty piece after the last CRLF.
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        file.close();
        QCOMPARE(lines.size(), set->fieldCount());
        QCOMPARE(lines.at(1), QStringLiteral("AD       :        [AD]"));
        // an existing template is left alone
        writeTemplate(QStringLiteral("FTRTESTF.Rpf"), {QStringLiteral("kendi")});
        // ensureFormTemplate still reports success when the file exists, but leaves its content as
        // it is.
        QVERIFY(TextTemplates::ensureFormTemplate(fx().sdm(), *set, QStringLiteral("FTRTESTFORM")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), QStringLiteral("kendi\r\n"));
        file.close();
        // and it prints the current row
        fx().context.listOutputKind = 0;
        // Renders the set's current row through the kept template, which has no placeholder.
        const TextReport::Rendered r = render(QStringLiteral("FTRTESTF.Rpf"), set.get(), nullptr);
        QCOMPARE(r.lines, QStringList{QStringLiteral("kendi")});
    }

    void listTemplateFromColumns()
    {
        table({{1, QStringLiteral("Ayşe"), QString(), 1250.5, 0}, {2, QStringLiteral("Ali"), QString(), 10, 0}});
        auto set = openTable();
        // Each column gives the field, its title, its kind and a width; 0 lets the kind choose
        // one. The expected lines show 9 columns for the integer, 20 for the string and 14 for the
        // float, which is printed with 2 decimals.
        const QVector<TextTemplates::ListColumn> columns = {
            {QStringLiteral("ID"), QStringLiteral("No"), FieldKind::Integer, 0},
            {QStringLiteral("AD"), QStringLiteral("Adı"), FieldKind::String, 20},
            {QStringLiteral("TUTAR"), QStringLiteral("Tutar"), FieldKind::Float, 0},
        };
        // listTemplate builds the title, the column titles, the dashes and the band line from the
        // columns.
        const QStringList lines = TextTemplates::listTemplate(QStringLiteral("Üyeler"), columns);
        writeTemplate(QStringLiteral("AUTO.Lst"), lines);
        fx().sdm().TerminalConfigWrite(QStringLiteral("Rapor Ciktisi"), QStringLiteral("Listelenen Kismi Yazsin"),
                                       QStringLiteral("0"));
        const TextReport::Rendered r = render(QStringLiteral("AUTO.Lst"), nullptr, set.get());
        QVERIFY(r.ok);
        QCOMPARE(r.pageHeader.at(0), QStringLiteral("       No Adı                           Tutar"));
        QCOMPARE(r.pageHeader.at(1), QStringLiteral(" -------- -------------------- --------------"));
        QCOMPARE(r.lines.at(6), QStringLiteral("        1 Ayşe                       1.250,50 "));
        QCOMPARE(r.lines.at(7), QStringLiteral("        2 Ali                           10,00 "));
        QCOMPARE(r.lines.at(9), QStringLiteral("                                     1.260,50 "));
        QCOMPARE(r.lines.at(1).trimmed(), QStringLiteral("Üyeler"));
    }
};

QTEST_MAIN(tst_TextReport)
#include "tst_textreport.moc"
