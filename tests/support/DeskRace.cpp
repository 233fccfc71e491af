/*
 * Runs desk worker processes and drives them in lockstep. The constructor starts one process per
 * argument list, then reads one line from each and expects "ready". round writes a line to every
 * desk before it reads any answer. finished waits for every desk to exit, and the destructor kills
 * the ones still running.
 */
#include "DeskRace.h"

DeskRace::DeskRace(const QString &program, const QList<QStringList> &arguments)
{
    for (const QStringList &args : arguments) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(program, args);
        // On a start failure the remaining argument lists are never started. Processes already
        // started stay in m_desks, and the destructor kills them.
        if (!p->waitForStarted(10000)) {
            m_error = p->errorString();
            return;
        }
        m_desks.push_back(std::move(p));
    }
    for (auto &p : m_desks) {
        const QByteArray line = readLine(*p);
        if (line != "ready") {
            m_error = QStringLiteral("a desk said: ") + QString::fromUtf8(line);
            return;
        }
    }
}

DeskRace::~DeskRace()
{
    for (auto &p : m_desks) {
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(10000);
        }
    }
}

QByteArray DeskRace::readLine(QProcess &p)
{
    // Waits until a whole line is there or the process stops. After the process ends, readLine
    // returns any partial text left, or an empty line.
    while (!p.canReadLine() && p.state() == QProcess::Running)
        p.waitForReadyRead(30000);
    return p.readLine().trimmed();
}

QList<QByteArray> DeskRace::round(const QByteArray &words)
{
    // Makes one copy of the words per desk, so every desk reads the same line.
    return round(QList<QByteArray>(int(m_desks.size()), words));
}

QList<QByteArray> DeskRace::round(const QList<QByteArray> &words)
{
    // all lines go out before any answer is read, so that the desks run at the same moment
    for (size_t i = 0; i < m_desks.size(); ++i)
        m_desks[i]->write("go " + words.value(int(i)) + '\n');
    // Every write is flushed before any answer is read. A desk beyond the end of words reads just
    // "go ".
    for (auto &p : m_desks)
        p->waitForBytesWritten(10000);
    QList<QByteArray> answers;
    for (auto &p : m_desks)
        answers << readLine(*p);
    return answers;
}

bool DeskRace::finished()
{
    bool ok = true;
    // ok is evaluated last, so every desk is still waited for after one of them has failed.
    for (auto &p : m_desks)
        ok = p->waitForFinished(30000) && p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0 && ok;
    return ok;
}
