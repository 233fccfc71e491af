/*
 * Tests designed-report printing, preview and export with no real desk printers. The print dialog
 * is the PrintingDialogs printerSetup hook: answerPrintDialog scripts it to point the QPrinter at
 * a PDF file and counts its calls. A scheduler started once in initTestCase provides a real queue
 * whose jobs land in a file. Each test builds page models with pages(), sends them through the
 * installed DesignedReportSinks or a ReportPreview window, and counts the page objects in the PDF
 * that comes out. init resets the sinks and the dialog counter and installs the preview windows.
 * cleanup clears the hook and the sinks again, so no scripted answer leaks into the next test.
 */
#include "CupsScheduler.h"
#include "TestFixture.h"

#include "output/ExportFiles.h"
#include "output/ui/PrintingWindows.h"
#include "reports/DesignedReportSinks.h"
#include "reports/ui/ReportPreview.h"
#include "reports/ui/ReportPreviewPrinting.h"
#include "reports/ui/ReportPreviewWindows.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <memory>


// The preview window and the printing of designed reports, headless: printers are PDF files
// chosen through the printer-setup seam or a queue of a print scheduler of the test's own
// (cupsd as the running user, its backend writing the job into a file), the save dialog is
// the scripted one.
class tst_ReportPreview : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    // Holds every PDF the tests write and is removed together with the test object.
    QTemporaryDir m_dir;
    // Counts the calls to the scripted printerSetup hook and is reset to zero in init.
    int m_dialogs = 0;
    CupsScheduler m_cups;
    // Empty when the scheduler started. Otherwise it holds the reason, and the tests that need the
    // queue skip with it.
    QString m_cupsProblem;

    // Path of a file inside the scheduler's own directory, such as the queue's capture file
    // out.prn.
    QString cupsPath(const QString &name) const { return m_cups.path(name); }

    // Pages of A4 (portrait or landscape), each with its number in a memo.
    static PageModel pages(int count, bool landscape = false)
    {
        PageModel m;
        // Millimetres become units at 96 per inch: 210 mm gives 210*96/25.4 ≈ 793.7, and 297 mm
        // gives ≈ 1122.5.
        m.pageWidth = 210 * 96.0 / 25.4;
        m.pageHeight = 297 * 96.0 / 25.4;
        // Landscape swaps the sides, so a landscape page is about 1122.5 wide and 793.7 tall.
        if (landscape)
            std::swap(m.pageWidth, m.pageHeight);
        m.landscape = landscape;
        for (int i = 1; i <= count; ++i) {
            PageItem item;
            item.objectName = QStringLiteral("Memo1");
            item.rect = QRectF(40, 40, 300, 20);
            // Each page carries its own number, so a text such as "Sayfa 4" appears only if the
            // fourth page was written.
            item.text = QStringLiteral("Sayfa %1").arg(i);
            ReportPage page;
            page.items << item;
            m.pages << page;
        }
        return m;
    }

    static int pdfPages(const QByteArray &pdf)
    {
        // Counts the /Type /Page objects in the raw bytes. The negative lookahead leaves out
        // /Pages (the page tree) and any longer word, so the count equals the pages written.
        return int(QString::fromLatin1(pdf).count(
            QRegularExpression(QStringLiteral("/Type\\s*/Page(?![s\\w])"))));
    }

    // The print dialog answered with a PDF file (and a page range when given), or cancelled.
    void answerPrintDialog(const QString &file, int from = 0, int to = 0)
    {
        // An empty file name answers as a cancel (false) and leaves the printer untouched.
        // Otherwise PDF output goes to the file, and a positive from sets the page range from..to.
        PrintingDialogs::installed().printerSetup
            = [this, file, from, to](QWidget *, QPrinter &printer) {
                  ++m_dialogs;
                  if (file.isEmpty())
                      return false;
                  printer.setOutputFormat(QPrinter::PdfFormat);
                  printer.setOutputFileName(file);
                  if (from > 0)
                      printer.setFromTo(from, to);
                  return true;
              };
    }

private slots:
    // before any printer is asked for, so that the printer list is the scheduler's
    // the scheduler with one queue "rapor" capturing into out.prn
    void initTestCase()
    {
        // Started once for the whole run. A failure does not fail here; its reason is kept in
        // m_cupsProblem.
        m_cupsProblem = m_cups.start({{QStringLiteral("rapor"), QStringLiteral("out.prn")}});
    }

    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        m_dialogs = 0;
        // Assigning a default-constructed value drops whatever sinks a previous test installed.
        DesignedReportSinks::installed() = DesignedReportSinks();
        ReportPreviewWindows::install();
    }
    void cleanup()
    {
        PrintingDialogs::installed().printerSetup = nullptr;
        DesignedReportSinks::installed() = DesignedReportSinks();
        m_fx.reset();
    }

    // The last column is the number of pages the PDF must hold. It is all three except when the
    // dialog narrows the range to 2..3, which gives 2. The unknown-printer row checks that a name
    // missing from the desk still ends in the dialog.
    void printSinkThroughTheDialog_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<bool>("askDialog");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("printed");
        QTest::newRow("no printer named") << QString() << false << 0 << 0 << 3;
        QTest::newRow("dialog asked for") << QString() << true << 0 << 0 << 3;
        QTest::newRow("printer gone from this desk")
            << QStringLiteral("Yok Boyle Yazici") << false << 0 << 0 << 3;
        QTest::newRow("pages 2 to 3 chosen") << QString() << false << 2 << 3 << 2;
    }
    void printSinkThroughTheDialog()
    {
        QFETCH(QString, printer);
        QFETCH(bool, askDialog);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, printed);
        // Each row writes its own file, named after its data tag, so no row reads another row's
        // output.
        const QString file = m_dir.filePath(QStringLiteral("%1.pdf").arg(QTest::currentDataTag()));
        answerPrintDialog(file, from, to);
        QVERIFY(!m_fx->context.reportPrinted);
        QVERIFY(DesignedReportSinks::installed().print(m_fx->sdm(), pages(3), printer, askDialog));
        // The dialog opens exactly once in every row, even with askDialog false, because no
        // printer or an unknown one falls back to asking.
        QCOMPARE(m_dialogs, 1);
        QCOMPARE(pdfPages(TestFixture::readFile(file)), printed);
        // reportPrinted was false before the call and is only set by a print that went through.
        QVERIFY(m_fx->context.reportPrinted);
    }

    // A printer named by the caller takes the pages without any dialog.
    void namedPrinterWithoutDialog()
    {
        if (!m_cupsProblem.isEmpty())
            QSKIP(qPrintable(m_cupsProblem));
        QVERIFY(!QPrinterInfo::printerInfo(QStringLiteral("rapor")).isNull());
        answerPrintDialog(m_dir.filePath(QStringLiteral("sorulmamali.pdf")));
        QVERIFY(DesignedReportSinks::installed().print(m_fx->sdm(), pages(3),
                                                       QStringLiteral("rapor"), false));
        QCOMPARE(m_dialogs, 0);
        QVERIFY(m_fx->context.reportPrinted);
        // The job is written by the scheduler's backend, so the test waits up to 15000 ms for the
        // capture file to appear.
        const QByteArray job = CupsScheduler::readWhenThere(cupsPath(QStringLiteral("out.prn")), 15000);
        QVERIFY(job.startsWith("%PDF-"));
        QCOMPARE(pdfPages(job), 3);
        // on the report's paper (A4)
        const QRegularExpressionMatch box
            = QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"))
                  .match(QString::fromLatin1(job));
        QVERIFY(box.hasMatch());
        // A4 in points is 210/25.4*72 ≈ 595.3 by 297/25.4*72 ≈ 841.9, and each side is allowed 2
        // points of rounding.
        QVERIFY(qAbs(box.captured(1).toDouble() - 595.3) < 2);
        QVERIFY(qAbs(box.captured(2).toDouble() - 841.9) < 2);

        // asked for, the dialog opens on that printer
        QString offered;
        // Returning false cancels, so print fails, while offered records which printer the dialog
        // was opened on.
        PrintingDialogs::installed().printerSetup = [&](QWidget *, QPrinter &printer) {
            offered = printer.printerName();
            return false;
        };
        QVERIFY(!DesignedReportSinks::installed().print(m_fx->sdm(), pages(3),
                                                        QStringLiteral("rapor"), true));
        QCOMPARE(offered, QStringLiteral("rapor"));
    }

    void cancelledDialogPrintsNothing()
    {
        answerPrintDialog(QString());
        // The folder is listed before and after, which proves that a cancelled dialog leaves no
        // file behind.
        const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
        QVERIFY(!DesignedReportSinks::installed().print(m_fx->sdm(), pages(2), QString(), true));
        QCOMPARE(m_dialogs, 1);
        QVERIFY(!m_fx->context.reportPrinted);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);
    }

    void emptyReportPrintsNothing()
    {
        answerPrintDialog(m_dir.filePath(QStringLiteral("bos.pdf")));
        // An empty page model fails before any dialog opens, even with askDialog true.
        QVERIFY(!DesignedReportSinks::installed().print(m_fx->sdm(), PageModel(), QString(), true));
        QCOMPARE(m_dialogs, 0);
        QVERIFY(!m_fx->context.reportPrinted);
    }

    // A prepared printer gets the report's paper: landscape pages come out wider than tall.
    void printerTakesTheReportsPaper()
    {
        const QString file = m_dir.filePath(QStringLiteral("yatay.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        // The paper comes from the page model before the PDF output is set, so the file keeps the
        // landscape size.
        ReportPreviewPrinting::preparePrinter(printer, pages(2, true), QStringLiteral("Yatay"));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        QVERIFY(ReportPreviewPrinting::printOn(m_fx->context, pages(2, true), printer));
        QVERIFY(m_fx->context.reportPrinted);
        const QByteArray pdf = TestFixture::readFile(file);
        QCOMPARE(pdfPages(pdf), 2);
        const QRegularExpressionMatch box
            = QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"))
                  .match(QString::fromLatin1(pdf));
        QVERIFY(box.hasMatch());
        QVERIFY(box.captured(1).toDouble() > box.captured(2).toDouble());
        // Landscape A4 is 297 mm wide, which is 297/25.4*72 ≈ 841.9 points.
        QVERIFY(qAbs(box.captured(1).toDouble() - 297 / 25.4 * 72) < 2);
    }

    void previewSinkOpensAndCloses()
    {
        int shownPages = -1;
        QString caption;
        // The preview sink shows a modal window and blocks. A zero-delay timer queued beforehand
        // therefore inspects and closes the window from inside its event loop. If no ReportPreview
        // is the active modal widget, shownPages stays -1 and the comparison below fails.
        QTimer::singleShot(0, this, [&] {
            auto *window = qobject_cast<ReportPreview *>(QApplication::activeModalWidget());
            if (!window)
                return;
            window->view()->updatePreview();
            shownPages = window->pageCount();
            caption = window->windowTitle();
            QVERIFY(window->width() <= 1366 && window->height() <= 768);
            window->close();
        });
        DesignedReportSinks::installed().preview(m_fx->sdm(), pages(3),
                                                 QStringLiteral("Üye Kartı"));
        QCOMPARE(shownPages, 3);
        QCOMPARE(caption, QStringLiteral("Üye Kartı"));
        // Previewing alone does not count as printing.
        QVERIFY(!m_fx->context.reportPrinted);
    }

    void previewPrintsAndExports()
    {
        ReportPreview window(m_fx->sdm(), pages(4), QStringLiteral("Liste"));
        window.show();
        // The page count is read after updatePreview has run on the view.
        window.view()->updatePreview();
        QCOMPARE(window.pageCount(), 4);

        const QString printed = m_dir.filePath(QStringLiteral("yazdir.pdf"));
        answerPrintDialog(printed);
        QVERIFY(window.printPages());
        QCOMPARE(pdfPages(TestFixture::readFile(printed)), 4);
        QVERIFY(m_fx->context.reportPrinted);

        // exports start in the export folder and write what the user named
        const QString pdf = m_dir.filePath(QStringLiteral("liste.pdf"));
        const QString html = m_dir.filePath(QStringLiteral("liste.html"));
        // Three scripted answers for the three save dialogs, in order: the PDF path, the HTML
        // path, then none, which cancels the third export.
        m_fx->ui.fileAnswers << pdf << html << std::nullopt;
        QVERIFY(window.exportPdf());
        QVERIFY(window.exportHtml());
        QVERIFY(!window.exportPdf()); // cancelled
        QCOMPARE(m_fx->ui.fileDialogs.size(), 3);
        const QString folder = ExportFiles::exportFolder(m_fx->context);
        // Each recorded dialog is a '|'-separated string. The export folder followed by the format
        // shows that the dialog started in that folder for that type.
        QVERIFY(m_fx->ui.fileDialogs.at(0).contains(QLatin1Char('|') + folder
                                                    + QStringLiteral("|pdf|")));
        QVERIFY(m_fx->ui.fileDialogs.at(1).contains(QLatin1Char('|') + folder
                                                    + QStringLiteral("|html|")));
        QCOMPARE(pdfPages(TestFixture::readFile(pdf)), 4);
        const QString page = QString::fromUtf8(TestFixture::readFile(html));
        // The HTML has one page element for each of the four pages.
        QCOMPARE(page.count(QStringLiteral("class=\"page\"")), 4);
        QVERIFY(page.contains(QStringLiteral("<title>Liste</title>")));
        QVERIFY(page.contains(QStringLiteral(">Sayfa 4</div>")));
        // Successful exports show no message at all.
        QVERIFY(m_fx->ui.messages.isEmpty());
    }

    void exportFailureIsShown()
    {
        ReportPreview window(m_fx->sdm(), pages(1), QStringLiteral("Liste"));
        // The folder does not exist, so the write fails, and the failure must come back as false
        // with one error message.
        m_fx->ui.fileAnswers << m_dir.filePath(QStringLiteral("yok/klasor/liste.html"));
        QVERIFY(!window.exportHtml());
        QCOMPARE(m_fx->ui.messages.size(), 1);
        QCOMPARE(m_fx->ui.messages.first().kind, UiSeam::Kind::Error);
    }

    void fitsTheDesk_data()
    {
        QTest::addColumn<QSize>("available");
        QTest::newRow("1366×768 less a task bar") << QSize(1366, 728);
        QTest::newRow("full HD") << QSize(1920, 1040);
        QTest::newRow("small") << QSize(1024, 600);
    }
    void fitsTheDesk()
    {
        QFETCH(QSize, available);
        // fittedSize must stay within 1366×768 and the available area, while taking at least 60%
        // of the width and 80% of the height up to 768. For 1024×600 the width must be between 614
        // and 1024 and the height between 480 and 600.
        const QSize size = ReportPreview::fittedSize(available);
        QVERIFY(size.width() <= qMin(1366, available.width()));
        QVERIFY(size.height() <= qMin(768, available.height()));
        QVERIFY(size.width() >= available.width() * 6 / 10);
        QVERIFY(size.height() >= qMin(available.height(), 768) * 8 / 10);
    }
};

QTEST_MAIN(tst_ReportPreview)
#include "tst_reportpreview.moc"
