/*
 * Sends a file to a CUPS queue as one raw document. The steps are: check the file and the printer
 * name, confirm that the queue exists, create a job, stream the file in 64 KiB chunks, and finish
 * the document. Every failure returns a Turkish message instead of throwing. Once the job exists,
 * a failure while starting the document or sending data cancels the job on a connection of its
 * own.
 */
#include "output/RawPrintJob.h"

#include "output/CupsConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cups/cups.h>

namespace {

const qint64 ChunkSize = 64 * 1024;

QString systemError()
{
    return QString::fromUtf8(cupsLastErrorString());
}

} // namespace

QString RawPrintJob::print() const
{
    QFile file(fileName);
    // The file is checked before the printer name and the connection, so an unreadable file is
    // reported even when no printer is chosen.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Yazdırılacak dosya açılamadı : ") + QDir::toNativeSeparators(fileName);
    if (printerName.trimmed().isEmpty())
        return QStringLiteral("Yazıcı seçilmedi.");

    CupsConnection connection;
    if (!connection.http())
        return QStringLiteral("Yazdırma sistemine ulaşılamadı : ") + connection.server() + QStringLiteral(" (")
               + connection.errorText() + QLatin1Char(')');

    const QByteArray printer = printerName.toUtf8();
    cups_dest_t *dest = cupsGetNamedDest(connection.http(), printer.constData(), nullptr);
    if (!dest)
        return QStringLiteral("Yazıcı bulunamadı : ") + printerName;
    // The destination is fetched only to prove that the queue exists, and is freed at once.
    cupsFreeDests(1, dest);
    const QByteArray title = (documentName.isEmpty() ? QFileInfo(fileName).fileName() : documentName).toUtf8();
    const int job = cupsCreateJob(connection.http(), printer.constData(), title.constData(), 0, nullptr);
    if (job == 0)
        return QStringLiteral("Yazıcı işi kabul etmedi : ") + printerName + QStringLiteral(" (") + systemError()
               + QLatin1Char(')');
    auto refused = [&](const QString &why) {
        // cancelled on a connection of its own: the job's may be half way through a request
        CupsConnection cancel;
        if (cancel.http())
            cupsCancelJob2(cancel.http(), printer.constData(), job, 0);
        return QStringLiteral("Yazıcı işi kabul etmedi : ") + printerName + QStringLiteral(" (") + why + QLatin1Char(')');
    };
    // Raw format with the last-document flag set, so the job holds exactly this one document.
    if (cupsStartDocument(connection.http(), printer.constData(), job, title.constData(), CUPS_FORMAT_RAW, 1)
        != HTTP_STATUS_CONTINUE)
        return refused(systemError());
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(ChunkSize);
        // An empty read before the end of the file means a read error rather than the end, so the
        // job is cancelled.
        if (chunk.isEmpty() && !file.atEnd())
            return refused(QStringLiteral("dosya okunamadı"));
        if (cupsWriteRequestData(connection.http(), chunk.constData(), size_t(chunk.size())) != HTTP_STATUS_CONTINUE)
            return refused(systemError());
    }
    // Any status above the last success code counts as a failure of the job.
    if (cupsFinishDocument(connection.http(), printer.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return QStringLiteral("Yazıcı işi kabul etmedi : ") + printerName + QStringLiteral(" (") + systemError()
               + QLatin1Char(')');
    return {};
}
