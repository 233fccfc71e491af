#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A print scheduler of the test's own: cupsd started as the running user with its
// configuration, spool and a local socket in a temporary folder, and queues whose backend
// ("capture:") writes what a job sends into a file of that folder. CUPS_SERVER points the
// program at it once it listens. It stops with the object, and with the test process.
class CupsScheduler
{
public:
    struct Queue
    {
        QString name;
        QString captureFile; // in the scheduler's folder
        bool isDefault = false;
        bool accepting = true;
    };

    ~CupsScheduler();

    // Starts cupsd with the queues: empty when it listens, else why not ("cupsd is not
    // installed …" when the package is missing).
    QString start(const QList<Queue> &queues);
    static bool installed();

    QString socket() const { return path(QStringLiteral("cups.sock")); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The file's bytes once it exists, or empty after the time.
    static QByteArray readWhenThere(const QString &path, int milliseconds);
    static bool writeFile(const QString &path, const QByteArray &bytes,
                          QFile::Permissions permissions = {});

private:
    QTemporaryDir m_dir {QStringLiteral("/tmp/rovidud-cups-XXXXXX")};
    QProcess m_cupsd;
};
