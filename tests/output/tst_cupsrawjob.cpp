#include "TestFixture.h"

#include "output/CharacterPrinting.h"
#include "output/OutputSinks.h"
#include "output/PrinterList.h"
#include "output/RawPrintJob.h"
#include "output/ui/PrintingWindows.h"
#include "output/ui/TFDosCikti.h"

#include <QComboBox>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

// Raw jobs through a print scheduler of the test's own: cupsd started as the running user
// with its configuration, spool and a local socket in a temporary folder, and queues whose
// backend writes what it receives into a file. CUPS_SERVER points the program at it.
namespace {

const char *const Cupsd = "/usr/sbin/cupsd";
const char *const CupsExecFolder = "/usr/lib/cups/daemon";

// The backend of the test queues: "capture:/path" writes the job's bytes unchanged to /path.
const char *const CaptureBackend = R"(#!/bin/sh
[ $# -eq 0 ] && { echo 'direct capture "Unknown" "Capture"'; exit 0; }
out=${DEVICE_URI#capture:}
if [ $# -ge 6 ]; then cat "$6" > "$out.part"; else cat > "$out.part"; fi
mv "$out.part" "$out"
)";

bool writeFile(const QString &path, const QByteArray &bytes, QFile::Permissions permissions = {})
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    return permissions ? f.setPermissions(permissions) : true;
}

QByteArray readWhenThere(const QString &path, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QFile f(path);
        if (f.exists() && f.open(QIODevice::ReadOnly))
            return f.readAll();
        QThread::msleep(50);
    }
    return {};
}

} // namespace

class tst_CupsRawJob : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir{QStringLiteral("/tmp/rovidud-cups-XXXXXX")};
    QProcess m_cupsd;
    QString m_socket;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    QString start()
    {
        if (!QFileInfo(QString::fromLatin1(Cupsd)).isExecutable())
            return QStringLiteral("cupsd is not installed (Debian package cups-daemon); the CUPS test is skipped");
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        const QString root = m_dir.path();
        for (const char *sub : {"conf", "spool", "cache", "state", "tmp", "log", "bin/backend"})
            QDir().mkpath(path(QString::fromLatin1(sub)));
        QFile::link(QString::fromLatin1(CupsExecFolder), path(QStringLiteral("bin/daemon")));
        m_socket = path(QStringLiteral("cups.sock"));
        const QString files = QStringLiteral(
                                  "ServerRoot %1/conf\nServerBin %1/bin\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                                  "StateDir %1/state\nTempDir %1/tmp\nErrorLog %1/log/error_log\n"
                                  "AccessLog %1/log/access_log\nPageLog %1/log/page_log\n")
                                  .arg(root);
        const QString daemon = QStringLiteral("Listen %1\nLogLevel info\nWebInterface No\nBrowsing Off\n").arg(m_socket);
        const QString printers = QStringLiteral(
                                     "<Printer rawq>\nDeviceURI capture:%1/out.prn\nState Idle\nAccepting Yes\n</Printer>\n"
                                     "<DefaultPrinter second>\nDeviceURI capture:%1/second.prn\nState Idle\n"
                                     "Accepting Yes\n</DefaultPrinter>\n"
                                     "<Printer closedq>\nDeviceURI capture:%1/closed.prn\nState Idle\nAccepting No\n"
                                     "</Printer>\n")
                                     .arg(root);
        if (!writeFile(path(QStringLiteral("conf/cups-files.conf")), files.toUtf8())
            || !writeFile(path(QStringLiteral("conf/cupsd.conf")), daemon.toUtf8())
            || !writeFile(path(QStringLiteral("conf/printers.conf")), printers.toUtf8())
            || !writeFile(path(QStringLiteral("bin/backend/capture")), CaptureBackend,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return QStringLiteral("cannot write the scheduler's files");
        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        // the scheduler ends with the test, even when the test itself dies
        m_cupsd.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_cupsd.start(QString::fromLatin1(Cupsd),
                      {QStringLiteral("-f"), QStringLiteral("-c"), path(QStringLiteral("conf/cupsd.conf")),
                       QStringLiteral("-s"), path(QStringLiteral("conf/cups-files.conf"))});
        if (!m_cupsd.waitForStarted(5000))
            return QStringLiteral("cupsd did not start: ") + m_cupsd.errorString();
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            QLocalSocket probe;
            probe.connectToServer(m_socket);
            if (probe.waitForConnected(200))
                return {};
            if (m_cupsd.state() == QProcess::NotRunning)
                break;
            QThread::msleep(50);
        }
        return QStringLiteral("cupsd is not listening: ") + QString::fromLocal8Bit(m_cupsd.readAll());
    }

    QString print(const QString &printer, const QByteArray &bytes)
    {
        const QString file = path(QStringLiteral("job.bin"));
        writeFile(file, bytes);
        RawPrintJob job;
        job.fileName = file;
        job.printerName = printer;
        return job.print();
    }

private slots:
    void initTestCase()
    {
        const QString problem = start();
        if (!problem.isEmpty() && !QFileInfo(QString::fromLatin1(Cupsd)).isExecutable())
            QSKIP(qPrintable(problem));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        qputenv("CUPS_SERVER", m_socket.toUtf8());
    }

    void cleanupTestCase()
    {
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(5000))
                m_cupsd.kill();
            m_cupsd.waitForFinished(2000);
        }
    }

    void printersWithTheDefaultPreselected()
    {
        const PrinterList list = PrinterList::fromSystem();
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
        const QByteArray bytes = CharacterPrinting::fileBytes(lines, {}, o);
        QVERIFY(bytes.contains('\x0c'));
        QVERIFY(bytes.contains("\x1b" "E"));
        QVERIFY(bytes.contains("\x8d\xa7\x81\x9f\x94\x87")); // ığüşöç in IBM857
        QCOMPARE(print(QStringLiteral("rawq"), bytes), QString());
        const QByteArray arrived = readWhenThere(path(QStringLiteral("out.prn")), 15000);
        QCOMPARE(arrived.toHex(' '), bytes.toHex(' '));
    }

    void everyByteValue()
    {
        QByteArray bytes;
        for (int i = 0; i < 256; ++i)
            bytes += char(i);
        bytes = bytes.repeated(300); // larger than one write
        QFile::remove(path(QStringLiteral("second.prn")));
        QCOMPARE(print(QStringLiteral("second"), bytes), QString());
        QCOMPARE(readWhenThere(path(QStringLiteral("second.prn")), 15000), bytes);
    }

    // The program's way: the chooser, the character printing settings, the spool file, the job.
    void characterPrinterSink()
    {
        ROVIDUD_REQUIRE_ENGINE();
        TestFixture fx;
        PrintingWindows::install(fx.sdm());
        QStringList offered;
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
        TFDosCikti::runner() = nullptr;
        OutputSinks::installed() = OutputSinks();
        QVERIFY(printed);
        QVERIFY(fx.ui.messages.isEmpty());
        QCOMPARE(offered, (QStringList{QStringLiteral("closedq"), QStringLiteral("rawq"), QStringLiteral("second"),
                                       PrintingWindows::fileTarget()}));
        const QByteArray expected = CharacterPrinting::fileBytes(lines, {}, CharacterPrinting::read(fx.sdm().settings()));
        QVERIFY(expected.startsWith("KASA RAPORU\x0f\r\n"));
        QVERIFY(expected.contains("\x0c\r\n\x98\x9flem  Tutar\r\n------ -- --\r\n")); // header after the form feed
        QCOMPARE(readWhenThere(path(QStringLiteral("out.prn")), 15000).toHex(' '), expected.toHex(' '));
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
