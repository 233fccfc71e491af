/*
 * Manages the design files a list form's report chooser offers in "RPRTSR/" plus the form's name:
 * listing, renaming, moving to a "SIL" bin, copying, and the printer remembered for each terminal.
 * Every operation works on names inside that folder and builds paths through `filePath`.
 * `printerPerFile` reads a setting into `m_perFile`, and `printerKey` then decides from it whether
 * printers are kept per file or once per computer. Updates and uploads hand the folder, or one of
 * its files, to `ReportCatalogue`.
 */
#include "reports/ReportChooser.h"

#include "reports/ReportCatalogue.h"
#include "session/TFSDM.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The program-relative folder name; it is used in config keys, in the bin's path and in server
// transfers.
ReportChooser::ReportChooser(TFSDM &sdm, const QString &formName)
    : m_sdm(sdm)
    , m_formName(formName)
    , m_folderName(QStringLiteral("RPRTSR/") + formName)
{
}

QString ReportChooser::tr(const QString &text) const
{
    return m_sdm.services().tr(text);
}

QString ReportChooser::folder() const
{
    return ReportCatalogue(m_sdm).chooserFolder(m_formName);
}

QStringList ReportChooser::files() const
{
    // Only files, hidden ones included, sorted by name regardless of letter case.
    return QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
}

QString ReportChooser::filePath(const QString &fileName) const
{
    // The folder comes with a trailing "/", so the name is simply appended.
    return folder() + fileName;
}

// Counts up from 1 until a name is free, adding the number after the whole name, extension
// included: "A.FR3" with " Kopya " gives "A.FR3 Kopya 1", then "A.FR3 Kopya 2". The loop ends only
// on a free name.
QString ReportChooser::firstFree(const QString &basePath, const QString &separator)
{
    for (int n = 1;; ++n) {
        const QString candidate = basePath + separator + QString::number(n);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

QString ReportChooser::nameRefusal(const QString &fileName, const QString &newName) const
{
    const QString name = newName.trimmed();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return tr(QStringLiteral("Dosya adı boş olamaz"));
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return tr(QStringLiteral("Dosya adında dizin ayracı olamaz"));
    // another entry of that name, letter case aside (the program finds files that way)
    const QStringList entries
        = QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &e : entries) {
        // The entry being renamed is skipped, so changing only the letter case of a name passes.
        if (e.compare(name, Qt::CaseInsensitive) == 0 && e != fileName)
            return name + tr(QStringLiteral(" Dosyası Zaten Var"));
    }
    return {};
}

QString ReportChooser::rename(const QString &fileName)
{
    if (fileName.isEmpty())
        return {};
    const auto answer
        = m_sdm.ui().input(QStringLiteral("Zomar"), tr(QStringLiteral("Yeni adı")), fileName);
    // A cancelled box, or a name that is the same after trimming, ends the rename without a
    // message.
    if (!answer || answer->trimmed() == fileName)
        return {};
    const QString refusal = nameRefusal(fileName, *answer);
    if (!refusal.isEmpty()) {
        m_sdm.ui().message(UiSeam::Kind::Warning, refusal);
        return {};
    }
    const QString newName = answer->trimmed();
    if (!QFile::rename(filePath(fileName), filePath(newName))) {
        m_sdm.ui().message(UiSeam::Kind::Error,
                           filePath(fileName)
                               + tr(QStringLiteral(" Dosyasının Adı Değiştirilemedi")));
        return {};
    }
    return newName;
}

QString ReportChooser::remove(const QString &fileName)
{
    if (fileName.isEmpty())
        return {};
    const QString path = filePath(fileName);
    if (!m_sdm.ui().confirm(path + tr(QStringLiteral(" Silinecektir; Emin misiniz?")),
                            UiSeam::Default::No))
        return {};
    // Removal moves the file into a "SIL" subfolder, created when missing, instead of deleting it.
    const QString bin = m_sdm.context().subFolder(m_folderName + QStringLiteral("/SIL"));
    // A second removal of "A.FR3" lands as "A.FR3 Sil-2" when "A.FR3 Sil-1" is already there.
    const QString target = firstFree(bin + fileName, QStringLiteral(" Sil-"));
    if (!QFile::rename(path, target)) {
        m_sdm.ui().message(UiSeam::Kind::Error, path + tr(QStringLiteral(" Silinemedi")));
        return {};
    }
    // The full path in the bin is returned, while `copy` returns only the new file name.
    return target;
}

QString ReportChooser::copy(const QString &fileName)
{
    if (fileName.isEmpty())
        return {};
    const QString path = filePath(fileName);
    const QString target = firstFree(path, QStringLiteral(" Kopya "));
    if (!QFile::copy(path, target)) {
        m_sdm.ui().message(UiSeam::Kind::Error, path + tr(QStringLiteral(" Kopyalanamadı")));
        return {};
    }
    return QFileInfo(target).fileName();
}

bool ReportChooser::printerPerFile()
{
    // The answer is also stored in `m_perFile`, which `printerKey` reads; until this is called,
    // keys are per computer.
    m_perFile = m_sdm.ConfigRead(QStringLiteral("Rapor Seç"),
                                 QStringLiteral("Form Adı bazinda Yazici Sabitlensin"),
                                 QStringLiteral("0"))
        == QLatin1String("1");
    return m_perFile;
}

QString ReportChooser::printerKey(const QString &fileName) const
{
    const QString computer = m_sdm.context().computerName;
    if (!m_perFile)
        return computer + QStringLiteral(" Std Yazıcı");
    // program-relative, so that the keys hold when the program folder moves
    return computer + QLatin1Char(' ') + m_folderName + QLatin1Char(' ') + m_folderName
        + QLatin1Char('/') + fileName + QStringLiteral(" Std Yazıcı");
}

QString ReportChooser::rememberedPrinter(const QString &fileName)
{
    // Kept in the terminal's own settings, so every computer remembers its own printer.
    return m_sdm.TerminalConfigRead(QStringLiteral("StdPrinter"), printerKey(fileName), QString());
}

void ReportChooser::rememberPrinter(const QString &fileName, const QString &printer)
{
    m_sdm.TerminalConfigWrite(QStringLiteral("StdPrinter"), printerKey(fileName), printer);
}

bool ReportChooser::update()
{
    // Called for its effect of creating the folder before the whole folder is asked for from the
    // server.
    folder();
    return ReportCatalogue(m_sdm).download(m_folderName);
}

bool ReportChooser::uploadFile(const QString &fileName)
{
    if (fileName.isEmpty())
        return false;
    // The path is relative to the program folder, as `ReportCatalogue::upload` expects.
    return ReportCatalogue(m_sdm).upload(m_folderName + QLatin1Char('/') + fileName);
}
