/*
 * Sets up a private cupsd in the temporary folder and runs it. start first creates the folder tree
 * and links the system daemon helpers into it. It then writes cups-files.conf, cupsd.conf,
 * printers.conf and the capture backend, and runs cupsd in the foreground. It polls the socket and
 * exports CUPS_SERVER only once a connection succeeds. The destructor stops a cupsd that is still
 * running. writeFile and readWhenThere are static helpers: one writes the configuration, the other
 * waits for a captured job's output.
 */
#include "CupsScheduler.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

namespace {

const char *const Cupsd = "/usr/sbin/cupsd";
// Linked as bin/daemon, because ServerBin points at the temporary bin folder and cupsd would
// otherwise find no helper programs there.
const char *const CupsExecFolder = "/usr/lib/cups/daemon";

// "capture:/path" writes the job's bytes unchanged to /path.
const char *const CaptureBackend = R"(#!/bin/sh
[ $# -eq 0 ] && { echo 'direct capture "Unknown" "Capture"'; exit 0; }
out=${DEVICE_URI#capture:}
if [ $# -ge 6 ]; then cat "$6" > "$out.part"; else cat > "$out.part"; fi
mv "$out.part" "$out"
)";

} // namespace

CupsScheduler::~CupsScheduler()
{
    // The daemon gets 5 s to stop after SIGTERM before it is killed, and the last wait reaps it
    // either way.
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(5000))
            m_cupsd.kill();
        m_cupsd.waitForFinished(2000);
    }
}

bool CupsScheduler::installed()
{
    return QFileInfo(QString::fromLatin1(Cupsd)).isExecutable();
}

bool CupsScheduler::writeFile(const QString &path, const QByteArray &bytes,
                              QFile::Permissions permissions)
{
    QFile f(path);
    // A short write counts as failure, and the file is left holding what was written so far.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    // Empty permissions keep the mode the file was created with. Any other value replaces every
    // bit, so the backend ends up owner read, write and execute only.
    return permissions ? f.setPermissions(permissions) : true;
}

QByteArray CupsScheduler::readWhenThere(const QString &path, int milliseconds)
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

QString CupsScheduler::start(const QList<Queue> &queues)
{
    if (!installed())
        return QStringLiteral("cupsd is not installed (Debian package cups-daemon)");
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder");
    const QString root = m_dir.path();
    // mkpath also creates parent folders, so "bin/backend" gives both bin and bin/backend.
    for (const char *sub : {"conf", "spool", "cache", "state", "tmp", "log", "bin/backend"})
        QDir().mkpath(path(QString::fromLatin1(sub)));
    // The result is not checked. A failed link shows up later, when cupsd does not start or does
    // not listen.
    QFile::link(QString::fromLatin1(CupsExecFolder), path(QStringLiteral("bin/daemon")));
    // Every path cupsd writes or reads is set under the temporary folder, so nothing of the system
    // installation is touched.
    const QString files
        = QStringLiteral("ServerRoot %1/conf\nServerBin %1/bin\nRequestRoot %1/spool\n"
                         "CacheDir %1/cache\nStateDir %1/state\nTempDir %1/tmp\n"
                         "ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                         "PageLog %1/log/page_log\n")
              .arg(root);
    // Listen with a file path makes cupsd use a local domain socket, so no network port is opened.
    const QString daemon
        = QStringLiteral("Listen %1\nLogLevel info\nWebInterface No\nBrowsing Off\n").arg(socket());
    QString printers;
    // Each queue gets one block in printers.conf. For example, {name "Q1", captureFile "q1.prn",
    // isDefault true, accepting false} gives "<DefaultPrinter Q1>", "DeviceURI
    // capture:<root>/q1.prn", "State Idle", "Accepting No". The backend strips "capture:" from the
    // URI to find its output path.
    for (const Queue &q : queues) {
        const QString tag = q.isDefault ? QStringLiteral("DefaultPrinter") : QStringLiteral("Printer");
        printers += QStringLiteral("<%1 %2>\nDeviceURI capture:%3\nState Idle\nAccepting %4\n</%1>\n")
                        .arg(tag, q.name, path(q.captureFile),
                             q.accepting ? QStringLiteral("Yes") : QStringLiteral("No"));
    }
    // The writes are chained with ||, so the first one that fails stops the rest and start returns
    // at once.
    if (!writeFile(path(QStringLiteral("conf/cups-files.conf")), files.toUtf8())
        || !writeFile(path(QStringLiteral("conf/cupsd.conf")), daemon.toUtf8())
        || !writeFile(path(QStringLiteral("conf/printers.conf")), printers.toUtf8())
        || !writeFile(path(QStringLiteral("bin/backend/capture")), CaptureBackend,
                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return QStringLiteral("cannot write the scheduler's files");
    // Merged channels let the final failure message carry whatever cupsd printed on either stream.
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    // the scheduler ends with the test, even when the test itself dies
    m_cupsd.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // -f keeps cupsd in the foreground so QProcess can track and stop it. -c and -s name the two
    // configuration files written above.
    m_cupsd.start(QString::fromLatin1(Cupsd),
                  {QStringLiteral("-f"), QStringLiteral("-c"), path(QStringLiteral("conf/cupsd.conf")),
                   QStringLiteral("-s"), path(QStringLiteral("conf/cups-files.conf"))});
    if (!m_cupsd.waitForStarted(5000))
        return QStringLiteral("cupsd did not start: ") + m_cupsd.errorString();
    // Polls for up to 10 s, giving each connection attempt 200 ms, and leaves the loop early if
    // cupsd has already exited.
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QLocalSocket probe;
        probe.connectToServer(socket());
        if (probe.waitForConnected(200)) {
            // CUPS_SERVER is set only after a successful probe. It affects this process and any
            // child started after it.
            qputenv("CUPS_SERVER", socket().toUtf8());
            return {};
        }
        if (m_cupsd.state() == QProcess::NotRunning)
            break;
        QThread::msleep(50);
    }
    // Reached either on timeout or when cupsd has exited, and reports the output that cupsd
    // buffered.
    return QStringLiteral("cupsd is not listening: ") + QString::fromLocal8Bit(m_cupsd.readAll());
}
