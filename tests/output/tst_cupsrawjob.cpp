/*
 * Tests raw print jobs against a CupsScheduler the test starts itself. Its three queues have
 * backends that write the received bytes into files. Tests cover the printer list with the default
 * preselected, byte-exact delivery, and the program's own path through the printer chooser and
 * OutputSinks. They also cover the error texts for an unknown printer, a queue that refuses jobs,
 * a missing file and an unreachable scheduler. initTestCase starts the scheduler before any test.
 * It skips when no scheduler is installed and fails on any other start problem.
 */
#include "CupsScheduler.h"
#include "TestFixture.h"

#include "output/CharacterPrinting.h"
#include "output/OutputSinks.h"
#include "output/PrinterList.h"
#include "output/RawPrintJob.h"
#include "output/ui/PrintingWindows.h"
#include "output/ui/TFDosCikti.h"

#include <QComboBox>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>


// Raw jobs through a print scheduler of the test's own (CupsScheduler), with queues whose
// backend writes what it receives into a file.
class tst_CupsRawJob : public QObject
{
    Q_OBJECT

    CupsScheduler m_cups;

    QString path(const QString &name) const { return m_cups.path(name); }

    // The bytes go into job.bin and that file is sent; an empty return means success, otherwise it
    // holds the error text.
    QString print(const QString &printer, const QByteArray &bytes)
    {
        const QString file = path(QStringLiteral("job.bin"));
        CupsScheduler::writeFile(file, bytes);
        RawPrintJob job;
        job.fileName = file;
        job.printerName = printer;
        return job.print();
    }

private slots:
    void initTestCase()
    {
        // The queue given true is the one later found preselected, and closedq, given false twice,
        // is the one that refuses jobs in refusingQueue.
        const QString problem = m_cups.start(
            {{QStringLiteral("rawq"), QStringLiteral("out.prn")},
             {QStringLiteral("second"), QStringLiteral("second.prn"), true},
             {QStringLiteral("closedq"), QStringLiteral("closed.prn"), false, false}});
        if (!problem.isEmpty() && !CupsScheduler::installed())
            QSKIP(qPrintable(problem));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void printersWithTheDefaultPreselected()
    {
        const PrinterList list = PrinterList::fromSystem();
        // Names come sorted, not in the order the queues were made.
        QCOMPARE(list.names, (QStringList{QStringLiteral("closedq"), QStringLiteral("rawq"), QStringLiteral("second")}));
        QCOMPARE(list.selected, QStringLiteral("second"));
    }

    void bytesArriveUnchanged()
    {
        CharacterPrinting::Options o;
        o.linesPerPage = 4;
        QStringList lines{QStringLiteral("\x1b" "E" "ÜYE LİSTESİ"), QStringLiteral("Adı     Şehir"),
                          QStringLiteral("------- -----")};
        for (int i = 0; i < 6; ++i)
            lines << QStringLiteral("Gülşen Çağlar %1 ığüşöç").arg(i);
        // Nine lines at four a page must produce form feeds, so the bytes sent contain paging as
        // well as the escape and IBM857 letters.
        const QByteArray bytes = CharacterPrinting::fileBytes(lines, {}, o);
        QVERIFY(bytes.contains('\x0c'));
        QVERIFY(bytes.contains("\x1b" "E"));
        QVERIFY(bytes.contains("\x8d\xa7\x81\x9f\x94\x87")); // ığüşöç in IBM857
        QCOMPARE(print(QStringLiteral("rawq"), bytes), QString());
        const QByteArray arrived = CupsScheduler::readWhenThere(path(QStringLiteral("out.prn")), 15000);
        QCOMPARE(arrived.toHex(' '), bytes.toHex(' '));
    }

    void everyByteValue()
    {
        QByteArray bytes;
        for (int i = 0; i < 256; ++i)
            bytes += char(i);
        // 300 copies of all 256 values make 76800 bytes, NUL and 0xFF included, which must arrive
        // unchanged.
        bytes = bytes.repeated(300); // larger than one write
        // Removed first so readWhenThere can't pick up the file from an earlier job.
        QFile::remove(path(QStringLiteral("second.prn")));
        QCOMPARE(print(QStringLiteral("second"), bytes), QString());
        QCOMPARE(CupsScheduler::readWhenThere(path(QStringLiteral("second.prn")), 15000), bytes);
    }

    // The program's way: the chooser, the character printing settings, the spool file, the job.
    void characterPrinterSink()
    {
        ROVIDUD_REQUIRE_ENGINE();
        TestFixture fx;
        PrintingWindows::install(fx.sdm());
        QStringList offered;
        // The runner stands in for showing the dialog: it records the printers offered, picks rawq
        // and accepts.
        TFDosCikti::runner() = [&](TFDosCikti &window) {
            for (int i = 0; i < window.CBPrinter->count(); ++i)
                offered << window.CBPrinter->itemText(i);
            window.CBPrinter->setCurrentText(QStringLiteral("rawq"));
            return int(QDialog::Accepted);
        };
        QStringList lines{QStringLiteral("KASA RAPORU"), QStringLiteral("1"), QStringLiteral("2"),
                          QStringLiteral("İşlem  Tutar"), QStringLiteral("------ -- --")};
        for (int i = 0; i < 70; ++i)
            lines << QStringLiteral("Ödeme  %1,00").arg(i);
        QFile::remove(path(QStringLiteral("out.prn")));
        const bool printed = OutputSinks::installed().characterPrinter(fx.sdm(), lines, {});
        // The hooks are reset before the checks, since a failing check returns at once and would
        // leave them set for later tests.
        TFDosCikti::runner() = nullptr;
        OutputSinks::installed() = OutputSinks();
        QVERIFY(printed);
        QVERIFY(fx.ui.messages.isEmpty());
        QCOMPARE(offered, (QStringList{QStringLiteral("closedq"), QStringLiteral("rawq"), QStringLiteral("second"),
                                       PrintingWindows::fileTarget()}));
        // The expected bytes come from the same settings the sink reads, here the defaults:
        // condensed, 55 lines a page, final form feed, IBM857.
        const QByteArray expected = CharacterPrinting::fileBytes(lines, {}, CharacterPrinting::read(fx.sdm().settings()));
        QVERIFY(expected.startsWith("KASA RAPORU\x0f\r\n"));
        QVERIFY(expected.contains("\x0c\r\n\x98\x9flem  Tutar\r\n------ -- --\r\n")); // header after the form feed
        QCOMPARE(CupsScheduler::readWhenThere(path(QStringLiteral("out.prn")), 15000).toHex(' '), expected.toHex(' '));
        // The spool file written into Temp is gone once the job has been sent.
        QCOMPARE(QDir(fx.sdm().ProgramSubFolder(QStringLiteral("Temp"))).entryList(QDir::Files), QStringList());
    }

    void unknownPrinter()
    {
        QCOMPARE(print(QStringLiteral("yok"), "x"), QStringLiteral("Yazıcı bulunamadı : yok"));
    }

    void refusingQueue()
    {
        const QString error = print(QStringLiteral("closedq"), "x");
        QVERIFY2(error.startsWith(QStringLiteral("Yazıcı işi kabul etmedi : closedq (")), qPrintable(error));
    }

    void missingFile()
    {
        RawPrintJob job;
        job.fileName = path(QStringLiteral("yok.Txt"));
        job.printerName = QStringLiteral("rawq");
        QVERIFY(job.print().startsWith(QStringLiteral("Yazdırılacak dosya açılamadı : ")));
    }

    void schedulerNotReachable()
    {
        // Pointing CUPS_SERVER at a socket that doesn't exist makes both listing and printing
        // fail; it is restored before the checks so the tests after this one still reach the
        // scheduler.
        const QByteArray saved = qgetenv("CUPS_SERVER");
        qputenv("CUPS_SERVER", path(QStringLiteral("none.sock")).toUtf8());
        const PrinterList list = PrinterList::fromSystem();
        const QString error = print(QStringLiteral("rawq"), "x");
        qputenv("CUPS_SERVER", saved);
        QVERIFY(list.names.isEmpty());
        QVERIFY(list.selected.isEmpty());
        QVERIFY2(error.startsWith(QStringLiteral("Yazdırma sistemine ulaşılamadı : ")), qPrintable(error));
    }
};

QTEST_MAIN(tst_CupsRawJob)
#include "tst_cupsrawjob.moc"
