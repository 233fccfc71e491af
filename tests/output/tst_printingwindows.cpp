/*
 * Exercises the report viewer TFCikti, the printer chooser TFDosCikti, the setup dialog TFPrnSetup
 * and the character printout reached through OutputSinks, each driven by key presses, clicks or
 * direct calls. Every test gets a new TestFixture from init. Its questions, confirm answers and
 * messages live in fx().ui. The dialog hooks in PrintingDialogs::installed() and the chooser's
 * printerSource and runner are replaced by lambdas that answer at once, and each hook must be set
 * before the key press or call that reaches it. cleanup puts every hook back to its default before
 * the fixture is destroyed, so no lambda holding a reference to an ended test's locals is ever
 * called.
 */
#include "TestFixture.h"

#include "output/CharacterPrinting.h"
#include "output/LinePages.h"
#include "output/OutputSinks.h"
#include "output/ui/PrintingWindows.h"
#include "output/ui/TFCikti.h"
#include "output/ui/TFDosCikti.h"
#include "output/ui/TFPrnSetup.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

// The text viewer's keys, its graphic printout into a PDF file, the printer chooser's rule,
// the character printout into a file, and the settings dialog's save rules. Every dialog is
// answered through the dialog hooks and the scripted dialog seam.
namespace {

// Settings section under which the viewer and the setup dialog keep their terminal keys.
const QString Printer = QStringLiteral("Printer");

// Four heading lines, then one member line for each row, so report(n) holds n + 4 lines:
// report(106) is 110 lines and report(60) is 64.
QStringList report(int rows)
{
    QStringList lines{QStringLiteral("ÜYE LİSTESİ"), QStringLiteral("==========="),
                      QStringLiteral("Adı        Soyadı"), QStringLiteral("---------- ------")};
    for (int i = 1; i <= rows; ++i)
        lines << QStringLiteral("Üye %1     Çağlar").arg(i);
    return lines;
}

// An unreadable or missing file gives an empty array, so comparing it with non-empty expected
// bytes fails instead of throwing.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class tst_PrintingWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    // Valid only between init and cleanup, while m_fx holds a fixture.
    TestFixture &fx() { return *m_fx; }
    // The "<yok>" default tells a missing key apart from a stored empty string, which
    // setupSaveRules relies on.
    QString terminal(const QString &key) { return fx().sdm().TerminalConfigRead(Printer, key, QStringLiteral("<yok>")); }

private slots:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        // A default-constructed PrintingDialogs drops any hook a previous test left, so dialogs
        // here are answered only by the hooks this test installs.
        PrintingDialogs::installed() = PrintingDialogs();
        TFDosCikti::printerSource() = nullptr;
        TFDosCikti::runner() = nullptr;
    }
    void cleanup()
    {
        // The hooks are reset before m_fx.reset() because their lambdas may capture the test's
        // locals and the fixture by reference.
        PrintingDialogs::installed() = PrintingDialogs();
        TFDosCikti::printerSource() = nullptr;
        TFDosCikti::runner() = nullptr;
        // PrintingWindows::install fills OutputSinks in some tests, and that sink set would
        // otherwise reach into the next test's fresh fixture.
        OutputSinks::installed() = OutputSinks();
        m_fx.reset();
    }

    void viewerShowsTheLinesReadOnly()
    {
        TFCikti viewer(fx().sdm());
        viewer.setReport(report(2), QStringLiteral("TFUYEKA.Lst"), {});
        // The title is the fixed prefix followed by the name passed as the second argument of
        // setReport.
        QCOMPARE(viewer.windowTitle(), QStringLiteral("Rapor Çiktisi - TFUYEKA.Lst"));
        QCOMPARE(viewer.lines(), report(2));
        QVERIFY(viewer.RichEdit1->isReadOnly()); // "Ekran Ciktisina Mudahale Edilemesin" is on by default
        QCOMPARE(viewer.RichEdit1->lineWrapMode(), QPlainTextEdit::NoWrap);
        // With nothing stored, the viewer starts at 75 lines a page and a 9-point font, shown both
        // in the combo boxes and in the editor.
        QCOMPARE(viewer.ESatir->currentText(), QStringLiteral("75"));
        QCOMPARE(viewer.EFont->currentText(), QStringLiteral("9"));
        QCOMPARE(viewer.RichEdit1->font().pointSize(), 9);
        QCOMPARE(viewer.BtnKaydet->text(), QStringLiteral("F1 : Kaydet"));
        QCOMPARE(viewer.BtnKapat->text(), QStringLiteral("F9 : Kapat"));
    }

    void screenFontFromTheSettings()
    {
        fx().sdm().TerminalConfigWrite(Printer, QStringLiteral("Ekran Çıktı Font Adı"), QStringLiteral("DejaVu Sans Mono"));
        // A size that is not a whole number must not be applied, while the stored family still is.
        fx().sdm().TerminalConfigWrite(Printer, QStringLiteral("Ekran Çıktı Font Büyüklüğü"), QStringLiteral("dokuz"));
        TFCikti viewer(fx().sdm());
        QCOMPARE(viewer.RichEdit1->font().pointSize(), 9); // not a whole number: 9
        QCOMPARE(viewer.RichEdit1->font().family(), QStringLiteral("DejaVu Sans Mono"));
        // The viewer marks its screen font fixed pitch, whatever family it came from.
        QVERIFY(viewer.RichEdit1->font().fixedPitch());
    }

    void f1SavesAfterTheQuestion_data()
    {
        // Each row runs the test once, answering the save question yes or no.
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void f1SavesAfterTheQuestion()
    {
        QFETCH(bool, answer);
        TFCikti viewer(fx().sdm());
        viewer.setReport({QStringLiteral("Ağaç"), QStringLiteral("Şule")}, {}, {});
        const QString target = QDir(fx().folder()).filePath(QStringLiteral("rapor.txt"));
        QString askedFolder;
        // The save hook records the folder offered and returns the target path. With this, F1
        // picks the file without a real dialog.
        PrintingDialogs::installed().saveFileName = [&](QWidget *, const QString &folder, const QString &, const QString &) {
            askedFolder = folder;
            return target;
        };
        // The answer is queued before the key press, because the question is asked during the F1
        // handler.
        fx().ui.confirmAnswers << answer;
        QTest::keyClick(viewer.RichEdit1, Qt::Key_F1);
        // One question is asked, built from the chosen path, after the file dialog and before
        // anything is written.
        QCOMPARE(fx().ui.questions, QStringList{target + QStringLiteral(" Kaydedilsin mi ?")});
        QVERIFY(askedFolder.endsWith(QStringLiteral("Text/")));
        // The file exists only after a yes. It holds the lines joined by "\n" with no trailing
        // newline, in UTF-8.
        QCOMPARE(QFile::exists(target), answer);
        if (answer)
            QCOMPARE(QString::fromUtf8(readAll(target)), QStringLiteral("Ağaç\nŞule"));
    }

    void f3OpensAFileAndF9Closes()
    {
        const QString source = QDir(fx().folder()).filePath(QStringLiteral("eski.txt"));
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("Gün sonu\nKasa 12").toUtf8());
        f.close();
        // F3 takes its file from this hook, and the file's lines replace the report shown.
        PrintingDialogs::installed().openFileName = [&](QWidget *, const QString &, const QString &) { return source; };
        TFCikti viewer(fx().sdm());
        viewer.setReport({QStringLiteral("eski metin")}, {}, {});
        // The viewer must be shown, or the isVisible checks after F9 could not tell closed from
        // never shown.
        viewer.show();
        QTest::keyClick(viewer.RichEdit1, Qt::Key_F3);
        QCOMPARE(viewer.lines(), (QStringList{QStringLiteral("Gün sonu"), QStringLiteral("Kasa 12")}));
        // F9 with Alt held is ignored. Only a plain F9 closes the viewer.
        QTest::keyClick(viewer.RichEdit1, Qt::Key_F9, Qt::AltModifier);
        QVERIFY(viewer.isVisible());
        QTest::keyClick(viewer.RichEdit1, Qt::Key_F9);
        QVERIFY(!viewer.isVisible());
    }

    void chooserDoubleClickOpensItsTranslationFile()
    {
        QString opened;
        OutputSinks::installed().textEditor = [&](const QString &path) { opened = path; };
        TFDosCikti window;
        // A double click on the chooser window itself hands its language file to the textEditor
        // sink.
        QTest::mouseDClick(&window, Qt::LeftButton);
        QVERIFY2(opened.endsWith(QStringLiteral("/Lng/FDosCikt.Lng")), qPrintable(opened));
    }

    void f6MessageAndAltIgnored()
    {
        TFCikti viewer(fx().sdm());
        // Alt+F6 shows nothing. A plain F6 only shows a message pointing to the filter screen and
        // does no export.
        QTest::keyClick(viewer.RichEdit1, Qt::Key_F6, Qt::AltModifier);
        QVERIFY(fx().ui.messages.isEmpty());
        QTest::keyClick(viewer.RichEdit1, Qt::Key_F6);
        QCOMPARE(fx().ui.texts(), QStringList{QStringLiteral("Filitreleme Ekranindayken Cikti Turu Olarak Excel Seciniz")});
    }

    void pageEstimate_data()
    {
        // Columns are the report's line count, the lines-per-page figure passed as dosLines, and
        // the exact text expected.
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("dosLines");
        QTest::addColumn<QString>("text");
        QTest::newRow("110 lines") << 110 << 55 << "Satir Sayisi:110  Yaklaşık Sayfa Sayısı:2";
        // 80 and 70 lines over 55 fall on either side of the rounding point between one and two
        // pages. A dosLines of 2 expects 0 pages.
        QTest::newRow("rounded up") << 80 << 55 << "Satir Sayisi:80  Yaklaşık Sayfa Sayısı:2";
        QTest::newRow("rounded down") << 70 << 55 << "Satir Sayisi:70  Yaklaşık Sayfa Sayısı:1";
        QTest::newRow("no lines per page") << 70 << 2 << "Satir Sayisi:70  Yaklaşık Sayfa Sayısı:0";
    }
    void pageEstimate()
    {
        QFETCH(int, lines);
        QFETCH(int, dosLines);
        QFETCH(QString, text);
        QCOMPARE(TFCikti::pageEstimate(lines, dosLines), text);
    }

    void doubleClickOnTheToolbarShowsTheEstimate()
    {
        TFCikti viewer(fx().sdm());
        // Expects the same text as the 110-line row of pageEstimate.
        viewer.setReport(report(106), {}, {}); // 110 lines
        QTest::mouseDClick(viewer.ToolBar1, Qt::LeftButton);
        QCOMPARE(fx().ui.texts(), QStringList{QStringLiteral("Satir Sayisi:110  Yaklaşık Sayfa Sayısı:2")});
    }

    void f2WritesTheScreenFont()
    {
        TFCikti viewer(fx().sdm());
        QFont chosen(QStringLiteral("DejaVu Sans Mono"));
        chosen.setPointSize(12);
        // The hook hands back a 12-point font as if the user had chosen it.
        PrintingDialogs::installed().font = [&](QWidget *, const QFont &) { return std::optional<QFont>(chosen); };
        QTest::keyClick(viewer.RichEdit1, Qt::Key_F2);
        QCOMPARE(viewer.RichEdit1->font().pointSize(), 12);
        // F2 applies the font and stores both size and family. The family is compared with the
        // editor's actual font, which the font system may have substituted.
        QCOMPARE(terminal(QStringLiteral("Ekran Çıktı Font Büyüklüğü")), QStringLiteral("12"));
        QCOMPARE(terminal(QStringLiteral("Ekran Çıktı Font Adı")), viewer.RichEdit1->font().family());
    }

    void f7OpensMailto()
    {
        TFCikti viewer(fx().sdm());
        viewer.setReport({QStringLiteral("Toplam 5")}, QStringLiteral("Liste"), {});
        QUrl opened;
        PrintingDialogs::installed().openUrl = [&](const QUrl &url) { opened = url; };
        QTest::keyClick(viewer.RichEdit1, Qt::Key_F7);
        QCOMPARE(opened.scheme(), QStringLiteral("mailto"));
        // F7 opens a mailto URL whose decoded body is the report text.
        QCOMPARE(QUrlQuery(opened).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), QStringLiteral("Toplam 5"));
    }

    void f4PrintsThePlanIntoAPdf()
    {
        TFCikti viewer(fx().sdm());
        // 204 lines printed at 40 lines a page.
        viewer.setReport(report(200), {}, {});
        viewer.ESatir->setCurrentText(QStringLiteral("40"));
        const QString pdf = QDir(fx().folder()).filePath(QStringLiteral("rapor.pdf"));
        // The setup hook stands in for the printer dialog and sends the output into a PDF file.
        // Returning true lets printing go on.
        PrintingDialogs::installed().printerSetup = [&](QWidget *, QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
        QTest::keyClick(viewer.RichEdit1, Qt::Key_F4);
        QVERIFY(fx().ui.questions.isEmpty()); // 17 characters wide: portrait, nothing asked
        QVERIFY(fx().ui.messages.isEmpty());
        const QByteArray bytes = readAll(pdf);
        QVERIFY(bytes.startsWith("%PDF"));
        // Counts page objects. The [^s] leaves out the "/Pages" tree node, so the count equals the
        // pages LinePages::plan splits the lines into.
        const int pages = int(QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
        QCOMPARE(pages, LinePages::plan(report(200), 40, 40).size());
    }

    void f4AsksForLandscapeWhenWide()
    {
        TFCikti viewer(fx().sdm());
        QStringList lines = report(3);
        // A 120-character line makes the report wider than portrait allows, so F4 asks about
        // landscape.
        lines[0] = QString(120, QLatin1Char('X'));
        viewer.setReport(lines, {}, {});
        const QString pdf = QDir(fx().folder()).filePath(QStringLiteral("genis.pdf"));
        PrintingDialogs::installed().printerSetup = [&](QWidget *, QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            // Portrait is set here so that the landscape page seen afterwards can only come from
            // the yes answer.
            printer.setPageOrientation(QPageLayout::Portrait);
            return true;
        };
        fx().ui.confirmAnswers << true;
        QTest::keyClick(viewer.RichEdit1, Qt::Key_F4);
        QCOMPARE(fx().ui.questions,
                 QStringList{QStringLiteral("120 : Rapor genişliği çok fazla, yatay baskı yapılsın mı ?")});
        // the page is landscape: wider than high
        const QRegularExpressionMatch box = QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"))
                                                .match(QString::fromLatin1(readAll(pdf)));
        QVERIFY(box.hasMatch());
        // In the MediaBox, the first number is the width and the second the height.
        QVERIFY(box.captured(1).toDouble() > box.captured(2).toDouble());
        // a cancelled printer setup prints nothing
        QFile::remove(pdf);
        // The previous question is cleared, so the empty check below sees only what the cancelled
        // run asks.
        fx().ui.clear();
        // When setup returns false nothing is asked. So the setup comes before the width question,
        // and no file is written.
        PrintingDialogs::installed().printerSetup = [](QWidget *, QPrinter &) { return false; };
        QTest::keyClick(viewer.RichEdit1, Qt::Key_F4);
        QVERIFY(fx().ui.questions.isEmpty());
        QVERIFY(!QFile::exists(pdf));
    }

    void chooserRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("found");
        // An exact name wins. Otherwise the last name containing the given text is taken, so
        // "Epson" gets "Epson LX-300 (2)", not the first Epson. No match and an empty name both
        // give no printer.
        QTest::newRow("exact") << "Epson LX-300" << "Epson LX-300";
        QTest::newRow("last containing") << "Epson" << "Epson LX-300 (2)";
        QTest::newRow("none") << "Canon" << "";
        QTest::newRow("no name") << "" << "";
    }
    void chooserRule()
    {
        QFETCH(QString, name);
        QFETCH(QString, found);
        const QStringList names{QStringLiteral("HP LaserJet"), QStringLiteral("Epson LX-300"),
                                QStringLiteral("Epson LX-300 (2)")};
        const auto match = TFDosCikti::match(names, name);
        QCOMPARE(match.value_or(QString()), found);
    }

    void chooserShownOnlyWithoutAMatch()
    {
        // The source lists a "Rendering Subsystem" entry and names "Epson LX-300" as the default.
        TFDosCikti::printerSource() = [] {
            return PrinterList::from({QStringLiteral("Rendering Subsystem"), QStringLiteral("HP LaserJet"),
                                      QStringLiteral("Epson LX-300")},
                                     QStringLiteral("Epson LX-300"));
        };
        QStringList shown;
        QString preselected;
        QString title;
        bool yazdirIsDefault = false;
        // The runner stands in for the dialog's exec. It records what the window holds, picks
        // index 0 and accepts.
        TFDosCikti::runner() = [&](TFDosCikti &window) {
            preselected = window.chosenPrinter();
            for (int i = 0; i < window.CBPrinter->count(); ++i)
                shown << window.CBPrinter->itemText(i);
            title = window.windowTitle();
            yazdirIsDefault = window.BtnYazdir->isDefault();
            window.CBPrinter->setCurrentIndex(0);
            return int(QDialog::Accepted);
        };
        // A name that matches returns at once and never runs the dialog, which the still empty
        // shown list proves.
        QCOMPARE(TFDosCikti::choose(nullptr, QStringLiteral("Epson")).value_or(QString()), QStringLiteral("Epson LX-300"));
        QVERIFY(shown.isEmpty());
        QCOMPARE(TFDosCikti::choose(nullptr, QString()).value_or(QString()), QStringLiteral("HP LaserJet"));
        // The listed names leave out "Rendering Subsystem" and end with the file target. The
        // default is preselected.
        QCOMPARE(shown, (QStringList{QStringLiteral("HP LaserJet"), QStringLiteral("Epson LX-300"),
                                     PrintingWindows::fileTarget()}));
        QCOMPARE(preselected, QStringLiteral("Epson LX-300"));
        QCOMPARE(title, QStringLiteral("Yazici Seçimi"));
        QVERIFY(yazdirIsDefault);
        TFDosCikti::runner() = [](TFDosCikti &) { return int(QDialog::Rejected); };
        // A rejected dialog yields no printer.
        QVERIFY(!TFDosCikti::choose(nullptr, QString()));
    }

    void printerListRules()
    {
        PrinterList list = PrinterList::from({QStringLiteral("A"), QStringLiteral("Rendering Subsystem"), QStringLiteral("B")},
                                             QStringLiteral("gone"));
        QCOMPARE(list.names, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        // The default "gone" is not in the list, so the first remaining name is selected. An empty
        // list selects nothing.
        QCOMPARE(list.selected, QStringLiteral("A")); // no usable default: the first
        list = PrinterList::from({}, QString());
        QVERIFY(list.selected.isEmpty());
    }

    void characterPrintoutIntoAFile()
    {
        PrintingWindows::install(fx().sdm());
        TFDosCikti::printerSource() = [] { return PrinterList(); }; // a desk without printers
        // With no printers, the file target is the only item. The runner accepts only when it is
        // the chosen entry.
        TFDosCikti::runner() = [](TFDosCikti &window) {
            if (window.chosenPrinter() != PrintingWindows::fileTarget())
                return int(QDialog::Rejected);
            return int(QDialog::Accepted);
        };
        const QString target = QDir(fx().folder()).filePath(QStringLiteral("dokum.prn"));
        PrintingDialogs::installed().saveFileName = [&](QWidget *, const QString &, const QString &, const QString &) {
            return target;
        };
        const QStringList lines = report(60);
        const QStringList header{QStringLiteral("Adı        Soyadı"), QStringLiteral("---------- ------")};
        // Runs through the sink that install set up, so the whole chain is tested: chooser, save
        // dialog and spooling.
        QVERIFY(OutputSinks::installed().characterPrinter(fx().sdm(), lines, header));
        QVERIFY(fx().ui.messages.isEmpty());
        // The file must hold exactly what CharacterPrinting produces for these lines and this
        // header with the stored settings.
        const QByteArray expected
            = CharacterPrinting::fileBytes(lines, header, CharacterPrinting::read(fx().sdm().settings()));
        QCOMPARE(readAll(target), expected);
        QVERIFY(expected.contains("\x0c")); // 64 lines, 55 a page
        // the spool file is not left behind
        QCOMPARE(QDir(fx().sdm().ProgramSubFolder(QStringLiteral("Temp"))).entryList(QDir::Files), QStringList());
        // an empty list prints nothing and asks nothing
        TFDosCikti::runner() = [](TFDosCikti &) -> int { QTest::qFail("shown", __FILE__, __LINE__); return 0; };
        // An empty list returns false before the chooser is run, since the runner here fails the
        // test if called.
        QVERIFY(!OutputSinks::installed().characterPrinter(fx().sdm(), {}, header));
    }

    void characterPrinterFailureIsShown()
    {
        // Points the print system at a socket that does not exist, so printing to "Epson" must
        // fail.
        qputenv("CUPS_SERVER", QDir(fx().folder()).filePath(QStringLiteral("no.sock")).toUtf8());
        TFDosCikti::printerSource() = [] { return PrinterList::from({QStringLiteral("Epson")}, QString()); };
        TFDosCikti::runner() = [](TFDosCikti &) { return int(QDialog::Accepted); };
        const bool printed = PrintingWindows::printOnCharacterPrinter(fx().sdm(), nullptr, report(2), {});
        // Unset before the checks, since a failing QVERIFY returns early and would leave the
        // variable set for later tests.
        qunsetenv("CUPS_SERVER");
        QVERIFY(!printed);
        QCOMPARE(fx().ui.messages.size(), 1);
        // The failure reaches the user as exactly one error message starting with the fixed text.
        QCOMPARE(fx().ui.messages.at(0).kind, UiSeam::Kind::Error);
        QVERIFY2(fx().ui.messages.at(0).text.startsWith(QStringLiteral("Yazdırma sistemine ulaşılamadı : ")),
                 qPrintable(fx().ui.messages.at(0).text));
    }

    void unknownCodePageIsShown()
    {
        // A code page name the printout cannot map must stop it with a message naming it.
        fx().sdm().TerminalConfigWrite(Printer, QStringLiteral("DOS Kod Sayfasi"), QStringLiteral("IBM-YOK"));
        TFDosCikti::printerSource() = [] { return PrinterList(); };
        TFDosCikti::runner() = [](TFDosCikti &) { return int(QDialog::Accepted); };
        QVERIFY(!PrintingWindows::printOnCharacterPrinter(fx().sdm(), nullptr, report(2), {}));
        QCOMPARE(fx().ui.texts(), QStringList{QStringLiteral("Kod sayfası tanınmıyor : IBM-YOK")});
    }

    void setupSaveRules()
    {
        TFCikti viewer(fx().sdm());
        fx().sdm().TerminalConfigWrite(Printer, QStringLiteral("Ekran Çıktı Font Adı"), QStringLiteral("Courier New"));
        fx().sdm().TerminalConfigWrite(Printer, QStringLiteral("Windows Çıktısında Satır Sayısı"), QStringLiteral("75"));
        // Read before the dialog opens, so that after saving the stored kind can be shown
        // unchanged.
        const QString storedKind = fx().sdm().TerminalConfigRead(
            Printer, QStringLiteral("Listeden Çıktı Türü (0:EkranI 1:EkranII 2:Excel 3:Dosya 5:XML 9:Yazici)"),
            QStringLiteral("0"));
        // Starts from kind 0 so the change to 2 after saving can only come from the dialog.
        fx().context.listOutputKind = 0;
        // The viewer is passed as the parent, and saving updates it.
        TFPrnSetup dialog(fx().sdm(), &viewer);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Ekran ve Yazici Ayarlari"));
        QCOMPARE(dialog.EDarYazi->text(), QStringLiteral("027015"));
        QCOMPARE(dialog.EKoyuYazi->text(), QStringLiteral("027014"));
        QCOMPARE(dialog.CiktiTuru->checkedId(), 0);
        dialog.EDarYazi->clear();
        dialog.EEkranFontAdi->clear();
        dialog.CBEkranFontBuyuklugu->setCurrentText(QStringLiteral("14"));
        dialog.CBWinSatir->setCurrentText(QStringLiteral("60"));
        dialog.CiktiTuru->button(2)->setChecked(true); // "Excel"
        QTest::mouseClick(dialog.BtnPost, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // A cleared command field is stored as an empty string, not skipped.
        QCOMPARE(terminal(QStringLiteral("DOS Çıktı Dar Yazı Modu")), QString()); // empty stores empty
        QCOMPARE(terminal(QStringLiteral("DOS Çıktı Koyu Yazı Komutu")), QStringLiteral("027014"));
        // A cleared font name field does not overwrite the stored name.
        QCOMPARE(terminal(QStringLiteral("Ekran Çıktı Font Adı")), QStringLiteral("Courier New")); // kept
        QCOMPARE(terminal(QStringLiteral("Ekran Çıktı Font Büyüklüğü")), QStringLiteral("14"));
        QCOMPARE(terminal(QStringLiteral("Windows Çıktısında Satır Sayısı")), QStringLiteral("60"));
        // the output kind holds for this run only
        QCOMPARE(fx().context.listOutputKind, 2);
        QCOMPARE(fx().sdm().TerminalConfigRead(
                     Printer, QStringLiteral("Listeden Çıktı Türü (0:EkranI 1:EkranII 2:Excel 3:Dosya 5:XML 9:Yazici)"),
                     QStringLiteral("0")),
                 storedKind);
        // the open viewer follows
        QCOMPARE(viewer.RichEdit1->font().pointSize(), 14);
        QCOMPARE(viewer.ESatir->currentText(), QStringLiteral("60"));
    }

    void setupFontButtonNeedsTheViewer()
    {
        // Counts calls to the font hook; each call returns an 11-point font.
        int asked = 0;
        PrintingDialogs::installed().font = [&](QWidget *, const QFont &) {
            ++asked;
            QFont f(QStringLiteral("DejaVu Sans Mono"));
            f.setPointSize(11);
            return std::optional<QFont>(f);
        };
        TFPrnSetup alone(fx().sdm(), nullptr);
        QTest::mouseClick(alone.BtnWinFont, Qt::LeftButton);
        // Without a viewer, the font button does not open the font hook.
        QCOMPARE(asked, 0);
        TFCikti viewer(fx().sdm());
        TFPrnSetup withViewer(fx().sdm(), &viewer);
        QTest::mouseClick(withViewer.BtnWinFont, Qt::LeftButton);
        QCOMPARE(asked, 1);
        // With a viewer, the chosen font fills the dialog's size and name fields.
        QCOMPARE(withViewer.CBWinFontBuyuklugu->currentText(), QStringLiteral("11"));
        QVERIFY(!withViewer.EWinFontAdi->text().isEmpty());
    }

    void screenSinkOpensTheViewer()
    {
        PrintingWindows::install(fx().sdm());
        // The screen sink opens the viewer itself. TFCikti::current() is how the test reaches that
        // window.
        OutputSinks::installed().screen(fx().sdm(), report(1), QStringLiteral("TCIN.RPF"), {});
        TFCikti *viewer = TFCikti::current();
        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
        QCOMPARE(viewer->lines(), report(1));
        QVERIFY(viewer->testAttribute(Qt::WA_DeleteOnClose));
        // With WA_DeleteOnClose set, closing deletes the window, so it does not outlive the
        // fixture.
        viewer->close();
    }
};

// Builds the application object Qt widgets need and runs every private slot. The moc include is
// needed because the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(tst_PrintingWindows)
#include "tst_printingwindows.moc"
