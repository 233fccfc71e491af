/*
 * Checks in order that a stored text report may open: catalogue preparation, the operation
 * password, then the file; each check stops the rest when it fails, so no password is asked for
 * after a catalogue refusal.
 */
#include "reports/ReportRunner.h"

#include "reports/ReportCatalogue.h"
#include "reports/ReportFile.h"
#include "security/PasswordPrompts.h"
#include "session/TFSDM.h"

#include <QFileInfo>

ReportRunner::ReportRunner(TFSDM &sdm)
    : m_sdm(sdm)
{
}

ReportRunner::ServerTransfer &ReportRunner::serverUpdate()
{
    // Function-local statics: every runner shares the same transfer objects, created empty on
    // first use.
    static ServerTransfer update;
    return update;
}

ReportRunner::ServerTransfer &ReportRunner::serverUpload()
{
    static ServerTransfer upload;
    return upload;
}

QString ReportRunner::rightsRefusal(const QString &name)
{
    return ReportCatalogue(m_sdm).rightsRefusal(name);
}

void ReportRunner::refuse(const QString &text)
{
    m_sdm.ui().message(UiSeam::Kind::Error, text);
}

bool ReportRunner::prepare(const QString &name, const QString &version)
{
    if (!ReportCatalogue(m_sdm).prepare(ReportCatalogue::Kind::Text, name, version))
        return false;
    if (!PasswordPrompts(m_sdm).askOperationPassword(QStringLiteral("Raporlama Şifresi")))
        return false;
    const QString path = ReportFile::locate(m_sdm.context(), name);
    if (!QFileInfo(path).isFile()) {
        const ProgramContext &c = m_sdm.context();
        // A name that holds a folder is shown as it is; a plain name is shown under the report
        // folder.
        const QString folder = name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
            ? QString()
            : c.subFolder(c.reportFolderRpr);
        refuse(folder + name + m_sdm.services().tr(QStringLiteral(" Dosyası Bulunamadı")));
        return false;
    }
    return true;
}
