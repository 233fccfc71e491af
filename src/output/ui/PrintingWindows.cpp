/*
 * PrintingDialogs keeps optional replacement functions in one static instance, and each ask call
 * uses the filled function or else the system dialog. printOnCharacterPrinter runs the chooser,
 * builds bytes from the CharacterPrinting settings and writes them to a spool file in Temp. It
 * then sends that file to a raw print job or copies it to a user file, and removes the spool
 * afterwards. install puts the report viewer and the character printout into OutputSinks.
 */
#include "output/ui/PrintingWindows.h"

#include "output/CharacterPrinting.h"
#include "output/OutputSinks.h"
#include "output/RawPrintJob.h"
#include "output/ui/TFCikti.h"
#include "output/ui/TFDosCikti.h"
#include "core/EException.h"
#include "core/Messages.h"
#include "session/TFSDM.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

PrintingDialogs &PrintingDialogs::installed()
{
    // A function-local static, so every caller shares the one instance created on first use.
    static PrintingDialogs dialogs;
    return dialogs;
}

QString PrintingDialogs::askSaveFileName(QWidget *parent, const QString &folder, const QString &filter,
                                         const QString &suffix)
{
    if (installed().saveFileName)
        return installed().saveFileName(parent, folder, filter, suffix);
    QFileDialog dialog(parent, QString(), folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    // A cancel, or an accept with no selected file, both give an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString PrintingDialogs::askOpenFileName(QWidget *parent, const QString &folder, const QString &filter)
{
    if (installed().openFileName)
        return installed().openFileName(parent, folder, filter);
    return QFileDialog::getOpenFileName(parent, QString(), folder, filter);
}

std::optional<QFont> PrintingDialogs::askFont(QWidget *parent, const QFont &current)
{
    if (installed().font)
        return installed().font(parent, current);
    bool ok = false;
    // MonospacedFonts limits the list to fixed-pitch fonts. ok stays false on cancel, which maps
    // to nullopt.
    const QFont chosen = QFontDialog::getFont(&ok, current, parent, QString(), QFontDialog::MonospacedFonts);
    if (!ok)
        return std::nullopt;
    return chosen;
}

bool PrintingDialogs::askPrinterSetup(QWidget *parent, QPrinter &printer)
{
    if (installed().printerSetup)
        return installed().printerSetup(parent, printer);
    QPrintDialog dialog(&printer, parent);
    // The dialog edits printer in place. The result is true only when the user accepts.
    return dialog.exec() == QDialog::Accepted;
}

void PrintingDialogs::open(const QUrl &address)
{
    if (installed().openUrl)
        installed().openUrl(address);
    else
        QDesktopServices::openUrl(address);
}

namespace PrintingWindows {

QString fileTarget()
{
    // printOnCharacterPrinter compares the chooser's answer with this text, so the chooser's entry
    // must read exactly the same.
    return QStringLiteral("Dosyaya Yazdır");
}

namespace {

// The spool file copied byte for byte to a file the user names; "" on success, "-" on cancel.
QString copyToUserFile(TFSDM &sdm, QWidget *parent, const QString &spool)
{
    // The dialog starts in the Text subfolder, and the prn suffix is added when the user types no
    // extension.
    const QString target = PrintingDialogs::askSaveFileName(parent, sdm.ProgramSubFolder(QStringLiteral("Text")),
                                                            QStringLiteral("Yazıcı Dosyası (*.prn)"),
                                                            QStringLiteral("prn"));
    if (target.isEmpty())
        return QStringLiteral("-");
    QFile source(spool);
    QFile out(target);
    // Any failing step gives the error text: opening either file, a short write or the flush.
    // readAll loads the whole spool into memory.
    if (!source.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || out.write(source.readAll()) != source.size() || !out.flush())
        return QStringLiteral("Dosya yazılamadı : ") + QDir::toNativeSeparators(target);
    // An empty result means success and "-" means cancel, the same convention
    // printOnCharacterPrinter applies to job.print()'s result.
    return {};
}

} // namespace

bool printOnCharacterPrinter(TFSDM &sdm, QWidget *parent, const QStringList &lines, const QStringList &pageHeader)
{
    // An empty report returns false before any dialog appears.
    if (lines.isEmpty())
        return false;
    const std::optional<QString> printer = TFDosCikti::choose(parent, QString());
    if (!printer)
        return false;
    QByteArray bytes;
    try {
        // An EException while building the bytes is shown and stops the printout before any spool
        // file exists.
        bytes = CharacterPrinting::fileBytes(lines, pageHeader, CharacterPrinting::read(sdm.settings()));
    } catch (const EException &e) {
        Messages::Error(e.message());
        return false;
    }
    QString error;
    const QString spool = CharacterPrinting::writeSpoolFile(sdm.ProgramSubFolder(QStringLiteral("Temp")), bytes, &error);
    // An empty path means the spool could not be written; error then holds the message.
    if (spool.isEmpty()) {
        Messages::Error(error);
        return false;
    }
    if (*printer == fileTarget()) {
        error = copyToUserFile(sdm, parent, spool);
    } else {
        // The busy cursor lasts only for the raw print job's scope.
        BusyCursor busy(&sdm.ui());
        RawPrintJob job;
        job.fileName = spool;
        job.printerName = *printer;
        error = job.print();
    }
    // the print system (or the user's file) holds the bytes now; the spool file is not kept, so
    // the folder does not fill up with one file per printout
    QFile::remove(spool);
    // A cancel returns false without a message.
    if (error == QLatin1String("-"))
        return false;
    if (!error.isEmpty()) {
        Messages::Error(error);
        return false;
    }
    return true;
}

void install(TFSDM &sdm)
{
    OutputSinks &sinks = OutputSinks::installed();
    sinks.screen = [](TFSDM &s, const QStringList &lines, const QString &title, const QStringList &pageHeader) {
        // A new viewer is made on each call. WA_DeleteOnClose frees it when the user closes it.
        auto *viewer = new TFCikti(s, QApplication::activeWindow());
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->setReport(lines, title, pageHeader);
        viewer->showMaximized();
    };
    sinks.characterPrinter = [](TFSDM &s, const QStringList &lines, const QStringList &pageHeader) {
        return printOnCharacterPrinter(s, QApplication::activeWindow(), lines, pageHeader);
    };
}

} // namespace PrintingWindows
