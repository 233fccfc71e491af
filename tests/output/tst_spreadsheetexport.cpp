/*
 * Writes lists with SpreadsheetExport::write, reads the workbook back with XlsxCells, and checks
 * where cells land, whether they are text, numbers or formulas, the merges, the column widths and
 * the styles. m_now is fixed so the date and time cells have known values, and serial turns a
 * date-time into the spreadsheet day number to compare them with. The settings-driven exportList
 * and exportDetail tests build a TestFixture only when they run. They replace ExportFiles::opener
 * to record which files would be opened, and cleanup resets it.
 */
#include "MemoryTable.h"
#include "TestFixture.h"
#include "XlsxCells.h"

#include "core/Messages.h"
#include "output/ExportFiles.h"
#include "output/SpreadsheetExport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// The spreadsheet of a list, read back from the written workbook.
class TestSpreadsheetExport : public QObject
{
    Q_OBJECT

    const QDateTime m_now{QDate(2026, 12, 15), QTime(10, 30)};
    // Created only by the export tests that need the engine, so the layout tests run without a
    // fixture.
    std::unique_ptr<TestFixture> m_fx;
    // Shared by every test in the class. written removes its file before each write.
    QTemporaryDir m_dir;

    // Counts days from 1899-12-30 and adds the time as a fraction of a day. 10:30 is 37,800,000 ms
    // / 86,400,000 = 0.4375 and 18:00 is 0.75, the values expected in E2 and E6.
    static double serial(const QDateTime &dt)
    {
        return QDate(1899, 12, 30).daysTo(dt.date()) + dt.time().msecsSinceStartOfDay() / 86400000.0;
    }

    // Two members with a hidden column between the name and the amount.
    static MemoryTable members()
    {
        MemoryTable t;
        t.addColumn(QStringLiteral("UYEID"), QStringLiteral("No"), FieldKind::Integer);
        t.addColumn(QStringLiteral("ADI"), QStringLiteral("Adı"), FieldKind::String);
        // The false argument keeps this column out of a list export unless every column is asked
        // for.
        t.addColumn(QStringLiteral("GIZLI"), QStringLiteral("Gizli"), FieldKind::String, false);
        t.addColumn(QStringLiteral("TUTAR"), QStringLiteral("Tutar"), FieldKind::Float, true, 2);
        t.addColumn(QStringLiteral("UYEBAS"), QStringLiteral("Başlangıç"), FieldKind::DateTime);
        t.addColumn(QStringLiteral("SAAT"), QStringLiteral("Saat"), FieldKind::DateTime);
        // A time on 1899-12-30 has serial 0.75 with no whole days, so it must come out as a time
        // of day.
        t.rows << QVector<QVariant>{1, QStringLiteral("ŞÜKRÜ"), QStringLiteral("gizli1"), 150.5,
                                    QDateTime(QDate(2026, 3, 1), QTime(0, 0)),
                                    QDateTime(QDate(1899, 12, 30), QTime(18, 0))};
        // The ampersand and angle brackets must survive the workbook's XML. The empty last value
        // gives a blank time cell.
        t.rows << QVector<QVariant>{2, QStringLiteral("AYŞE & <Co>"), QStringLiteral("gizli2"), 80,
                                    QDateTime(QDate(2026, 4, 2), QTime(9, 15)), QVariant()};
        return t;
    }

    XlsxCells written(const MemoryTable &table, bool allColumns, bool colours = true)
    {
        SpreadsheetExport::Layout l;
        l.sheetName = QStringLiteral("Üye Listesi");
        // The padding checks that the title is trimmed before it is written to A3.
        l.title = QStringLiteral(" Üye Listesi ");
        l.now = m_now;
        l.allColumns = allColumns;
        l.backgroundColours = colours;
        const QString path = m_dir.filePath(QStringLiteral("liste.xlsx"));
        // Removing the old file keeps a failed write from being read back as the previous
        // workbook.
        QFile::remove(path);
        SpreadsheetExport::write(path, table, l);
        return XlsxCells::read(path);
    }

private slots:
    void init() { QVERIFY(m_dir.isValid()); }
    void cleanup()
    {
        ExportFiles::opener() = nullptr;
        m_fx.reset();
    }

    void layoutOfAList()
    {
        const XlsxCells x = written(members(), false);
        QVERIFY(x.ok);
        QCOMPARE(x.sheetNames, QStringList{QStringLiteral("Üye Listesi")});
        // rows 1 and 2: the name, the company, date and time above the last visible column (E:
        // five visible columns, the hidden one left out)
        QCOMPARE(x.text(QStringLiteral("A1")), QStringLiteral("Morvani"));
        QCOMPARE(x.text(QStringLiteral("E1")).toDouble(), serial(QDateTime(m_now.date(), QTime(0, 0))));
        // The date in E1 is stored as a number, not text.
        QVERIFY(!x.cells.value(QStringLiteral("E1")).text);
        QCOMPARE(x.text(QStringLiteral("E2")).toDouble(), 0.4375);
        // Nothing goes past the last visible column.
        QVERIFY(!x.cells.contains(QStringLiteral("F1")));
        // row 3: the trimmed title, merged over the columns written
        QCOMPARE(x.text(QStringLiteral("A3")), QStringLiteral("Üye Listesi"));
        QCOMPARE(x.merged, QStringList{QStringLiteral("A3:E3")});
        // row 5 the titles, row 6 on the rows
        QStringList titles;
        // Header cells A5 to E5, with the hidden column skipped.
        for (const char *c : {"A5", "B5", "C5", "D5", "E5"})
            titles << x.text(QLatin1String(c));
        QCOMPARE(titles, (QStringList{QStringLiteral("No"), QStringLiteral("Adı"), QStringLiteral("Tutar"),
                                      QStringLiteral("Başlangıç"), QStringLiteral("Saat")}));
        QCOMPARE(x.text(QStringLiteral("A6")), QStringLiteral("1"));
        // Integers are numeric cells, names are text cells, and amounts are numeric cells.
        QVERIFY(!x.cells.value(QStringLiteral("A6")).text);
        QCOMPARE(x.text(QStringLiteral("B6")), QStringLiteral("ŞÜKRÜ"));
        QVERIFY(x.cells.value(QStringLiteral("B6")).text);
        QCOMPARE(x.text(QStringLiteral("C6")).toDouble(), 150.5);
        QVERIFY(!x.cells.value(QStringLiteral("C6")).text);
        QCOMPARE(x.text(QStringLiteral("D6")).toDouble(), serial(QDateTime(QDate(2026, 3, 1), QTime(0, 0))));
        QCOMPARE(x.text(QStringLiteral("E6")).toDouble(), 0.75); // a time of day stays a time
        QCOMPARE(x.text(QStringLiteral("B7")), QStringLiteral("AYŞE & <Co>"));
        QCOMPARE(x.text(QStringLiteral("D7")).toDouble(), serial(QDateTime(QDate(2026, 4, 2), QTime(9, 15))));
        // the hidden column went nowhere
        for (const auto &cell : x.cells)
            QVERIFY(!cell.value.startsWith(QLatin1String("gizli")));
        // the summary row sums the numbers
        QVERIFY(x.cells.value(QStringLiteral("C8")).formula);
        // The summary under the rows is a formula giving 150.5 + 80 = 230.5 for the amount column
        // only. The name column gets none, and no row follows the summary.
        QCOMPARE(x.text(QStringLiteral("C8")).toDouble(), 230.5);
        QVERIFY(!x.cells.value(QStringLiteral("B8")).formula);
        QVERIFY(!x.cells.contains(QStringLiteral("A9")));
        // every written column is sized
        QCOMPARE(x.columnWidths.size(), 5);
    }

    void detailListWritesEveryColumn()
    {
        const XlsxCells x = written(members(), true);
        // With allColumns, the hidden column is written third, which moves the date to F1 and the
        // merge to F.
        QCOMPARE(x.text(QStringLiteral("C5")), QStringLiteral("Gizli"));
        QCOMPARE(x.text(QStringLiteral("C6")), QStringLiteral("gizli1"));
        QCOMPARE(x.text(QStringLiteral("F1")).toDouble(), serial(QDateTime(m_now.date(), QTime(0, 0))));
        QCOMPARE(x.merged, QStringList{QStringLiteral("A3:F3")});
    }

    void oneColumnAndNoRows()
    {
        MemoryTable t;
        t.addColumn(QStringLiteral("ADI"), QStringLiteral("Adı"), FieldKind::String);
        const XlsxCells x = written(t, false);
        QVERIFY(x.ok);
        QCOMPARE(x.text(QStringLiteral("A3")), QStringLiteral("Üye Listesi"));
        // With one column the title needs no merge.
        QVERIFY(x.merged.isEmpty());
        QCOMPARE(x.text(QStringLiteral("A5")), QStringLiteral("Adı"));
        // With no rows, row 6 holds no summary formula.
        QVERIFY(!x.cells.value(QStringLiteral("A6")).formula);
    }

    void colourSettingTakesTheBackgrounds_data()
    {
        QTest::addColumn<bool>("colours");
        QTest::newRow("coloured") << true;
        QTest::newRow("white") << false;
    }
    void colourSettingTakesTheBackgrounds()
    {
        QFETCH(bool, colours);
        const QString path = m_dir.filePath(QStringLiteral("renk.xlsx"));
        SpreadsheetExport::Layout l;
        l.title = QStringLiteral("Renk");
        l.backgroundColours = colours;
        SpreadsheetExport::write(path, members(), l);
        const QString styles = QString::fromUtf8(XlsxCells::part(path, QStringLiteral("xl/styles.xml")));
        // The three fill colours appear in the styles only when backgroundColours is set. The
        // Arial font is there either way.
        for (const char *rgb : {"FF004080", "FFFFFFCC", "FF800040"})
            QCOMPARE(styles.contains(QLatin1String(rgb)), colours);
        QVERIFY(styles.contains(QLatin1String("Arial")));
    }

    // The list export through the settings: a workbook or a CSV file in EXPORT, never over an
    // earlier one, opened unless the workstation says to keep it closed.
    void exportListBySettings_data()
    {
        QTest::addColumn<QString>("csv");
        QTest::addColumn<QString>("keepClosed");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("opened");
        QTest::newRow("workbook, shown") << "0" << "0" << "xlsx" << true;
        QTest::newRow("workbook, kept closed") << "0" << "1" << "xlsx" << false;
        QTest::newRow("csv instead") << "1" << "0" << "csv" << false;
    }
    void exportListBySettings()
    {
        QFETCH(QString, csv);
        QFETCH(QString, keepClosed);
        QFETCH(QString, extension);
        QFETCH(bool, opened);
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        TFSDM &sdm = m_fx->sdm();
        sdm.TerminalConfigWrite(QStringLiteral("Excel"), QStringLiteral("CSV formatinda kaydet"), csv);
        sdm.TerminalConfigWrite(QStringLiteral("Excel"), QStringLiteral("Exceli acmadan kaydet"), keepClosed);
        QStringList shown;
        ExportFiles::opener() = [&shown](const QString &path) { shown << path; };
        // The file names are appended straight to this folder, so it already ends in a separator.
        const QString folder = m_fx->context.subFolder(QStringLiteral("EXPORT"));
        const QString first = SpreadsheetExport::exportList(sdm, members(), QStringLiteral("Üye: Liste/2026"));
        const QString second = SpreadsheetExport::exportList(sdm, members(), QStringLiteral("Üye: Liste/2026"));
        // Characters like ':' and '/' are dropped from the title. A CSV name is also upper-cased
        // with the Turkish dotted İ, while a workbook name keeps its case.
        const QString base = extension == QLatin1String("csv") ? QStringLiteral("ÜYE LİSTE2026") : QStringLiteral("Üye Liste2026");
        QCOMPARE(first, folder + base + QLatin1Char('.') + extension);
        // The second export of the same title gets " (2)" instead of overwriting the first.
        QCOMPARE(second, folder + base + QStringLiteral(" (2).") + extension);
        QVERIFY(QFileInfo(first).size() > 0 && QFileInfo(second).size() > 0);
        QCOMPARE(shown, opened ? (QStringList{first, second}) : QStringList());
        // The busy indicator is back to zero after both exports.
        QCOMPARE(m_fx->ui.busyDepth, 0);
        if (extension == QLatin1String("xlsx"))
            QCOMPARE(XlsxCells::read(first).text(QStringLiteral("B5")), QStringLiteral("Adı"));
    }

    void detailExportOfAnEmptyListIsRefused()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        QStringList shown;
        ExportFiles::opener() = [&shown](const QString &path) { shown << path; };
        MemoryTable empty = members();
        // Same columns, no rows.
        empty.rows.clear();
        QCOMPARE(SpreadsheetExport::exportDetail(m_fx->sdm(), empty, QStringLiteral("Hareketler")), QString());
        // No rows means no file, an empty path and one message.
        QCOMPARE(m_fx->ui.texts(), QStringList{QStringLiteral("Gönderilecek Kayıt Yok ! ")});
        QVERIFY(QDir(m_fx->context.subFolder(QStringLiteral("EXPORT"))).isEmpty());
        QVERIFY(shown.isEmpty());
    }

    void detailExportBySetting_data()
    {
        QTest::addColumn<QString>("keepClosed");
        QTest::addColumn<bool>("opened");
        QTest::newRow("shown") << "0" << true;
        QTest::newRow("kept closed") << "1" << false;
    }
    void detailExportBySetting()
    {
        QFETCH(QString, keepClosed);
        QFETCH(bool, opened);
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        // Detail export reads its keep-closed flag from this setting. The workstation key below is
        // set to the opposite and must be ignored.
        m_fx->sdm().ConfigWrite(QStringLiteral("Excel"), QStringLiteral("Exceli Açmadan Kaydet"), keepClosed);
        // the workstation's list setting does not count here
        m_fx->sdm().TerminalConfigWrite(QStringLiteral("Excel"), QStringLiteral("Exceli acmadan kaydet"),
                                        opened ? QStringLiteral("1") : QStringLiteral("0"));
        QStringList shown;
        ExportFiles::opener() = [&shown](const QString &path) { shown << path; };
        const QString path = SpreadsheetExport::exportDetail(m_fx->sdm(), members(), QStringLiteral("Hareketler"));
        const XlsxCells x = XlsxCells::read(path);
        // The detail workbook's sheet is named "Morvani", and it keeps the hidden column, as C6
        // shows, with the title passed in A3.
        QCOMPARE(x.sheetNames, QStringList{QStringLiteral("Morvani")});
        QCOMPARE(x.text(QStringLiteral("C6")), QStringLiteral("gizli1"));
        QCOMPARE(x.text(QStringLiteral("A3")), QStringLiteral("Hareketler"));
        QCOMPARE(shown, opened ? QStringList{path} : QStringList());
    }
};

// Builds the application object and runs each private slot, with data rows once per row. The moc
// include is needed for the Q_OBJECT class in this .cpp.
QTEST_MAIN(TestSpreadsheetExport)
#include "tst_spreadsheetexport.moc"
