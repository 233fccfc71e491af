/*
 * Resolves the report folders and paths below the program folder and prepares a report named from
 * the catalogue before it is used. `prepare` runs the steps in a fixed order: for designs, the
 * copy from the base or English folder into the working language's folder; then the server update,
 * whose recorded version lives under "Rapor Versiyon"; and last the list-rights check, whose
 * refusal stops the run. Transfers go through the hooks `ReportRunner` holds. An upload also needs
 * the stored upload password, checked through `PasswordHash`.
 */
#include "reports/ReportCatalogue.h"

#include "reports/ReportRunner.h"
#include "security/PasswordHash.h"
#include "security/PasswordPrompts.h"
#include "security/Rights.h"
#include "session/TFSDM.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

// The base design folder's name, without a language suffix.
const QString BaseDesignFolder = QStringLiteral("FR3");

} // namespace

ReportCatalogue::ReportCatalogue(TFSDM &sdm)
    : m_sdm(sdm)
{
}

QString ReportCatalogue::textFolder() const
{
    return m_sdm.context().subFolder(m_sdm.context().reportFolderRpr);
}

QString ReportCatalogue::designFolder() const
{
    return m_sdm.context().subFolder(m_sdm.context().reportFolderFr3);
}

QString ReportCatalogue::frfFolder() const
{
    return m_sdm.context().subFolder(m_sdm.context().reportFolderFrf);
}

QString ReportCatalogue::chooserFolder(const QString &formName) const
{
    return m_sdm.context().subFolder(QStringLiteral("RPRTSR/") + formName);
}

QString ReportCatalogue::layoutFolder() const
{
    return m_sdm.context().subFolder(QStringLiteral("Tsr"));
}

QString ReportCatalogue::exportFolder() const
{
    return m_sdm.context().subFolder(QStringLiteral("Export"));
}

QString ReportCatalogue::logoFolder() const
{
    return m_sdm.context().subFolder(QStringLiteral("LOGO"));
}

QString ReportCatalogue::logoPath() const
{
    return m_sdm.context().resolvePath(QStringLiteral("LOGO/LOGO.JPG"));
}

QString ReportCatalogue::designPath(const QString &name) const
{
    // Called only for its effect of creating the design folder; the path itself is resolved from
    // the relative folder name.
    designFolder();
    return m_sdm.context().resolvePath(m_sdm.context().reportFolderFr3 + QLatin1Char('/') + name);
}

QString ReportCatalogue::textPath(const QString &name) const
{
    textFolder();
    return m_sdm.context().resolvePath(m_sdm.context().reportFolderRpr + QLatin1Char('/') + name);
}

// The suffix is matched in any letter case, but the twin always ends in upper-case ".FR3":
// "f401.rpr" gives "f401.FR3".
QString ReportCatalogue::designTwin(const QString &name)
{
    if (!name.endsWith(QLatin1String(".RPR"), Qt::CaseInsensitive))
        return name;
    return name.left(name.size() - 4) + QStringLiteral(".FR3");
}

bool ReportCatalogue::copyLanguageDesign(const QString &name) const
{
    const ProgramContext &c = m_sdm.context();
    const QString target = designPath(name);
    // An existing design is never overwritten by the language copy.
    if (QFileInfo(target).isFile())
        return true;
    // A session that is not foreign, or whose design folder is the base folder itself, has nothing
    // to copy from.
    if (!c.foreignLanguage || c.reportFolderFr3.compare(BaseDesignFolder, Qt::CaseInsensitive) == 0)
        return false;
    QStringList sources;
    const QString english = BaseDesignFolder + QStringLiteral("_en");
    // For the English folder itself only the base folder is tried, so English is never copied onto
    // itself.
    if (c.reportFolderFr3.compare(english, Qt::CaseInsensitive) != 0)
        sources << c.resolvePath(english + QLatin1Char('/') + name);
    sources << c.resolvePath(BaseDesignFolder + QLatin1Char('/') + name);
    for (const QString &source : sources) {
        if (QFileInfo(source).isFile())
            return QFile::copy(source, target);
    }
    return false;
}

bool ReportCatalogue::updateDue(const QString &localPath, const QString &name,
                                const QString &version) const
{
    if (!QFileInfo(localPath).isFile())
        return true;
    // The recorded version defaults to the asked one, so an existing file with no recorded version
    // counts as current and is not due.
    return m_sdm.ConfigRead(QStringLiteral("Rapor Versiyon"), name, version) != version;
}

bool ReportCatalogue::update(Kind kind, const QString &name, const QString &version) const
{
    // Any value but "0", including a missing setting, leaves automatic updates on.
    if (m_sdm.ConfigRead(QStringLiteral("ftp"),
                         QStringLiteral("Raporlari Otomatik ftp sitesinden guncelle"),
                         QStringLiteral("1"))
        == QLatin1String("0"))
        return false;
    // a report given by its path is not one of the catalogue's
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    const ProgramContext &c = m_sdm.context();
    const QString local = kind == Kind::Text ? textPath(name) : designPath(name);
    if (!updateDue(local, name, version))
        return false;
    const ReportRunner::ServerTransfer &download = ReportRunner::serverUpdate();
    if (!download)
        return false;
    // a text report comes with its design twin
    QStringList files;
    if (kind == Kind::Text) {
        files << c.reportFolderRpr + QLatin1Char('/') + name;
        const QString twin = designTwin(name);
        if (twin != name)
            files << c.reportFolderFr3 + QLatin1Char('/') + twin;
    } else {
        files << c.reportFolderFr3 + QLatin1Char('/') + name;
    }
    // The time and size before the transfer are kept so a file the download did not touch can be
    // told apart; a missing file gets size -1.
    const QFileInfo before(local);
    const bool existed = before.isFile();
    const QDateTime stamp = existed ? before.lastModified() : QDateTime();
    const qint64 size = existed ? before.size() : -1;
    // All files go in one transfer, with their paths joined by ";".
    if (!download(m_sdm, files.join(QLatin1Char(';'))))
        return false;
    // A download that was declined or failed can still answer true; only a file that arrived
    // (new, or replaced) earns the version.
    const QFileInfo after(local);
    if (!after.isFile())
        return false;
    // Same time and same size means the download did not replace the file, so no version is
    // recorded and the update is tried again next time.
    if (existed && after.lastModified() == stamp && after.size() == size)
        return false;
    m_sdm.ConfigWrite(QStringLiteral("Rapor Versiyon"), name, version);
    return true;
}

QString ReportCatalogue::rightsRefusal(const QString &name) const
{
    // Only "1" turns the check on; any other value allows every report.
    if (m_sdm.ConfigRead(QStringLiteral("Raporlar"),
                         QStringLiteral("Menudeki Raporlar Liste Yetkisi Ile Sinirli"),
                         QStringLiteral("0"))
        != QLatin1String("1"))
        return {};
    if (Rights(m_sdm.services()).canList(m_sdm.UserG, name))
        return {};
    return name + m_sdm.services().tr(QStringLiteral(" raporunu almaya yetkili degilsiniz."));
}

bool ReportCatalogue::prepare(Kind kind, const QString &name, const QString &version) const
{
    if (name.trimmed().isEmpty())
        return false;
    // The copy's result is not checked: a design still missing may arrive with the update.
    if (kind == Kind::Designed)
        copyLanguageDesign(name);
    // The update's result is ignored, so the report goes on with whatever local file there is.
    update(kind, name, version);
    const QString refusal = rightsRefusal(name);
    if (!refusal.isEmpty()) {
        m_sdm.ui().message(UiSeam::Kind::Error, refusal);
        return false;
    }
    return true;
}

bool ReportCatalogue::uploadPasswordMatches(const QString &typed) const
{
    const QString stored = m_sdm.ConfigRead(QStringLiteral("Sistem"),
                                            QString::fromUtf8(UploadPasswordKey), QString());
    // An empty stored value never matches, not even an empty entry.
    if (stored.trimmed().isEmpty())
        return false;
    return PasswordHash::checkSetting(typed, stored,
                                      PasswordPrompts::passphrase(m_sdm.connection()))
        .matches;
}

namespace {

// Shows the warning and says true when the hook has no target.
bool serviceMissing(TFSDM &sdm, const ReportRunner::ServerTransfer &transfer)
{
    if (transfer)
        return false;
    sdm.ui().message(UiSeam::Kind::Warning,
                     sdm.services().tr(QStringLiteral("Güncelleme Hizmeti Bu Programda Kullanılamıyor")));
    return true;
}

} // namespace

bool ReportCatalogue::download(const QString &files) const
{
    const ReportRunner::ServerTransfer &transfer = ReportRunner::serverUpdate();
    if (serviceMissing(m_sdm, transfer))
        return false;
    return transfer(m_sdm, files);
}

bool ReportCatalogue::upload(const QString &files) const
{
    const ReportRunner::ServerTransfer &transfer = ReportRunner::serverUpload();
    if (serviceMissing(m_sdm, transfer))
        return false;
    // The password is checked for being set before the user is asked, so nobody is prompted for an
    // upload that cannot pass.
    if (m_sdm.ConfigRead(QStringLiteral("Sistem"), QString::fromUtf8(UploadPasswordKey), QString())
            .trimmed()
            .isEmpty()) {
        m_sdm.ui().message(UiSeam::Kind::Warning,
                           m_sdm.services().tr(QStringLiteral("Upload Şifresi Tanımlanmamış")));
        return false;
    }
    const std::optional<QString> typed = m_sdm.ui().input(
        QStringLiteral("Zomar"), m_sdm.services().tr(QStringLiteral("ftp upload şifresi")), QString());
    // A cancelled box ends the upload without a message.
    if (!typed)
        return false;
    if (!uploadPasswordMatches(*typed)) {
        m_sdm.ui().message(UiSeam::Kind::Warning, PasswordPrompts::deniedMessage());
        return false;
    }
    return transfer(m_sdm, files);
}
