/*
 * Drives the list output actions of two test forms against a seeded database and checks what they
 * produce: spreadsheets, text, HTML, XML, print previews, the report sinks, the text editor hook
 * and the output kind chooser. init() inserts three UYEKART rows, calls
 * ListOutputWindows::install(), and replaces the global file opener and previewer with lambdas
 * that only record what they receive, so m_opened and the m_preview fields are what the tests
 * check. cleanup() sets each global hook back to null and drops the fixture, so every test relies
 * on init() installing them again. The third row repeats the name AHMET and has no start date.
 */
#include "TestFixture.h"
#include "XlsxCells.h"

#include "core/DDSet.h"
#include "core/SqlDialect.h"
#include "forms/FormMeta.h"
#include "forms/ui/StdAdoDetail.h"
#include "forms/ui/StdGrid.h"
#include "forms/ui/TFStdAdo.h"
#include "forms/ui/TFStdDev.h"
#include "output/ExportFiles.h"
#include "output/ModelTable.h"
#include "output/OutputKind.h"
#include "output/OutputSinks.h"
#include "output/ui/GridPrintPreview.h"
#include "output/ui/ListOutputWindows.h"
#include "output/ui/TFLCTuru.h"

#include <QAction>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QXmlStreamReader>

namespace {

// A member list with a hidden column between the visible ones.
class TFTestUyeListe : public TFStdDev
{
public:
    // UYEKART with five fields. The SOYADI column is added hidden, and all its values begin with
    // "GİZLİ", so the tests can check that no export carries a hidden column.
    explicit TFTestUyeListe(TFSDM &sdm) : TFStdDev(sdm)
    {
        setObjectName(QStringLiteral("FTestUyeListe"));
        setWindowTitle(QStringLiteral("Üye Listesi [Test]"));
        tDBG->eTableName = QStringLiteral("UYEKART");
        tDBG->eOrder = QStringLiteral("UYEID");
        tDBG->addField(QStringLiteral("UYEID"), FieldKind::Integer);
        tDBG->addField(QStringLiteral("ADI"), FieldKind::String, 25);
        tDBG->addField(QStringLiteral("SOYADI"), FieldKind::String, 25);
        tDBG->addField(QStringLiteral("UYETUTAR"), FieldKind::Float);
        tDBG->addField(QStringLiteral("UYEBAS"), FieldKind::DateTime);
        addColumn(QStringLiteral("UYEID"), QStringLiteral("No"), 50);
        addColumn(QStringLiteral("ADI"), QStringLiteral("Adı"), 120);
        addColumn(QStringLiteral("SOYADI"), QStringLiteral("Soyadı"), 120, false);
        addColumn(QStringLiteral("UYETUTAR"), QStringLiteral("Tutar"), 80);
        addColumn(QStringLiteral("UYEBAS"), QStringLiteral("Başlangıç"), 90);
    }
};

// The transaction types with their movements on the detail page; "&Listele" chooses the list.
class TFTestIslemListe : public TFStdAdo
{
public:
    // DetailTable, DetailLink and DetailOrder give the detail page the TESTHAREKET rows, with
    // ISLEMTIPID paired to the master's ID and the rows ordered by HAREKETID.
    explicit TFTestIslemListe(TFSDM &sdm) : TFStdAdo(sdm)
    {
        setObjectName(QStringLiteral("FTestIslemListe"));
        setWindowTitle(QStringLiteral("İşlem Tanımları"));
        TableName = QStringLiteral("ISLEMTIP");
        KeyFields = QStringLiteral("ID");
        Columns = {{QStringLiteral("ISLEMADI"), QStringLiteral("İşlem")},
                   {QStringLiteral("FIYAT"), QStringLiteral("Fiyat")}};
        tDBG->eOrder = QStringLiteral("ISLEMADI");
        DetailTable = QStringLiteral("TESTHAREKET");
        DetailLink = QStringLiteral("ISLEMTIPID=ID");
        DetailOrder = QStringLiteral("HAREKETID");
    }

protected:
    // Answers the output kind question with 0 without showing the chooser dialog, so listCommand()
    // runs without user input.
    std::optional<int> askOutputKind(const QStringList &) override { return 0; }
};

} // namespace

class TestListOutputWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    TestFixture &fx() { return *m_fx; }
    // Every path handed to the replaced opener, in order, which shows both which files were
    // written and that nothing else was opened.
    QStringList m_opened;
    // Set by the replaced previewer: the title, the plain text, and the point size and first font
    // family of the document's first character.
    QString m_previewText, m_previewTitle;
    double m_previewTitlePoints = 0;
    QString m_previewTitleFont;

    // Used as a prefix, with file names appended to it directly.
    QString exportFolder() { return fx().context.subFolder(QStringLiteral("EXPORT")); }

    // Reads a text export as UTF-8 and splits it at CRLF, dropping empty pieces; a file that
    // cannot be opened gives an empty list.
    QStringList readLines(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

private slots:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        fx().loginSupervisor();
        fx().context.rightsChecking = false;
        const SqlDialect &d = fx().db().dialect();
        // Dates go through the dialect's literal, so the insert matches the connected database.
        fx().exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI,UYETUTAR,UYEBAS) VALUES (1,'AHMET','GİZLİ1',150.5,%1)")
                      .arg(d.dateLiteral(QDate(2026, 3, 1))));
        fx().exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI,UYETUTAR,UYEBAS) VALUES (2,'ŞÜKRÜ','GİZLİ2',80,%1)")
                      .arg(d.dateLiteral(QDate(2026, 4, 2))));
        fx().exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI,UYETUTAR,UYEBAS) VALUES (3,'AHMET','GİZLİ3',20,NULL)"));
        ListOutputWindows::install();
        m_opened.clear();
        ExportFiles::opener() = [this](const QString &path) { m_opened << path; };
        GridPrintPreview::previewer() = [this](QTextDocument &doc, const QString &title, QWidget *) {
            m_previewTitle = title;
            m_previewText = doc.toPlainText();
            const QTextCharFormat heading = doc.begin().charFormat();
            // After NextCharacter the cursor's char format is that of the character before it,
            // which is the first character of the document and part of the title.
            QTextCursor cursor(doc.begin());
            cursor.movePosition(QTextCursor::NextCharacter);
            m_previewTitlePoints = cursor.charFormat().fontPointSize();
            m_previewTitleFont = cursor.charFormat().fontFamilies().toStringList().value(0);
        };
    }

    void cleanup()
    {
        // These hooks are shared by all tests, so each one is cleared here and set up again by the
        // next init().
        TFStdDev::listOutput() = nullptr;
        TFStdAdo::listOutput() = nullptr;
        ExportFiles::opener() = nullptr;
        OutputSinks::installed().spreadsheet = nullptr;
        OutputSinks::installed().xml = nullptr;
        OutputSinks::installed().textFile = nullptr;
        OutputSinks::installed().textEditor = nullptr;
        TFStdAdo::textFileEditor() = nullptr;
        m_fx.reset();
    }

    // "Listeyi Excel e Gonder": the grid's visible columns in the workbook, the date above the
    // last visible one, the file in EXPORT under the caption's sheet name, then shown.
    void stdDevSpreadsheetOfTheGrid()
    {
        TFTestUyeListe form(fx().sdm());
        form.show();
        // SOYADI must be hidden in the grid for the later checks that no GİZLİ value is exported.
        QVERIFY(form.DBG->isColumnHidden(form.DBG->columnOfField(QStringLiteral("SOYADI"))));
        QVERIFY(form.AExceleGonder->isEnabled());
        form.AExceleGonder->trigger();
        // The sheet and file name is the caption without its brackets: "Üye Listesi [Test]"
        // becomes "Üye Listesi Test".
        const QString path = exportFolder() + QStringLiteral("Üye Listesi Test.xlsx");
        QCOMPARE(m_opened, QStringList{path});
        const XlsxCells x = XlsxCells::read(path);
        QCOMPARE(x.sheetNames, QStringList{QStringLiteral("Üye Listesi Test")});
        // The caption is in A3, the column titles in row 5 and the data from row 6, and only the
        // four visible columns A to D are used.
        QCOMPARE(x.text(QStringLiteral("A3")), QStringLiteral("Üye Listesi [Test]"));
        QStringList titles;
        for (const char *c : {"A5", "B5", "C5", "D5"})
            titles << x.text(QLatin1String(c));
        QCOMPARE(titles, (QStringList{QStringLiteral("No"), QStringLiteral("Adı"), QStringLiteral("Tutar"),
                                      QStringLiteral("Başlangıç")}));
        QVERIFY(!x.cells.contains(QStringLiteral("E5")));
        // The cells of rows 1 and 2 sit above the last visible column D and not past it in E.
        QVERIFY(x.cells.contains(QStringLiteral("D1")) && x.cells.contains(QStringLiteral("D2")));
        QVERIFY(!x.cells.contains(QStringLiteral("E1")));
        QCOMPARE(x.text(QStringLiteral("B7")), QStringLiteral("ŞÜKRÜ"));
        // Amounts are numeric cells, not text, and the date in D6 is a day count from the
        // spreadsheet base date.
        QCOMPARE(x.text(QStringLiteral("C6")).toDouble(), 150.5);
        QVERIFY(!x.cells.value(QStringLiteral("C6")).text);
        QCOMPARE(x.text(QStringLiteral("D6")).toDouble(), double(QDate(1899, 12, 30).daysTo(QDate(2026, 3, 1))));
        // Row 9 follows the data rows 6 to 8 and holds the total 150.5 + 80 + 20 = 250.5.
        QCOMPARE(x.text(QStringLiteral("C9")).toDouble(), 250.5);
        for (const auto &cell : x.cells)
            QVERIFY(!cell.value.startsWith(QStringLiteral("GİZLİ")));
        // "Morvani Excele Gönder" does the same, into a file of its own
        form.AElExcel->trigger();
        // The first workbook already exists, so the second export gets " (2)" added to its name.
        QCOMPARE(m_opened.last(), exportFolder() + QStringLiteral("Üye Listesi Test (2).xlsx"));
    }

    // The grid as the user arranged it: a moved column goes out where it stands, a grouped grid
    // gives its rows without the group lines.
    void gridAsArranged()
    {
        TFTestUyeListe form(fx().sdm());
        form.show();
        QHeaderView *header = form.DBG->horizontalHeader();
        header->moveSection(header->visualIndex(form.DBG->columnOfField(QStringLiteral("UYETUTAR"))), 0);
        // Grouping by ADI adds group header rows to the model, and gridTable must drop them and
        // keep the three data rows; the moved UYETUTAR must come first.
        form.DBG->setGroupField(QStringLiteral("ADI"));
        QVERIFY(form.DBG->model()->rowCount() > 3); // group header lines are in the grid
        const auto table = ListOutputWindows::gridTable(*form.DBG);
        const auto cols = table->columns();
        QCOMPARE(cols.first().name, QStringLiteral("UYETUTAR"));
        QCOMPARE(cols.first().kind, FieldKind::Float);
        QCOMPARE(table->rowCount(), 3);
        form.ATextGonder->trigger();
        const QString path = exportFolder() + QStringLiteral("Üye Listesi Test.txt");
        QCOMPARE(m_opened, QStringList{path});
        const QStringList lines = readLines(path);
        // One title line and three rows. The titles follow the visual order and leave out the
        // hidden Soyadı.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.first(), QStringLiteral("Tutar\tNo\tAdı\tBaşlangıç"));
        QStringList names;
        // After the move, field 2 is Adı. The names are sorted because grouping can change the row
        // order.
        for (const QString &line : lines.mid(1))
            names << line.section(QLatin1Char('\t'), 2, 2);
        names.sort();
        QCOMPARE(names, (QStringList{QStringLiteral("AHMET"), QStringLiteral("AHMET"), QStringLiteral("ŞÜKRÜ")}));
    }

    void stdDevHtmlAndXml()
    {
        TFTestUyeListe form(fx().sdm());
        form.show();
        form.AHTMLGonder->trigger();
        const QString html = exportFolder() + QStringLiteral("Üye Listesi Test.html");
        QFile h(html);
        QVERIFY(h.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(h.readAll());
        QVERIFY(page.contains(QStringLiteral("<th>Adı</th>")));
        QVERIFY(page.contains(QStringLiteral("<td>ŞÜKRÜ</td>")));
        QVERIFY(!page.contains(QStringLiteral("GİZLİ")));

        form.AXMLGonder->trigger();
        const QString xml = exportFolder() + QStringLiteral("Üye Listesi Test.xml");
        // Each export is opened once, in the order the actions were triggered.
        QCOMPARE(m_opened, (QStringList{html, xml}));
        QFile f(xml);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QXmlStreamReader r(&f);
        QStringList fields, kinds;
        int rows = 0;
        while (!r.atEnd()) {
            r.readNext();
            // Each Alan element describes one field, and Gorunur="0" marks a hidden one; unlike
            // the other exports, the XML keeps hidden fields.
            if (r.isStartElement() && r.name() == QLatin1String("Alan")) {
                fields << r.attributes().value(QLatin1String("Ad")).toString()
                              + (r.attributes().value(QLatin1String("Gorunur")) == QLatin1String("0") ? QStringLiteral("(gizli)") : QString());
                kinds << r.attributes().value(QLatin1String("Tur")).toString();
            } else if (r.isStartElement() && r.name() == QLatin1String("Satir")) {
                ++rows;
            }
        }
        QVERIFY(!r.hasError());
        // All five fields come in table order with SOYADI flagged hidden, and there is one Satir
        // element for each of the three rows.
        QCOMPARE(fields, (QStringList{QStringLiteral("UYEID"), QStringLiteral("ADI"), QStringLiteral("SOYADI(gizli)"),
                                      QStringLiteral("UYETUTAR"), QStringLiteral("UYEBAS")}));
        QCOMPARE(kinds.at(3), FieldKinds::name(FieldKind::Float));
        QCOMPARE(rows, 3);
    }

    // On the detail page the export is the titled one: every field, the sheet "Morvani"; an
    // empty detail list is refused.
    void stdDevDetailPage()
    {
        // Two memberships for member 1 give the detail list two rows; member 3 gets none, for the
        // refusal at the end.
        fx().exec(QStringLiteral("INSERT INTO KRUYEUYELIK (UUYELIKID,UYEID,UTIPID) VALUES (1,1,1)"));
        fx().exec(QStringLiteral("INSERT INTO KRUYEUYELIK (UUYELIKID,UYEID,UTIPID) VALUES (2,1,2)"));
        {
            // This form is shown and destroyed only to create its FORMLAR row, which the UPDATE
            // then points at KRUYEUYELIK.
            TFTestUyeListe first(fx().sdm());
            first.show(); // writes the window's FORMLAR row
        }
        fx().exec(QStringLiteral("UPDATE FORMLAR SET DETAYTABLO='KRUYEUYELIK', DETAYKEY='UYEID', MASTERKEY='UYEID' "
                                 "WHERE FORMADI='FTestUyeListe'"));
        // FormMeta is told to forget what it holds for this database, so the next form reads the
        // updated row and gets a detail page.
        FormMeta::forget(fx().db());
        TFTestUyeListe form(fx().sdm());
        form.show();
        QVERIFY(form.hasDetailPage());
        QVERIFY(form.tDBG->locate(QStringLiteral("UYEID"), 1));
        form.ADetay->trigger();
        QCOMPARE(form.currentPage(), int(TFStdDev::DetailPage));
        form.AExceleGonder->trigger();
        QCOMPARE(m_opened.size(), 1);
        const XlsxCells x = XlsxCells::read(m_opened.first());
        QCOMPARE(x.sheetNames, QStringList{QStringLiteral("Morvani")});
        QStringList titles;
        // Counts title cells from A to the right until the first empty one, at most 26.
        for (char c = 'A'; c <= 'Z' && x.cells.contains(QLatin1Char(c) + QStringLiteral("5")); ++c)
            titles << x.text(QLatin1Char(c) + QStringLiteral("5"));
        // The detail export has a title for every field of the detail set, and A7 holds its second
        // row.
        QCOMPARE(titles.size(), form.TDBD->fieldCount());
        QVERIFY(x.cells.contains(QStringLiteral("A7")));

        form.Kapat->trigger();
        QVERIFY(form.tDBG->locate(QStringLiteral("UYEID"), 3));
        form.ADetay->trigger();
        // Member 3 has no memberships, so the export writes no file and shows the message instead.
        QCOMPARE(form.TDBD->recordCount(), 0);
        form.AExceleGonder->trigger();
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(fx().ui.texts().last(), QStringLiteral("Gönderilecek Kayıt Yok ! "));
    }

    // "&Gönder": the grid in the print preview under the caption, in Arial 14.
    void stdDevPrintPreview()
    {
        TFTestUyeListe form(fx().sdm());
        form.show();
        // The preview is the only output: the text starts with the caption in 14 point Arial, the
        // hidden column is absent and no file is opened.
        form.AListele->trigger();
        QCOMPARE(m_previewTitle, QStringLiteral("Üye Listesi [Test]"));
        QVERIFY(m_previewText.startsWith(QStringLiteral("Üye Listesi [Test]")));
        QVERIFY(m_previewText.contains(QStringLiteral("ŞÜKRÜ")));
        QVERIFY(!m_previewText.contains(QStringLiteral("GİZLİ")));
        QCOMPARE(m_previewTitlePoints, 14.0);
        QCOMPARE(m_previewTitleFont, QStringLiteral("Arial"));
        QVERIFY(m_opened.isEmpty());
    }

    // The ADO form: "&Listele" previews the list; the detail page's "Excel" exports every
    // field of the movements into a sheet named "Morvani".
    void stdAdoListAndDetail()
    {
        // applyTokens replaces @IDENTITY@ with the dialect's auto-numbered column, so the inserts
        // read back the generated ISLEMTIP ID first.
        fx().exec(fx().db().dialect().applyTokens(QStringLiteral(
            "CREATE TABLE TESTHAREKET (HAREKETID @IDENTITY@, ISLEMTIPID INTEGER, ACIKLAMA VARCHAR(30), BORC REAL)")));
        fx().exec(QStringLiteral("INSERT INTO ISLEMTIP (ISLEMADI,TIPI,FIYAT) VALUES ('MASAJ','HIZMET',150)"));
        const QString id = fx().scalar(QStringLiteral("SELECT ID FROM ISLEMTIP WHERE ISLEMADI='MASAJ'")).toString();
        fx().exec(QStringLiteral("INSERT INTO TESTHAREKET (ISLEMTIPID,ACIKLAMA,BORC) VALUES (%1,'İLK',10)").arg(id));
        fx().exec(QStringLiteral("INSERT INTO TESTHAREKET (ISLEMTIPID,ACIKLAMA,BORC) VALUES (%1,'İKİNCİ',15)").arg(id));
        TFTestIslemListe form(fx().sdm());
        form.show();
        form.listCommand();
        QVERIFY(m_previewText.contains(QStringLiteral("MASAJ")));

        // The detail page shows the two movements, and its Excel button must be enabled.
        form.showDetails();
        QVERIFY(form.TSD->DBtnExcel->isEnabled());
        form.TSD->DBtnExcel->click();
        QCOMPARE(m_opened.size(), 1);
        const XlsxCells x = XlsxCells::read(m_opened.first());
        QCOMPARE(x.sheetNames, QStringList{QStringLiteral("Morvani")});
        QStringList titles, first;
        for (const char *c : {"A", "B", "C", "D", "E"}) {
            titles << x.text(QLatin1String(c) + QStringLiteral("5"));
            first << x.text(QLatin1String(c) + QStringLiteral("6"));
        }
        // every field (the key and the link too), the first row, the amounts summed under two rows
        QCOMPARE(titles, (QStringList{QStringLiteral("HAREKETID"), QStringLiteral("ISLEMTIPID"),
                                      QStringLiteral("ACIKLAMA"), QStringLiteral("BORC"), QString()}));
        QCOMPARE(first.at(2), QStringLiteral("İLK"));
        // E5 is empty, so the four fields are all there is. The total 10 + 15 = 25 lands in D8,
        // under the data rows 6 and 7, and it is a formula, not a value.
        QCOMPARE(x.text(QStringLiteral("D8")).toDouble(), 25.0);
        QVERIFY(x.cells.value(QStringLiteral("D8")).formula);
    }

    // The sinks of the text reports: a spreadsheet, the XML file of the program folder, a text
    // file the user names.
    void reportSinks()
    {
        TFTestUyeListe form(fx().sdm());
        form.show();
        const auto table = ListOutputWindows::gridTable(*form.DBG);
        OutputSinks &sinks = OutputSinks::installed();
        // install() must have filled the spreadsheet, xml and textFile sinks; gridTable's result
        // can be passed to them directly.
        QVERIFY(sinks.spreadsheet && sinks.xml && sinks.textFile);

        sinks.spreadsheet(fx().sdm(), *table, QStringLiteral("F401 Rapor"));
        // The spreadsheet sink writes into EXPORT under the name it is given, then opens the file.
        QCOMPARE(m_opened, QStringList{exportFolder() + QStringLiteral("F401 Rapor.xlsx")});

        // The XML sink writes XMLDosya.XML in the program folder. The 100000-byte file placed
        // there first must be replaced as a whole, with none of its bytes left.
        const QString xml = fx().context.subFolder(QString()) + QStringLiteral("XMLDosya.XML");
        QFile old(xml);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(100000, 'x'));
        old.close();
        sinks.xml(fx().sdm(), *table);
        QFile dump(xml);
        QVERIFY(dump.open(QIODevice::ReadOnly));
        const QByteArray bytes = dump.readAll();
        QVERIFY(bytes.startsWith("<?xml"));
        QVERIFY(!bytes.contains("xxxx"));

        // Each queued answer feeds one save dialog. nullopt cancels the first call, so nothing is
        // written, and the second call gets the path.
        fx().ui.fileAnswers.enqueue(std::nullopt);
        sinks.textFile(fx().sdm(), {QStringLiteral("satır 1")});
        const QString text = fx().context.subFolder(QStringLiteral("Text")) + QStringLiteral("rapor.txt");
        fx().ui.fileAnswers.enqueue(text);
        sinks.textFile(fx().sdm(), {QStringLiteral("satır 1"), QStringLiteral("İKİ")});
        QCOMPARE(fx().ui.fileDialogs.size(), 2);
        // The dialog is recorded as caption, starting folder, default extension and filter, joined
        // by "|".
        QCOMPARE(fx().ui.fileDialogs.first(),
                 QStringLiteral("Kaydet|") + fx().context.subFolder(QStringLiteral("Text")) + QStringLiteral("|Txt|Text (*.txt)"));
        QCOMPARE(readLines(text), (QStringList{QStringLiteral("satır 1"), QStringLiteral("İKİ")}));
        // Only the second call left a file in the Text folder, with its lines separated by CRLF.
        QCOMPARE(QDir(fx().context.subFolder(QStringLiteral("Text"))).entryList(QDir::Files).size(), 1);
    }

    // Templates open in the text editor (the desktop's handler); one not written yet is made
    // empty first, one that exists is left as it is.
    void textEditor()
    {
        QVERIFY(OutputSinks::installed().textEditor && TFStdAdo::textFileEditor());
        const QString missing = fx().context.subFolder(QStringLiteral("Tsr")) + QStringLiteral("YENI.Lst");
        // A template that does not exist yet is created empty before it goes to the opener.
        OutputSinks::installed().textEditor(missing);
        QCOMPARE(m_opened, QStringList{missing});
        QVERIFY(QFileInfo(missing).isFile());
        const QString kept = fx().context.subFolder(QStringLiteral("Tsr")) + QStringLiteral("ESKI.Rpf");
        QFile f(kept);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("ADI : [ADI]");
        f.close();
        // An existing template keeps its content. This call goes through TFStdAdo's hook, which
        // install() also set.
        TFStdAdo::textFileEditor()(kept);
        QCOMPARE(m_opened.last(), kept);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("ADI : [ADI]"));
    }

    void outputKindChooser_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("shownChecked");
        QTest::addColumn<int>("picked");
        QTest::addColumn<bool>("report");
        QTest::addColumn<int>("after");
        // Button ids are kind numbers. Kind 3 opens checked, and reporting with 5 stores 5;
        // closing leaves kind 2 as it was; kind 9, named in the row as the printer kind, opens
        // with button 0 checked, and reporting with 1 stores 1.
        QTest::newRow("report another kind") << 3 << 3 << 5 << true << 5;
        QTest::newRow("closed keeps the kind") << 2 << 2 << 4 << false << 2;
        QTest::newRow("printer kind opens on the screen") << 9 << 0 << 1 << true << 1;
    }
    void outputKindChooser()
    {
        QFETCH(int, current);
        QFETCH(int, shownChecked);
        QFETCH(int, picked);
        QFETCH(bool, report);
        QFETCH(int, after);
        fx().context.listOutputKind = current;
        TFLCTuru chooser(fx().context);
        QCOMPARE(chooser.windowTitle(), QStringLiteral("Çıktı Türünü Seçiniz"));
        QCOMPARE(chooser.RGCiktiTuru->title(), QStringLiteral("Çıktı Şekli"));
        QStringList items;
        for (QAbstractButton *b : chooser.Kinds->buttons())
            items << b->text();
        // The radio buttons show OutputKinds::chooserItems() in the same order.
        QCOMPARE(items, OutputKinds::chooserItems());
        QCOMPARE(chooser.Kinds->checkedId(), shownChecked);
        QCOMPARE(chooser.BtnPost->text(), QStringLiteral("&Raporla"));
        QCOMPARE(chooser.BtnVazgec->text(), QStringLiteral("&Kapat"));
        chooser.show();
        chooser.Kinds->button(picked)->click();
        (report ? chooser.BtnPost : chooser.BtnVazgec)->click();
        QCOMPARE(chooser.result(), report ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(fx().context.listOutputKind, after);
    }
};

QTEST_MAIN(TestListOutputWindows)
#include "tst_listoutputwindows.moc"
